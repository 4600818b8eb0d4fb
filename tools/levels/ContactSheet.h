#pragma once

#include <string>
#include <vector>

#include "board/BoardData.h"

namespace levels {

// One picture of many boards: each board is loaded in the real game headless, drawn by the offscreen
// renderer as the game draws it, shrunk into a cell with its label above it.
class ContactSheet {
public:
    struct Entry {
        std::string label;
        BoardData board;
    };
    static constexpr int CELL_WIDTH = 216;
    static constexpr int CELL_HEIGHT = 312;

    // Writes the PNG; false with a message when the engine or the file fails.
    static bool Write(const std::vector<Entry>& entries, int columns, const std::string& pngPath,
                      const std::string& dataDir, std::string& error);
};

}  // namespace levels
