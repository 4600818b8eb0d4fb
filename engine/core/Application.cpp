/*
 * Drives the frame loop and what surrounds it: directory lookup, startup, pause, quit and
 * teardown. Init sets up the shared AppState; Run then works out each frame's dt and hands it to
 * Step, which advances the Time values and calls lifecycle, routines, scenes and modules in a
 * fixed order. Quit only raises a flag that ends Run, while SendQuit is a separate call that
 * delivers the quit handlers. Shutdown clears the run state for another Init.
 */
#include "engine/core/Application.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

// With a fixed step of 0.02 this allows 0.16 seconds of catch-up per frame; Step discards whatever
// is left beyond that.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

struct AppState {
    AppConfig config;
    std::string dataDir;
    std::string assetsDir;
    std::vector<std::shared_ptr<EngineModule>> modules;
    double fixedAccumulator = 0;
    bool inFrame = false;
    bool paused = false;
    bool quitRequested = false;
    bool quitSent = false;
};
AppState& S() {
    static AppState s;
    return s;
}

template <class F>
void ForModules(F&& f) {
    // Iterates over a copy so a callback may add or remove modules: a removed one stays alive and
    // still gets this call, an added one joins at the next call.
    auto modules = S().modules;
    for (auto& m : modules) f(*m);
}

std::string ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

}  // namespace

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/plankora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/plankora";
    return "./plankora-data";
}

std::string DefaultAssetsDir() {
    namespace fs = std::filesystem;
    // The override is returned without checking that the folder exists; the one beside the
    // executable is used only if it does.
    if (const char* env = std::getenv("PLANKORA_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path nextToExe = fs::path(ExecutableDir()) / "assets";
    if (fs::is_directory(nextToExe, ec)) return nextToExe.string();
#ifdef PLANKORA_SOURCE_ASSETS
    return PLANKORA_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

void Application::Init(const AppConfig& config) {
    auto& s = S();
    s.config = config;
    s.dataDir = config.dataDir.empty() ? DefaultDataDir() : config.dataDir;
    s.assetsDir = config.assetsDir.empty() ? DefaultAssetsDir() : config.assetsDir;
    s.quitRequested = false;
    s.quitSent = false;
    s.paused = false;
    s.fixedAccumulator = 0;
    std::error_code ec;
    std::filesystem::create_directories(s.dataDir, ec);
    if (ec) Log::Error("Data folder error: " + s.dataDir + ": " + ec.message());
    if (config.logToFile && !ec) Log::OpenFile(s.dataDir + "/plankora.log");
    // An already installed FakeMonotonic is kept, with the seconds it has accumulated.
    if (config.headless && !dynamic_cast<FakeMonotonic*>(&MonotonicSource::Current()))
        MonotonicSource::Set(std::make_shared<FakeMonotonic>());  // headless time advances with the frames
    Time::Reset();
}

bool Application::isHeadless() { return S().config.headless; }
const std::string& Application::persistentDataPath() { return S().dataDir; }
const std::string& Application::assetsPath() {
    // Lets the path be asked for before Init.
    if (S().assetsDir.empty()) S().assetsDir = DefaultAssetsDir();
    return S().assetsDir;
}
bool Application::InFrame() { return S().inFrame; }

void Application::AddModule(std::shared_ptr<EngineModule> module) { S().modules.push_back(std::move(module)); }

void Application::RemoveModule(const EngineModule* module) {
    std::erase_if(S().modules, [&](auto& m) { return m.get() == module; });
}

EngineModule* Application::FindModule(const std::function<bool(EngineModule*)>& match) {
    for (auto& m : S().modules)
        if (match(m.get())) return m.get();
    return nullptr;
}

void Application::Step(float dt) {
    auto& s = S();
    s.inFrame = true;
    // Must precede the Seconds() read below, so that realtimeSinceStartup includes this frame.
    if (auto* fake = dynamic_cast<FakeMonotonic*>(&MonotonicSource::Current())) fake->Advance(dt);
    Time::frameCount += 1;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::unscaledTime += dt;
    Time::time += Time::deltaTime;
    Time::realtimeSinceStartup = MonotonicSource::Current().Seconds();

    MainThreadDispatcher::Drain();
    ForModules([](EngineModule& m) { m.OnInput(); });
    Lifecycle::RunStarts();

    // Time too short for a step carries over: a deltaTime of 0.05 against steps of 0.02 runs two
    // and leaves 0.01 for the next frame. With timeScale 0 nothing is added.
    s.fixedAccumulator += Time::deltaTime;
    int steps = 0;
    while (s.fixedAccumulator >= Time::fixedDeltaTime && steps < MAX_FIXED_STEPS_PER_FRAME) {
        s.fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        Time::inFixedTimeStep = true;
        Time::fixedTime += Time::fixedDeltaTime;
        Lifecycle::RunFixedUpdate();
        ForModules([](EngineModule& m) { m.OnFixedStep(Time::fixedDeltaTime); });
        // Cleared first, so routines resumed on the next line already see the flag as false.
        Time::inFixedTimeStep = false;
        RoutineScheduler::ResumeAfterFixedStep();
    }
    if (steps == MAX_FIXED_STEPS_PER_FRAME) s.fixedAccumulator = 0;  // never spiral after a long stall

    // Repeated so that starts left pending by the fixed steps run before RunUpdate.
    Lifecycle::RunStarts();
    Lifecycle::RunUpdate();
    RoutineScheduler::ResumeAfterUpdate();
    ForModules([](EngineModule& m) { m.OnTweens(); });
    Lifecycle::RunLateUpdate();
    SceneManager::AdvanceAsync();
    ForModules([](EngineModule& m) { m.OnDraw(); });
    RoutineScheduler::ResumeEndOfFrame();
    Lifecycle::ProcessDestroys();
    SceneManager::ApplyPendingLoad();
    Lifecycle::CompactBehaviours();
    ForModules([](EngineModule& m) { m.OnEndFrame(); });
    s.inFrame = false;
}

void Application::Run(long long frames) {
    using clock = std::chrono::steady_clock;
    const bool realTime = !isHeadless();
    auto last = clock::now();
    for (long long i = 0; (frames < 0 || i < frames) && !S().quitRequested; ++i) {
        // Headless runs use this constant step, 1/60 when no positive rate is set.
        float dt = 1.0f / static_cast<float>(targetFrameRate > 0 ? targetFrameRate : 60);
        if (realTime) {
            auto frameStart = clock::now();
            // A 2-second stall counts as 0.1, which keeps one frame from moving game time too far.
            dt = std::min(0.1f, std::chrono::duration<float>(frameStart - last).count());
            last = frameStart;
        }
        Step(dt);
        if (realTime && targetFrameRate > 0) {
            auto budget = std::chrono::duration<double>(1.0 / targetFrameRate);
            // last is this frame's start, so spent is the cost of Step: 5 ms at 60 frames per
            // second leaves about 11.7 ms to sleep.
            auto spent = clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
}

void Application::SendPause(bool paused) {
    if (S().paused == paused) return;
    // Set before the handlers run, so isPaused() already gives them the new state.
    S().paused = paused;
    Lifecycle::Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
    ForModules([paused](EngineModule& m) { m.OnPause(paused); });
}

bool Application::isPaused() { return S().paused; }

void Application::SimulatePause(double seconds) {
    SendPause(true);
    // Only fake sources jump ahead; with real ones the resume follows at once. Time::time and
    // frameCount are not advanced here.
    if (auto* fake = dynamic_cast<FakeMonotonic*>(&MonotonicSource::Current())) fake->Advance(seconds);
    if (auto* fakeClock = dynamic_cast<FakeClock*>(&Clock::Device())) fakeClock->AdvanceSeconds(seconds);
    Time::realtimeSinceStartup = MonotonicSource::Current().Seconds();
    SendPause(false);
}

void Application::Quit() { S().quitRequested = true; }
bool Application::IsQuitRequested() { return S().quitRequested; }

void Application::SendQuit() {
    if (S().quitSent) return;
    // Set before the broadcast, so a handler that calls SendQuit again returns at once.
    S().quitSent = true;
    Lifecycle::Broadcast([](Component& c) { c.OnApplicationQuit(); });
    ForModules([](EngineModule& m) { m.OnQuit(); });
}

void Application::Shutdown() {
    Lifecycle::Reset();
    SceneManager::Reset();
    MainThreadDispatcher::Clear();
    // Needs the module list, so it runs before the clear below.
    ForModules([](EngineModule& m) { m.OnReset(); });
    S().modules.clear();
    S().fixedAccumulator = 0;
    S().paused = false;
    S().quitRequested = false;
    S().quitSent = false;
    Time::Reset();
    Log::CloseFile();
}

}  // namespace engine
