#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/BoardData.h"

// Reads a board file: JSON text, or the same JSON packed as Base64 of zlib (remote boards). A board
// that is malformed or fails the validator is refused with one message naming the file and the fault.
class BoardLoader {
public:
    static constexpr size_t MAX_BOARD_BYTES = 4 * 1024 * 1024;

    struct Result {
        std::optional<BoardData> board;
        std::string error;  // "<name>: <fault>" when refused
    };
    static Result Parse(std::string_view text, const std::string& name);
    // A built-in board by file name under assets/levels/.
    static Result LoadBuiltIn(const std::string& fileName);
    // The board as JSON text in the file format (the tools write levels with it).
    static std::string ToJsonText(const BoardData& board);
};
