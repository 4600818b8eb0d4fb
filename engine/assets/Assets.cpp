/*
 * Turns relative asset names into real files under the assets folder and loads their text. A path
 * first passes checks on its text alone, then both it and the root are resolved on disk and
 * compared, so a symbolic link is judged by where it leads. Reading goes through the same
 * resolution, then applies the size limit. Failures come back as an empty optional.
 */
#include "engine/assets/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Compares whole path components rather than characters, so /data/assets2/x does not count as
// inside /data/assets. Both paths must already be canonical.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin(), c = candidate.begin();
    for (; r != root.end(); ++r, ++c)
        if (c == candidate.end() || *r != *c) return false;
    return true;
}

}  // namespace

std::optional<std::string> Assets::Resolve(const std::string& relativePath) {
    fs::path relative(relativePath);
    if (relativePath.empty() || relative.is_absolute()) {
        Log::Warning("Assets: refused path '" + relativePath + "'");
        return std::nullopt;
    }
    for (const auto& part : relative) {
        // Matches a complete component: "a/../b" is refused even though it stays inside, while
        // "a..b" passes.
        if (part == "..") {
            Log::Warning("Assets: refused path '" + relativePath + "'");
            return std::nullopt;
        }
    }
    std::error_code ec;
    fs::path root = fs::canonical(Application::assetsPath(), ec);
    if (ec) {
        Log::Warning("Assets: no assets folder at " + Application::assetsPath());
        return std::nullopt;
    }
    // canonical fails when the file does not exist, so a missing asset returns nullopt here
    // without a warning.
    fs::path full = fs::canonical(root / relative, ec);
    if (ec || !fs::is_regular_file(full, ec)) return std::nullopt;
    if (!IsInside(root, full)) {
        Log::Warning("Assets: refused path '" + relativePath + "' (outside the assets folder)");
        return std::nullopt;
    }
    return full.string();
}

std::optional<std::string> Assets::ReadText(const std::string& relativePath) {
    auto path = Resolve(relativePath);
    if (!path) return std::nullopt;
    std::error_code ec;
    auto size = fs::file_size(*path, ec);
    // Checked before any content is loaded; a file of exactly MAX_TEXT_BYTES is still accepted.
    if (ec || size > MAX_TEXT_BYTES) {
        Log::Warning("Assets: cannot read " + *path);
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, with no line-ending translation.
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Log::Warning("Assets: cannot open " + *path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine
