#include "screens/popup/SplashPopupController.h"

namespace ZumoPlugins {

SplashPopupController* SplashPopupController::Instance() {
    if (mInstance) return mInstance.get();
    mInstance = engine::FindObjectOfType<SplashPopupController>();
    if (mInstance) return mInstance.get();
    SplashPopupController* loaded = LoadResource<SplashPopupController>("PopupManager");
    if (!loaded) {
        engine::Log::Warning("Popup: the resource 'PopupManager' holds no splash popup root");
        return nullptr;
    }
    if (!mInstance) mInstance = loaded;
    return mInstance.get();
}

void SplashPopupController::Awake() {
    mInstance = this;
    PopupRootBase::Awake();
}

}  // namespace ZumoPlugins
