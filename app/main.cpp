/*
 * Program entry: reads the command line, starts the engine, registers the scenes, opens the first
 * one and runs the loop until it ends. The order is fixed, since scenes must be registered before
 * one is loaded, and quit is sent before the engine stops.
 */
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/GameScenes.h"
#include "board/GameScene.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace {

struct Options {
    engine::EngineOptions engine;
    long long frames = -1;
    // Values above 0 open that level directly; -1 and 0 go to scene 0.
    int level = -1;
};

void Usage() {
    std::cout << "usage: plankora [--headless] [--frames N] [--data-dir DIR] [--screenshot FILE] [--level N]\n";
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference and moves it on, so the loop does not read the value as an
        // option. With "--frames 60" at index 1 it returns argv[2], leaves i at 2, and the loop
        // continues at 3.
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << flag << " needs a value\n";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.engine.app.headless = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            o.frames = std::atoll(v);
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            o.engine.app.dataDir = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return false;
            o.engine.screenshotPath = v;
        } else if (a == "--level") {
            const char* v = value("--level");
            if (!v) return false;
            o.level = std::atoi(v);
        } else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::cerr << "unknown option: " << a << "\n";
            Usage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    options.engine.app.headless = false;
    // Exit code 2 means bad arguments, 1 a failed engine start and 0 a normal end.
    if (!ParseArgs(argc, argv, options)) return 2;
    if (!engine::StartEngine(options.engine)) return 1;
    RegisterGameScenes();
    if (options.level > 0) GameScene::StartAtLevel(options.level);
    else engine::SceneManager::LoadScene(0);
    engine::Application::Run(options.frames);
    engine::Application::SendQuit();
    engine::StopEngine();
    return 0;
}
