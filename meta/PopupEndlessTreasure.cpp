#include "meta/PopupEndlessTreasure.h"

PopupEndlessTreasure* PopupEndlessTreasure::Create(engine::Transform* parent) {
    return Build<PopupEndlessTreasure>(parent, "PopupEndlessTreasure", "endless_treasure", "endless_treasure_body",
                                       "diamond");
}
