// plankora-level-pack pack|unpack FROM_DIR TO_DIR: converts a folder of board files to and from the
// packed form remote boards travel in (Base64 of zlib). pack writes every board (*.json) of FROM_DIR
// packed under the same name in TO_DIR, leaving out level lists, index configurations, the authoring
// catalogue and the recorded solutions folder; unpack writes every file of FROM_DIR (".meta" files left
// out) as plain JSON, byte for byte as it was packed. Existing files in TO_DIR are replaced, never appended to.
// Sub-folders are kept.
// Exit 0 when every file was converted, 2 on bad arguments or when a file could not be read, decoded
// or written (each named on stderr; the others are still converted).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "board/StringToolbox.h"

namespace fs = std::filesystem;
using Velk::Common::Utils::StringToolbox;

namespace {

bool ReadAll(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

bool WriteAll(const fs::path& path, const std::string& text, bool lineBreak) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (lineBreak) out << '\n';
    return static_cast<bool>(out);
}

std::string Trimmed(const std::string& text) {
    size_t end = text.find_last_not_of(" \t\r\n");
    size_t start = text.find_first_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : text.substr(start, end - start + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "pack" && std::string(argv[1]) != "unpack")) {
        std::cerr << "usage: plankora-level-pack pack|unpack FROM_DIR TO_DIR\n";
        return 2;
    }
    const bool pack = std::string(argv[1]) == "pack";
    const fs::path from = argv[2], to = argv[3];
    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        std::cerr << "plankora-level-pack: " << from.string() << " is not a folder\n";
        return 2;
    }
    if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) {
        std::cerr << "plankora-level-pack: the two folders must differ\n";
        return 2;
    }
    int converted = 0, failed = 0;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (pack && it->is_directory() && it->path().filename() == "solutions") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        const fs::path& path = it->path();
        if (path.string().find(".meta") != std::string::npos) continue;
        if (pack && path.extension() != ".json") continue;
        const fs::path target = to / fs::relative(path, from);
        std::string text, result;
        if (!ReadAll(path, text)) {
            std::cerr << path.string() << ": cannot be read\n";
            ++failed;
            continue;
        }
        if (pack) {
            // Level lists, index configurations and the authoring catalogue are no boards.
            if (text.find("\"allLevels\"") != std::string::npos || text.find("\"configRemoteLevels\"") != std::string::npos ||
                text.find("\"listLevelModelData\"") != std::string::npos)
                continue;
            result = StringToolbox::Base64ZipEncodeString(text);
        } else {
            auto plain = StringToolbox::Base64ZipDecodeString(Trimmed(text));
            if (!plain) {
                std::cerr << path.string() << ": not Base64 of zlib\n";
                ++failed;
                continue;
            }
            result = *plain;
        }
        if (!WriteAll(target, result, pack)) {
            std::cerr << target.string() << ": cannot be written\n";
            ++failed;
            continue;
        }
        ++converted;
    }
    if (ec) {
        std::cerr << "plankora-level-pack: " << from.string() << ": " << ec.message() << "\n";
        ++failed;
    }
    std::cout << "plankora-level-pack: " << converted << " files " << (pack ? "packed" : "unpacked") << " into "
              << to.string() << (failed ? ", " + std::to_string(failed) + " failed" : "") << "\n";
    return failed ? 2 : 0;
}
