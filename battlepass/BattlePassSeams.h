#pragma once

// Registers the battle pass's popup kinds with the popup framework (once) and routes the store's master
// pass deliveries to the manager. app/ calls it while it registers the scenes.
void PlugBattlePassSeams();
