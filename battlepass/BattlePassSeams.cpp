/*
 * Hands the templates of the four battle-pass popups to the popup framework's template list.
 */
#include "battlepass/BattlePassSeams.h"

#include "battlepass/PopupSystemBattlePass.h"
#include "battlepass/PopupSystemBattlePassEndGame.h"
#include "battlepass/PopupSystemBattlePassInfo.h"
#include "battlepass/PopupSystemBattlePassTablet.h"
#include "screens/popup/PopupRootBase.h"

// The lambda initialises a function-local static, so it runs during the first call and later calls
// skip it, even when they come from another thread.
void PlugBattlePassSeams() {
    // The template list outlives every test's reset: registered once per process.
    static const bool registered = [] {
        ZumoPlugins::PopupRootBase::RegisterTemplate(PopupSystemBattlePass::Template());
        ZumoPlugins::PopupRootBase::RegisterTemplate(PopupSystemBattlePassTablet::Template());
        ZumoPlugins::PopupRootBase::RegisterTemplate(PopupSystemBattlePassEndGame::Template());
        ZumoPlugins::PopupRootBase::RegisterTemplate(PopupSystemBattlePassInfo::Template());
        return true;
    }();
    (void)registered;
}
