#include "engine/EngineSetup.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/net/Http.h"
#include "engine/prefs/PrefsModule.h"
#include "engine/prefs/Settings.h"
#include "engine/render/WindowModule.h"

namespace engine {

bool StartEngine(const EngineOptions& options) {
    Application::Init(options.app);
    Settings::Load(Application::assetsPath(), Application::persistentDataPath());
    Http::GlobalInit();
    Localization::Load(Application::assetsPath());
    Application::AddModule(std::make_shared<PrefsModule>());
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
