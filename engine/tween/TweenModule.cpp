/*
 * Forwards the module's tween-phase and reset callbacks to the static TweenManager.
 */
#include "engine/tween/TweenModule.h"

#include "engine/tween/TweenManager.h"

namespace engine {

void TweenModule::OnTweens() { detail::TweenManager::Update(); }
void TweenModule::OnReset() { detail::TweenManager::Clear(); }

}  // namespace engine
