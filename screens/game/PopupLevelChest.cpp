#include "screens/game/PopupLevelChest.h"

#include "foundation/UIManager.h"
#include "screens/common/UIFeedback.h"

void PopupLevelChest::Close() {
    UIFeedback::Click();
    UIManager::GoToScene(2);
}

PopupLevelChest* PopupLevelChest::Create(engine::Transform* parent) {
    return Build<PopupLevelChest>(parent, "PopupLevelChest", "level_chest", "level_chest_desc", "gift", "continue");
}
