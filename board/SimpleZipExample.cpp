/*
 * Converts a folder of packed text files, starting as soon as the component does. Start launches a
 * coroutine that lists zippedFolder and awaits ReadStringEncode for one file after another; each
 * is read whole, unpacked and appended to the matching path under unzippedFolder. ReadString takes
 * the opposite way, from sourceFolder to zippedFolder. A file that fails is logged and the run
 * goes on with the next.
 */
#include "board/SimpleZipExample.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "board/StringToolbox.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace Assets::SimpleZip {

namespace {

// nullopt means the file could not be opened; an empty file gives an empty string, since str()
// still works after an insertion that moved no characters.
std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AppendLine(const std::string& path, const std::string& text) {
    // A failure to make the folders is left to the open below, which then fails and logs the path.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        engine::Log::Error("Level zip: cannot write " + path);
        return;
    }
    // Append mode keeps what the file already holds. The line end added here is why
    // ReadStringEncode trims before decoding.
    out << text << "\n";
}

}  // namespace

void Example::Start() { StartCoroutine(ConvertZippedFolder()); }

engine::Routine Example::ConvertZippedFolder() {
    std::error_code error;
    std::vector<std::string> files;
    // The list is completed before the first co_await, so no directory iterator stays open across
    // frames.
    for (const auto& entry : std::filesystem::directory_iterator(zippedFolder, error))
        if (entry.is_regular_file() && entry.path().string().find(".meta") == std::string::npos)
            files.push_back(entry.path().string());
    if (error) engine::Log::Error("Level zip: cannot list " + zippedFolder + ": " + error.message());
    for (const auto& file : files) co_await ReadStringEncode(file);
}

std::string Example::Swap(const std::string& path, const std::string& from, const std::string& to) {
    std::string out = path;
    // An empty from would be found at position 0 and put to in front of the path. Only the first
    // match is replaced, and a path without one comes back unchanged.
    if (!from.empty())
        if (size_t at = out.find(from); at != std::string::npos) out.replace(at, from.size(), to);
    return out;
}

engine::Routine Example::ReadString(std::string path) {
    if (auto text = ReadAll(path))
        WriteString(Swap(path, sourceFolder, zippedFolder), Velk::Common::Utils::StringToolbox::Base64ZipEncodeString(*text));
    else engine::Log::Error("Level zip: cannot read " + path);
    co_await engine::NextFrame();
}

// The path is taken by value, so the coroutine owns its copy while suspended.
engine::Routine Example::ReadStringEncode(std::string path) {
    auto text = ReadAll(path);
    if (!text) {
        engine::Log::Error("Level zip: cannot read " + path);
    } else {
        // Trailing line ends would break the decoder's length rule: "TWE=" plus a newline is 5
        // symbols, not a multiple of 4.
        std::string packed = *text;
        while (!packed.empty() && (packed.back() == '\n' || packed.back() == '\r')) packed.pop_back();
        if (auto unpacked = Velk::Common::Utils::StringToolbox::Base64ZipDecodeString(packed))
            WriteStringEndoce(Swap(path, zippedFolder, unzippedFolder), *unpacked);
        else engine::Log::Error("Level zip: " + path + " is not Base64 of zlib");
    }
    co_await engine::NextFrame();
}

void Example::WriteString(const std::string& path, const std::string& text) { AppendLine(path, text); }

void Example::WriteStringEndoce(const std::string& path, const std::string& text) { AppendLine(path, text); }

}  // namespace Assets::SimpleZip
