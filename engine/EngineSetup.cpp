#include "engine/EngineSetup.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/prefs/PrefsModule.h"
#include "engine/prefs/Settings.h"
#include "engine/render/WindowModule.h"
#include "engine/tween/TweenModule.h"

#include <cstdio>

namespace engine {

bool StartEngine(const EngineOptions& options) {
    Application::Init(options.app);
    Settings::Load(Application::assetsPath(), Application::persistentDataPath());
    Physics2D::SetLayerNames(Settings::GetStringList("layers"));
    if (float x = 0, y = 0; std::sscanf(Settings::GetJson("physics.gravity").c_str(), " [ %f , %f ]", &x, &y) == 2)
        Physics2D::gravity = {x, y};
    Http::GlobalInit();
    Localization::Load(Application::assetsPath());
    Application::AddModule(std::make_shared<PrefsModule>());
    Application::AddModule(std::make_shared<PhysicsModule>());
    Application::AddModule(std::make_shared<TweenModule>());
    if (!options.app.headless) {
        auto window = std::make_shared<WindowModule>();
        if (!window->Open("Plankora", 540, 960)) {
            Log::Error("Window error: could not open a window; run with --headless");
            return false;
        }
        Application::AddModule(window);
    }
    return true;
}

void StopEngine() { Application::Shutdown(); }

}  // namespace engine
