#pragma once

#include "screens/home/IHomePopups.h"

#include "engine/core/Component.h"
#include "foundation/DataManager.h"

class GameConfig;

// Lookups shared by the sources of FormHome.
namespace FormHomeShared {

DataManager::Data* Data();
GameConfig* Config();
int Level();
bool Online();
// The popups of the layers above (Seam<IHomePopups>), or null after a report.
IHomePopups* Popups();
// Shows one of them with its show animation.
void ShowPopup(FormHome& home, IHomePopups::Kind kind);
void SetActive(const engine::Ref<engine::GameObject>& go, bool active);

}  // namespace FormHomeShared
