#pragma once

#include "engine/core/Component.h"
#include "foundation/IAPPack.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

enum class LimitedOfferType { TYPE_1 = 0, TYPE_2 = 1, TYPE_3 = 2 };

// One of the three limited offers: a pack that can be taken once per window.
class LimitedItemOffer : public engine::Component {
public:
    LimitedOfferType limitedOfferType = LimitedOfferType::TYPE_1;
    IAPPack data;  // its id is set in the build; Init replaces it with the catalogue's pack
    engine::Ref<engine::Text> txtPackName;
    engine::Ref<engine::Text> txtRewardAmount;
    engine::Ref<engine::Button> buyButton;

    static LimitedItemOffer* Create(engine::Transform* parent, LimitedOfferType type, const std::string& id, float y);
    // The grant's data steps: the pack's first reward in its own currency, and the offer marked taken.
    static void Grant(LimitedOfferType type, const IAPPack& pack);
    // Whether this window's offer of that type was taken.
    static bool Taken(LimitedOfferType type);

    void OnEnable() override;
    void Init();
    void Buy();
    void HandleOnPurchaseComplete();
};
