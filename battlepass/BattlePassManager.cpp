#include "battlepass/BattlePassManager.h"

#include "battlepass/BattlePassConfigModel.h"
#include "foundation/DataManager.h"
#include "foundation/UserConfigManager.h"

void BattlePassManager::Awake() { Instance = this; }

bool BattlePassManager::BattlePassConfigEnable() const {
    auto* config = UserConfigManager::Instance.get();
    if (!config || !config->battlePassConfigModel || !DataManager::instance) return false;
    const BattlePassConfigModel& model = *config->battlePassConfigModel;
    return model.status == 1 && DataManager::instance->dataSaved.level + 1 >= model.levelRequest;
}
