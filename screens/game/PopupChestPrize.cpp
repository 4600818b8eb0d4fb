#include "screens/game/PopupChestPrize.h"

PopupChestPrize* PopupChestPrize::Create(engine::Transform* parent) {
    return Build<PopupChestPrize>(parent, "PopupChestPrize", "level_chest", "level_chest_desc", "gift", "claim");
}
