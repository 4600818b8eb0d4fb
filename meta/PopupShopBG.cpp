#include "meta/PopupShopBG.h"

PopupShopBG* PopupShopBG::Create(engine::Transform* parent) {
    return Build<PopupShopBG>(parent, "PopupShopBg", "background_shop_title", "background_shop_body", "magic");
}
