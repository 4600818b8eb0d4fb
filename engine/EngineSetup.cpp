/*
 * Starts and stops the engine around a fixed order of steps. Settings are loaded early because
 * layer names, gravity and screen size are read from them; then the modules are added, with a
 * window, an offscreen surface or no drawing at all depending on the options. The screenshot path
 * is kept in a file-level variable, as StopEngine does not receive the options.
 */
#include "engine/EngineSetup.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/input/InputModule.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/prefs/PrefsModule.h"
#include "engine/prefs/Settings.h"
#include "engine/render/OffscreenModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Sprites.h"
#include "engine/render/WindowModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"

namespace engine {
namespace {
std::string g_screenshotPath;  // written from the last frame at stop
}

bool StartEngine(const EngineOptions& options) {
    Application::Init(options.app);
    g_screenshotPath = options.screenshotPath;
    Settings::Load(Application::assetsPath(), Application::persistentDataPath());
    Physics2D::SetLayerNames(Settings::GetStringList("layers"));
    // Without this setting the physics module keeps the gravity it already has.
    if (const std::string gravity = Settings::GetJson("physics.gravity"); !gravity.empty())
        Physics2D::SetGravityFromSetting(gravity);
    Http::GlobalInit();
    Localization::Load(Application::assetsPath());
    Application::AddModule(std::make_shared<PrefsModule>());
    Application::AddModule(std::make_shared<PhysicsModule>());
    Application::AddModule(std::make_shared<TweenModule>());
    // Drawing: a window, an offscreen surface for a headless screenshot, or nothing at all.
    Renderer::SetScreenSizeFromSettings();
    const int width = Renderer::screenWidth(), height = Renderer::screenHeight();
    if (!options.app.headless) {
        auto window = std::make_shared<WindowModule>();
        // A window that cannot be opened is the one case in which the start reports failure.
        if (!window->Open("Plankora", width, height)) {
            Log::Error("Window error: could not open a window; run with --headless");
            return false;
        }
        Application::AddModule(window);
    } else if (!options.screenshotPath.empty()) {
        auto offscreen = std::make_shared<OffscreenModule>(width, height);
        // An offscreen surface that is not ok is left out and the start goes on without drawing.
        if (offscreen->ok()) Application::AddModule(offscreen);
    }
    Application::AddModule(std::make_shared<InputModule>());
    Application::AddModule(std::make_shared<UIModule>());  // after input: the UI reads this frame's pointer
    Application::AddModule(std::make_shared<AudioModule>(options.app.headless));
    Sprites::PreloadBuiltIns();
    return true;
}

void StopEngine() {
    Http::AbandonAll();  // the saves are written already (SendQuit); nothing waits on the network
    // The picture is saved before Shutdown, while the modules that did the drawing still exist.
    // Clearing the path afterwards keeps a second stop or a later run from writing it again.
    if (!g_screenshotPath.empty()) Screenshot::SaveLastFrame(g_screenshotPath);
    g_screenshotPath.clear();
    Application::Shutdown();
}

}  // namespace engine
