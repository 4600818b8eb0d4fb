/*
 * Supplies the splash root through the shared lookup; the latest one to wake takes mInstance.
 */
#include "screens/popup/SplashPopupController.h"

namespace ZumoPlugins {

SplashPopupController* SplashPopupController::Instance() { return FindOrLoadRoot(mInstance, "splash"); }

void SplashPopupController::Awake() {
    mInstance = this;
    PopupRootBase::Awake();
}

}  // namespace ZumoPlugins
