// plankora-level-shots OUT_DIR [--levels N]: walks the built-in levels in the
// headless game and photographs every step through the offscreen renderer, as
// OUT_DIR/Screenshots/Step1/level_L_step1.png and OUT_DIR/Screenshots/Step2/level_L_step2.png (L the
// shown level number). Step 1 is won to lead on to step 2; step 2 moves to the next level without its win.
// Exit 0 when every picture was written, 1 when the engine did not start, 2 on bad arguments or a
// missing picture.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/GameScenes.h"
#include "board/GameScene.h"
#include "board/LevelData.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"
#include "screens/game/GameScreenScene.h"
#include "screens/game/TakeScreenShotLevel.h"

namespace {

std::string outDir;

}  // namespace

int main(int argc, char** argv) {
    int levels = -1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto number = [&](int& into) {
            if (i + 1 >= argc) return false;
            into = std::atoi(argv[++i]);
            return into > 0;
        };
        bool ok = true;
        if (arg == "--levels") ok = number(levels);
        else if (outDir.empty() && !arg.starts_with("--")) outDir = arg;
        else ok = false;
        if (!ok) outDir.clear(), i = argc;
    }
    if (outDir.empty()) {
        std::cerr << "usage: plankora-level-shots OUT_DIR [--levels N]\n";
        return 2;
    }

    std::string dataDir = (std::filesystem::temp_directory_path() / "plankora-shots-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) {
        std::cerr << "plankora-level-shots: cannot make a temporary data folder\n";
        return 1;
    }
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.dataDir = dataDir;
    options.app.logToFile = false;
    if (!engine::StartEngine(options)) {
        std::cerr << "plankora-level-shots: the engine did not start\n";
        return 1;
    }
    // Built-in boards only, and nothing leaves the machine.
    engine::Settings::Set("remote_catalogue_url", "\"\"");
    engine::Settings::Set("remote_config_url", "\"\"");
    RegisterGameScenes();
    engine::SceneManager::Register(GameScene::BUILD_INDEX, "Game", [] {
        BuildGameScene();
        auto* walker = engine::GameObject::Create("TakeScreenShotLevel")->AddComponent<TakeScreenShotLevel>();
        walker->rootFolder = outDir;
        walker->autoCapture = true;
    });

    const int count = std::min(LevelDataScriptable::Stage(LevelStepType::Step1).Count(),
                               LevelDataScriptable::Stage(LevelStepType::Step2).Count());
    if (levels < 0 || levels > count) levels = count;
    GameScene::StartAtLevel(1);
    constexpr float DT = 1.0f / 30.0f;
    const long long limit = static_cast<long long>(levels) * 2 * 20 * 30 + 600;  // 20 s a step at most
    for (long long frame = 0; frame < limit; ++frame) {
        engine::Application::Step(DT);
        const DataManager::Data* save = DataManager::Record();
        if (save && save->level >= levels) break;
    }
    engine::StopEngine();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);

    int missing = 0;
    for (int level = 1; level <= levels; ++level)
        for (int step = 1; step <= 2; ++step) {
            std::filesystem::path shot = std::filesystem::path(outDir) / "Screenshots" /
                                         ("Step" + std::to_string(step)) /
                                         ("level_" + std::to_string(level) + "_step" + std::to_string(step) + ".png");
            if (!std::filesystem::exists(shot)) {
                std::cerr << "plankora-level-shots: missing " << shot.string() << "\n";
                ++missing;
            }
        }
    std::cout << "plankora-level-shots: " << levels * 2 - missing << " pictures in " << outDir << "/Screenshots\n";
    return missing ? 2 : 0;
}
