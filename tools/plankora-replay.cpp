// plankora-replay BOARD.json TAPS.json: plays one board headless with a list of taps and prints one
// JSON line per tap, then {"won", "frames"}. Exit 0 when the taps ran (won or not), 2 on bad input.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "board/BoardLoader.h"
#include "board/BoardReplay.h"

namespace {

// Loads both inputs whole, parses the board and then the taps, and replays them against a fresh
// temporary data folder. Each stage returns early on failure, so the later dereferences of the
// parsed board and taps are valid. Diagnostics go to stderr, leaving stdout to the JSON lines.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: plankora-replay BOARD.json TAPS.json\n";
        return 2;
    }
    std::string boardText, tapText;
    if (!ReadFile(argv[1], boardText)) {
        std::cerr << "plankora-replay: cannot read " << argv[1] << "\n";
        return 2;
    }
    if (!ReadFile(argv[2], tapText)) {
        std::cerr << "plankora-replay: cannot read " << argv[2] << "\n";
        return 2;
    }
    // Passes on just the last path component: boards/a.json becomes a.json.
    auto parsed = BoardLoader::Parse(boardText, std::filesystem::path(argv[1]).filename().string());
    if (!parsed.board) {
        std::cerr << "plankora-replay: " << parsed.error << "\n";
        return 2;
    }
    std::string tapError;
    auto taps = BoardReplay::ParseTaps(tapText, tapError);
    if (!taps) {
        std::cerr << "plankora-replay: " << argv[2] << ": " << tapError << "\n";
        return 2;
    }
    // mkdtemp overwrites the six trailing X characters in place, so this must be a writable string
    // ending in them.
    std::string dataDir = (std::filesystem::temp_directory_path() / "plankora-replay-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) {
        std::cerr << "plankora-replay: cannot make a temporary data folder\n";
        return 1;
    }
    auto result = BoardReplay::Play(*parsed.board, *taps, dataDir,
                                    [](const BoardReplay::TapResult& tap) { std::cout << BoardReplay::ToJsonLine(tap) << "\n"; });
    std::cout << BoardReplay::ToJsonLine(result) << std::endl;
    // With an error_code, a filesystem error during cleanup doesn't throw and the exit code still
    // reflects the replay.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    // rfind at position 0 is a prefix test: "tap 3" matches, "bad tap 3" doesn't.
    if (!result.started || (!result.error.empty() && result.error.rfind("tap ", 0) == 0)) {
        std::cerr << "plankora-replay: " << result.error << "\n";
        return 2;
    }
    return 0;
}
