#include "screens/game/PopupLevelChest.h"

#include "screens/game/GameScreenLinks.h"

void PopupLevelChest::Close() {
    GameScreenLinks::Click();
    GameScreenLinks::ChangeScene(2);
}

PopupLevelChest* PopupLevelChest::Create(engine::Transform* parent) {
    return Build<PopupLevelChest>(parent, "PopupLevelChest", "level_chest", "level_chest_desc", "gift", "continue");
}
