#pragma once

#include "engine/core/Object.h"
#include "screens/popup/SingletonPopup.h"

// The pass popup in its phone layout.
class PopupSystemBattlePass : public ZumoPlugins::SingletonPopup<PopupSystemBattlePass> {
public:
    // Screens this wide for their height or wider get the tablet layout.
    static constexpr float TABLET_ASPECT = 0.6666667f;

    void Show();
    static engine::Prefab Template();
    // Opens a fresh pass popup through the in-game popup root: the tablet layout at an aspect of
    // TABLET_ASPECT or more, else (and whenever the tablet one cannot be had) the phone layout.
    static void OpenByAspect();
    // Builds the pass popup's content on a kind's root; `tablet` widens it.
    static void BuildContent(engine::GameObject& root, ZumoPlugins::BasePopup* popup, bool tablet);
};
