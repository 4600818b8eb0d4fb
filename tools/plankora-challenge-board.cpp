// plankora-challenge-board PICTURE.png OUT.json [--name TERM]: turns a piece of pixel art into a
// challenge board template, one coloured hole per opaque pixel, colours numbered by first appearance.
// TERM is the text term of the board's name (default "challenge_name_" + the picture's file name).
// Exit 0 when the template was written, 2 when the picture or the board is refused.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "challenge/authoring/ChallengeBoardTool.h"
#include "engine/EngineSetup.h"
#include "engine/core/SceneManager.h"

int main(int argc, char** argv) {
    std::string picture, out, name;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--name" && i + 1 < argc)
            name = argv[++i];
        else if (picture.empty())
            picture = arg;
        else if (out.empty())
            out = arg;
        else
            picture.clear(), out.clear(), i = argc;
    }
    if (picture.empty() || out.empty()) {
        std::cerr << "usage: plankora-challenge-board PICTURE.png OUT.json [--name TERM]\n";
        return 2;
    }
    if (name.empty()) name = "challenge_name_" + std::filesystem::path(picture).stem().string();

    std::string dataDir = (std::filesystem::temp_directory_path() / "plankora-challenge-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) {
        std::cerr << "plankora-challenge-board: cannot make a temporary data folder\n";
        return 1;
    }
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.dataDir = dataDir;
    options.app.logToFile = false;
    if (!engine::StartEngine(options)) {
        std::cerr << "plankora-challenge-board: the engine did not start\n";
        return 1;
    }
    engine::SceneManager::Register(0, "ChallengeSpawn", [] {});
    engine::SceneManager::LoadScene(0);
    ChallengeBoardTool::Result result = ChallengeBoardTool::Write(picture, out, name);
    engine::StopEngine();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    if (!result.board) {
        std::cerr << "plankora-challenge-board: " << result.error << "\n";
        return 2;
    }
    std::cout << out << ": " << result.board->holes.size() << " holes, " << result.paletteSize << " colours\n";
    return 0;
}
