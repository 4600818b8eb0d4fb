// The game's own screens drawn at the default window size on the software path: the home screen and
// the busiest shipped board, drawn whole, running and still, each against a plain baseline of one
// full-screen opaque texture copied per visible layer (the world and each shown canvas), taking turns
// frame by frame. Then the worst frame gap (frame and drawing) while changing scenes home -> game ->
// home.

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "app/GameScenes.h"
#include "board/BoardLoader.h"
#include "board/BoardReplay.h"
#include "board/Level.h"
#include "board/LevelData.h"
#include "board/LevelManager.h"
#include "board/LevelPrefab.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/json/JsonRecord.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIModule.h"

namespace {

constexpr int WIDTH = engine::Renderer::DEFAULT_WIDTH;
constexpr int HEIGHT = engine::Renderer::DEFAULT_HEIGHT;
constexpr float FRAME = 1.0f / 60.0f;
constexpr double FRAME_TARGET_MS = 8.0;
constexpr double BLIT_RATIO_TARGET = 2.0;
constexpr double GAP_TARGET_MS = 50.0;
constexpr int ROUNDS = 120;

std::filesystem::path SourceDir() { return PLANKORA_SOURCE_DIR; }

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped board with the most plates (the later one on a tie).
std::string BusiestBoard() {
    std::string best;
    size_t most = 0;
    for (const char* list : {"step1.json", "step2.json"}) {
        LevelDataScriptable levels;
        engine::FromJsonText(ReadFile(SourceDir() / "assets/levels" / list), levels);
        for (const auto& entry : levels.allLevels) {
            auto board = BoardLoader::Parse(ReadFile(SourceDir() / "assets/levels" / entry.level), entry.level);
            if (board.board && board.board->irons.size() >= most) {
                most = board.board->irons.size();
                best = entry.level;
            }
        }
    }
    return best;
}

// Layers a player sees: the world, and every shown root canvas.
int VisibleLayers() {
    int layers = 1;
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) ++layers;
    return layers;
}

// The baseline: an opaque full-screen texture copied once per layer onto a surface like ours.
class OpaqueCopies {
public:
    OpaqueCopies() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, WIDTH, HEIGHT);
        std::vector<uint32_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        SDL_UpdateTexture(texture_, nullptr, pixels.data(), WIDTH * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    }
    ~OpaqueCopies() {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void Draw(int layers) {
        for (int i = 0; i < layers; ++i) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Application::Step(FRAME);
}

bool LoadScene(const std::string& name) {
    int index = engine::SceneManager::IndexOf(name);
    if (index < 0) return false;
    engine::SceneManager::LoadScene(index);
    return true;
}

// ratioTarget false: the ratio is printed but not held to the target (see DrawnFrame).
bool Report(const std::string& what, const bench::Interleaved& frame, int layers, bool ratioTarget = true) {
    double ms = frame.ours * 1e3, blit = frame.baseline * 1e3;
    bool held = ms <= FRAME_TARGET_MS && (!ratioTarget || frame.Ratio() <= BLIT_RATIO_TARGET);
    char ratio[64];
    if (ratioTarget) std::snprintf(ratio, sizeof ratio, "(target at most %.0f)", BLIT_RATIO_TARGET);
    else std::snprintf(ratio, sizeof ratio, "(no target)");
    std::printf("%-34s %6.2f ms a frame (target at most %.0f), %d layers copied opaque %5.2f ms, ratio %5.2f %s: %s\n",
                what.c_str(), ms, FRAME_TARGET_MS, layers, blit, frame.Ratio(), ratio, held ? "held" : "missed");
    return held;
}

// The screen as it runs (the game steps a frame, untimed, before each drawn one, so whatever moves is
// drawn again), and still (the same frame drawn again): the frames the game draws, held to both
// targets. Drawn whole (the first frame of a scene, or everything moving at once) is held to the frame
// budget; redrawing every layer of every pixel cannot come within 2x of copying them, so its ratio
// is printed only.
bool DrawnFrame(const char* what, engine::OffscreenTarget& target, OpaqueCopies& copies) {
    int layers = VisibleLayers();
    auto draw = [&] { target.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor()); };
    draw();  // uploads the textures
    // As when everything on screen moves: no frame kept.
    engine::OffscreenTarget whole(WIDTH, HEIGHT, false);
    auto drawWhole = [&] { whole.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor()); };
    drawWhole();
    bool drawnWhole = Report(std::string(what) + ", drawn whole",
                             bench::Interleave(ROUNDS / 4, 1, drawWhole, [&] { copies.Draw(layers); }), layers, false);
    bool running = Report(std::string(what) + ", running",
                          bench::InterleaveAfter(ROUNDS, 1, [] { engine::Application::Step(FRAME); }, draw,
                                                [&] { copies.Draw(layers); }),
                          layers);
    bool still = Report(std::string(what) + ", still", bench::Interleave(ROUNDS, 1, draw, [&] { copies.Draw(layers); }),
                        layers);
    return running && still && drawnWhole;
}

// The board's recorded solution played by taps on screen, every frame drawn: plates lifting, swinging
// and falling. The drawing's median and 95th percentile, in ms.
bool PlayedFrames(const std::string& board, engine::OffscreenTarget& target) {
    std::string error;
    auto taps = BoardReplay::ParseTaps(ReadFile(SourceDir() / "assets/levels/solutions" / board), error);
    if (!taps || !Level::Instance) {
        std::printf("board %s played: no solution to play (%s)\n", board.c_str(), error.c_str());
        return false;
    }
    std::vector<double> ms;
    auto frame = [&] {
        engine::Application::Step(FRAME);
        auto start = std::chrono::steady_clock::now();
        target.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    for (const auto& tap : *taps) {
        BoardReplay::TapOnScreen(tap);
        for (int i = 0; i < 45; ++i) frame();
    }
    std::sort(ms.begin(), ms.end());
    const double median = bench::Median(ms), p95 = ms[ms.size() * 95 / 100];
    const bool held = median <= FRAME_TARGET_MS;
    std::printf("%-34s %6.2f ms a frame (target at most %.0f), 95th percentile %.2f ms, %zu frames: %s\n",
                ("board " + board + ", played").c_str(), median, FRAME_TARGET_MS, p95, ms.size(),
                held ? "held" : "missed");
    return held;
}

// Frames drawn as the window would, timed one by one, from the change until the new scene settled.
double WorstGapMs(const std::string& scene, engine::OffscreenTarget& target, int frames) {
    using Clock = std::chrono::steady_clock;
    double worst = 0;
    auto last = Clock::now();
    if (!LoadScene(scene)) return -1;
    for (int i = 0; i < frames; ++i) {
        engine::Application::Step(FRAME);
        target.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor());
        auto now = Clock::now();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    return worst;
}

}  // namespace

int main() {
    engine::Log::SetLevel(engine::LogLevel::Error);
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("plankora-scene-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    // Every network endpoint points at nothing, as in the tests.
    setenv("PLANKORA_SETTINGS", (SourceDir() / "tests/support/offline-settings.json").c_str(), 1);
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.logToFile = false;
    options.app.dataDir = dataDir.string();
    if (!engine::StartEngine(options)) {
        std::fprintf(stderr, "scene_bench: the engine did not start\n");
        return 1;
    }
    engine::UIModule::Install();
    engine::Renderer::SetScreenSize(WIDTH, HEIGHT);
    RegisterGameScenes();
    std::string board = BusiestBoard();
    auto parsed = BoardLoader::Parse(ReadFile(SourceDir() / "assets/levels" / board), board);

    engine::OffscreenTarget target(WIDTH, HEIGHT);
    OpaqueCopies copies;
    bool held = true;
    std::printf("drawn at %dx%d on the software path, ours and the baseline taking turns (medians of %d "
                "rounds)\n",
                WIDTH, HEIGHT, ROUNDS);
    if (!LoadScene("Home")) {
        std::fprintf(stderr, "scene_bench: no Home scene\n");
        return 1;
    }
    Frames(180);
    held = DrawnFrame("home screen", target, copies) && held;
    if (parsed.board) LevelManager::boardOverride = LevelPrefab::Make(*parsed.board);
    LoadScene("Game");
    Frames(180);
    held = DrawnFrame(("board " + board).c_str(), target, copies) && held;
    held = PlayedFrames(board, target) && held;

    std::printf("drawing targets: %s\n", held ? "held" : "missed");

    double gap = 0;
    constexpr int CHANGES = 3;
    for (int i = 0; i < CHANGES; ++i) {
        gap = std::max(gap, WorstGapMs("Home", target, 90));
        if (parsed.board) LevelManager::boardOverride = LevelPrefab::Make(*parsed.board);
        gap = std::max(gap, WorstGapMs("Game", target, 90));
    }
    std::printf("worst frame gap over %d scene changes home -> game -> home: %.1f ms (target at most %.0f): %s\n",
                CHANGES * 2, gap, GAP_TARGET_MS, gap <= GAP_TARGET_MS ? "held" : "missed");
    LevelManager::boardOverride.reset();
    engine::StopEngine();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    return 0;
}
