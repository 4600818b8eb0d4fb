#pragma once

#include "screens/home/IHomePopups.h"

#include <source_location>

#include "engine/core/Component.h"
#include "foundation/DataManager.h"

class GameConfig;

// Lookups shared by the sources of FormHome.
namespace FormHomeShared {

// The save record, the config and the player's level through the checked accessors; a missing manager is
// reported for the caller's file.
DataManager::Data* Data(std::source_location where = std::source_location::current());
GameConfig* Config(std::source_location where = std::source_location::current());
int Level(std::source_location where = std::source_location::current());
bool Online();
// The popups of the layers above (Seam<IHomePopups>), or null after a report.
IHomePopups* Popups();
// Shows one of them with its show animation.
void ShowPopup(FormHome& home, IHomePopups::Kind kind);
void SetActive(const engine::Ref<engine::GameObject>& go, bool active);

}  // namespace FormHomeShared
