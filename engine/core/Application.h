#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// A piece of the engine that takes part in the frame (input, physics, tweens, drawing, ...).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnTweens() {}
    virtual void OnDraw() {}
    virtual void OnEndFrame() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    // Called when the application is torn down (tests): drop all state.
    virtual void OnReset() {}
};

struct AppConfig {
    bool headless = true;
    std::string dataDir;    // empty: $XDG_DATA_HOME/plankora, else ~/.local/share/plankora
    std::string assetsDir;  // empty: next to the executable, $PLANKORA_ASSETS, or the source tree
    bool logToFile = true;
};

class Application {
public:
    static void Init(const AppConfig& config);
    // Runs exactly one frame of dt seconds, in the engine's order.
    static void Step(float dt);
    // Runs frames in real time until Quit (frames < 0) or for a number of frames.
    static void Run(long long frames = -1);
    static bool InFrame();

    static void AddModule(std::shared_ptr<EngineModule> module);
    static void RemoveModule(const EngineModule* module);
    template <class T>
    static T* GetModule();

    static inline int targetFrameRate = 60;
    static bool isHeadless();
    static const std::string& persistentDataPath();
    static const std::string& assetsPath();

    // Pause, resume and quit as every component sees them.
    static void SendPause(bool paused);
    static bool isPaused();
    // Pause, let seconds of real and device time pass, resume (headless runs and tests).
    static void SimulatePause(double seconds);
    static void Quit();
    static bool IsQuitRequested();
    // Delivers OnApplicationQuit once and runs the modules' quit work (saving).
    static void SendQuit();

    // Destroys every object and module state; the next Init starts afresh.
    static void Shutdown();

private:
    static EngineModule* FindModule(const std::function<bool(EngineModule*)>& match);
};

template <class T>
T* Application::GetModule() {
    return static_cast<T*>(FindModule([](EngineModule* m) { return dynamic_cast<T*>(m) != nullptr; }));
}

// Standard directories resolved from the environment.
std::string DefaultDataDir();
std::string DefaultAssetsDir();

}  // namespace engine
