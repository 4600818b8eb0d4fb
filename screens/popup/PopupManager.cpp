/*
 * Makes the newest root the shared one before the base wake fills its templates.
 */
#include "screens/popup/PopupManager.h"

namespace ZumoPlugins {

void PopupManager::Awake() {
    if (mInstance && mInstance.get() != this) engine::Destroy(mInstance->gameObject());
    mInstance = this;
    PopupRootBase::Awake();
}

}  // namespace ZumoPlugins
