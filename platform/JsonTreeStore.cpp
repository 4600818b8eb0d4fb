/*
 * Keeps a JSON tree in memory and mirrors it to one file. Requests first make sure the file has
 * been loaded, then walk the tree along the path. A write changes the tree, prunes it and saves
 * the whole of it again, so its cost grows with the tree and not with the change. A transaction is
 * built from the same read and write steps.
 */
#include "platform/JsonTreeStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "platform/RealtimeDatabase.h"

namespace platform {

JsonTreeStore::JsonTreeStore(std::string filePath) : filePath_(std::move(filePath)) {}

void JsonTreeStore::Load() {
    if (loaded_) return;
    loaded_ = true;
    tree_ = DatabaseJson::object();
    std::error_code ec;
    if (!std::filesystem::exists(filePath_, ec)) return;
    std::ifstream in(filePath_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    // A blank file counts as an empty tree; parsing it would fail and set it aside as unreadable.
    if (body.find_first_not_of(" \t\r\n") == std::string::npos) return;
    // A tree deeper than allowed is never parsed: every request would copy it recursively.
    DatabaseJson parsed = engine::json_detail::NestingDepth(body) > RealtimeDatabase::MAX_DEPTH
                              ? DatabaseJson(DatabaseJson::value_t::discarded)
                              : DatabaseJson::parse(body, nullptr, false);
    // Parsing without exceptions gives a discarded value on bad syntax, which is no object either.
    // A valid file whose root is an array or a number is turned away here too.
    if (parsed.is_object()) {
        tree_ = std::move(parsed);
        return;
    }
    std::string kept = filePath_ + ".unreadable";
    // With ".unreadable" and ".unreadable1" both taken, the loop stops at ".unreadable2", so
    // earlier copies are not overwritten.
    for (int n = 1; std::filesystem::exists(kept, ec); ++n) kept = filePath_ + ".unreadable" + std::to_string(n);
    std::filesystem::copy_file(filePath_, kept, ec);
    engine::Log::Error("Database Error: " + filePath_ + " is unreadable; starting with an empty tree" +
                       (ec ? " (the old file could not be kept)" : "; the old file is kept as " + kept));
}

bool JsonTreeStore::Persist(std::string& error) {
    const std::string temp = filePath_ + ".tmp";
    std::error_code ec;
    const auto folder = std::filesystem::path(filePath_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    {
        // The inner scope closes the stream before the rename, which some systems refuse for an
        // open file. A write that fails here has touched the temporary file and not the real one.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << tree_.dump();
        out.flush();
        if (!out) {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::filesystem::rename(temp, filePath_, ec);
    if (ec) {
        error = "cannot replace " + filePath_ + ": " + ec.message();
        return false;
    }
    return true;
}

// The result points into tree_, so it holds only until the next change. An empty path gives the
// root.
const DatabaseJson* JsonTreeStore::Find(const DatabasePath& path) const {
    const DatabaseJson* node = &tree_;
    for (const auto& s : path) {
        if (!node->is_object()) return nullptr;
        auto it = node->find(s);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

bool JsonTreeStore::Read(const DatabasePath& path, DatabaseJson& out, std::string&) {
    Load();
    const DatabaseJson* node = Find(path);
    // A missing path reads as null and still counts as success.
    out = node ? *node : DatabaseJson();
    return true;
}

bool JsonTreeStore::Write(const DatabasePath& path, const DatabaseJson& value, std::string& error) {
    Load();
    if (path.empty()) {
        // The root must stay an object, so writing null or a plain value there empties the tree.
        tree_ = value.is_object() ? value : DatabaseJson::object();
    } else {
        DatabaseJson* node = &tree_;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            // Whatever blocks the way is replaced: with "a" holding 3, writing 5 at a/b turns "a"
            // into {"b": 5}. Missing steps start as null and become objects the same way.
            if (!node->is_object()) *node = DatabaseJson::object();
            node = &(*node)[path[i]];
        }
        if (!node->is_object()) *node = DatabaseJson::object();
        (*node)[path.back()] = value;
    }
    Prune(tree_);
    return Persist(error);
}

bool JsonTreeStore::Transact(const DatabasePath& path, const std::function<bool(DatabaseJson&)>& update,
                             bool& committed, DatabaseJson& after, std::string& error) {
    // One worker runs every request in turn, so nothing can come between the read and the write here.
    DatabaseJson value;
    Read(path, value, error);
    // When update returns false nothing is written, yet the call succeeds and `after` gets the
    // current value.
    committed = update(value);
    if (committed && !Write(path, value, error)) {
        committed = false;
        return false;
    }
    return Read(path, after, error);
}

}  // namespace platform
