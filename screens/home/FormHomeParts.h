#pragma once

#include "engine/core/Component.h"
#include "foundation/DataManager.h"

class GameConfig;

// Lookups shared by the sources of FormHome.
namespace FormHomeParts {

DataManager::Data* Data();
GameConfig* Config();
int Level();
bool Online();
void SetActive(const engine::Ref<engine::GameObject>& go, bool active);

}  // namespace FormHomeParts
