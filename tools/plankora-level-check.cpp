// plankora-level-check [FOLDER...]: reads every board file of the folders (default assets/levels), plain
// JSON or packed (Base64 of zlib), through the game's own loader and validator, and prints what is wrong
// with each refused one. Level lists ({"allLevels": [...]}) are checked for entries that name no
// readable board; the recorded solutions and the report folders, the index configurations
// ({"configRemoteLevels": [...]}) and the authoring catalogue ({"listLevelModelData": [...]}) are left out. Exit 0 when every file is sound, 1 when
// one is refused, 2 on a missing folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoardLoader.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The board names a level list gives, or nothing when the text is not a level list.
std::optional<std::vector<std::string>> ListedBoards(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("allLevels")) return std::nullopt;
    std::vector<std::string> names;
    if (!json["allLevels"].is_array()) return names;
    for (const auto& entry : json["allLevels"])
        names.push_back(entry.is_object() && entry.contains("level") && entry["level"].is_string()
                            ? entry["level"].get<std::string>()
                            : std::string());
    return names;
}

// The index configurations and the authoring catalogue sit beside the boards but are no boards.
bool IsLevelData(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    return !json.is_discarded() && json.is_object() &&
           (json.contains("configRemoteLevels") || json.contains("listLevelModelData"));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) folders.emplace_back(argv[i]);
    if (folders.empty()) folders.emplace_back("assets/levels");
    int boards = 0, refused = 0;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            std::cerr << "plankora-level-check: " << folder.string() << " is not a folder\n";
            return 2;
        }
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_directory() && (it->path().filename() == "solutions" || it->path().filename() == "report")) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && it->path().string().find(".meta") == std::string::npos)
                files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        std::set<std::string> good;
        std::vector<std::pair<fs::path, std::vector<std::string>>> lists;
        for (const fs::path& file : files) {
            const std::string text = ReadAll(file);
            if (auto listed = ListedBoards(text)) {
                lists.emplace_back(file, *listed);
                continue;
            }
            if (IsLevelData(text)) continue;
            ++boards;
            BoardLoader::Result result = BoardLoader::Parse(text, file.filename().string());
            if (result.board) {
                good.insert(fs::relative(file, folder).string());
                continue;
            }
            ++refused;
            std::cout << file.string() << ": " << result.error << "\n";
        }
        for (const auto& [list, names] : lists)
            for (size_t i = 0; i < names.size(); ++i)
                if (!good.count(names[i])) {
                    ++refused;
                    std::cout << list.string() << ": entry " << i << " names "
                              << (names[i].empty() ? std::string("no board") : "'" + names[i] + "'")
                              << ", which is not a sound board of this folder\n";
                }
    }
    std::cout << "plankora-level-check: " << boards << " boards, " << refused << " problems\n";
    return refused ? 1 : 0;
}
