#include "battlepass/BattlePassEndGameUI.h"

#include "engine/core/GameObject.h"

BattlePassEndGameUI* BattlePassEndGameUI::Show() {
    return engine::GameObject::Create(OBJECT_NAME)->AddComponent<BattlePassEndGameUI>();
}

void BattlePassEndGameUI::Awake() { Instance = this; }

void BattlePassEndGameUI::Start() { Instance = this; }
