#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
class LocalizeStringFormatter;

// The booster offer of a level step: the booster chosen by its id (0 replay, 1 hint, 2 unscrew,
// 3 extra hole, 4 time, 5 undo, 6 hammer, 7 bomb revive) at the game screen's price tier, paid with
// tickets or silver tickets, or with a rewarded ad.
class PopupBooster : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::GameObject> prevGO;  // shown again when this popup closes
    bool isSilverTicket = false;
    bool isLoseHint = false;
    int boosterId = 1;
    int boomType = 0;
    engine::Ref<engine::GameObject> boomItem;
    engine::Ref<LocalizeStringFormatter> titleText;
    engine::Ref<LocalizeStringFormatter> descText;
    engine::Ref<engine::Text> iconText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> currencyIcon;

    void SetUp(int id);
    void SetUpBoomb(int type, engine::GameObject* boom);
    void OnEnable() override;
    // Pays the price in the chosen currency, then uses the booster.
    void Buy();
    void WatchAds();
    void Close();
    void UseHammer();
    // The price of the booster now: the game screen's tier.
    int Price() const;
    // Whether the board has what booster `id` acts on at all (the hammer is not on the board yet).
    static bool CanApply(int id);

    static PopupBooster* Create(engine::Transform* parent);

private:
    // Uses the booster once paid; false when it cannot be used now (nothing is charged then).
    bool CanUse() const;
    void Use();
    static std::string BoosterName(int id);
};
