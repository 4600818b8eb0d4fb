#pragma once

#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine
class BackgroundCard;
class PopupSkin;

// The background shop: the background cards alone, sharing the skin shop's chosen card.
class PopupShopBG : public HomeLeastPopup {
public:
    engine::Ref<BackgroundCard> currentBgCard;  // not used: the skin shop's is
    std::vector<engine::Ref<BackgroundCard>> allBgCards;

    void OnEnable() override;
    void Close() override;
    static PopupShopBG* Create(engine::Transform* parent, PopupSkin* skinShop);
};
