#include "battlepass/BattlePassManager.h"

#include <algorithm>

#include "foundation/BattlePassConfigModel.h"
#include "battlepass/BattlePassEndGameUI.h"
#include "engine/core/GameObject.h"
#include "foundation/DataManager.h"
#include "foundation/Seam.h"
#include "foundation/UserConfigManager.h"

void BattlePassManager::Awake() {
    Instance = this;
    Seam<IBattlePassManager>::Plug(this, this);
}

bool BattlePassManager::BattlePassConfigEnable() const {
    const UserConfigManager* user = UserConfigManager::Get();
    if (!user || !user->battlePassConfigModel) return false;
    const DataManager::Data* data = DataManager::Record();
    if (!data) return false;
    const BattlePassConfigModel& model = *user->battlePassConfigModel;
    return model.status == 1 && data->level + 1 >= model.levelRequest;
}

void BattlePassManager::AddWoodsDrop(int numbDrop) {
    if (!BattlePassConfigEnable() || battlePassSaveModel.status != 0) return;
    numbWoodsClaim = std::max(0, numbWoodsClaim + numbDrop);
}

void BattlePassManager::CheckEndgameClaimPoint() {
    if (numbWoodsClaim <= 0 || battlePassSaveModel.passID >= seasonTierCount || battlePassSaveModel.status != 0)
        return;
    BattlePassEndGameUI::Show();
}

void BattlePassManager::CloseEndGamePanel() {
    if (BattlePassEndGameUI* panel = BattlePassEndGameUI::Peek()) {
        engine::GameObject* go = panel->gameObject();
        go->SetActive(false);
        engine::Destroy(go);
    }
}
