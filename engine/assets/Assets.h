#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Built-in assets under Application::assetsPath(). Paths are relative to that folder and may not
// leave it (no absolute paths, no "..", no symbolic link pointing outside).
class Assets {
public:
    static std::optional<std::string> ReadText(const std::string& relativePath);
    // Full path of an existing file inside the assets folder.
    static std::optional<std::string> Resolve(const std::string& relativePath);

    static constexpr size_t MAX_TEXT_BYTES = 16 * 1024 * 1024;
};

}  // namespace engine
