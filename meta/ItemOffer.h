#pragma once

#include <string>

#include "engine/core/Component.h"
#include "foundation/IAPPack.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

// A currency pack card of the ticket shop, set from the offer catalogue by its id.
class ItemOffer : public engine::Component {
public:
    IAPPack data;  // only its id is set in the build; Init replaces it with the catalogue's pack
    engine::Ref<engine::Text> txtPackName;
    engine::Ref<engine::Text> txtRewardAmount;
    engine::Ref<engine::Button> buyButton;
    bool isCustomText = false;

    // `pack` is the catalogue's pack of that id when the caller has it (a scene being built has no awake data
    // helper yet); else the helper's is used. The card reads the catalogue again each time it is shown.
    static ItemOffer* Create(engine::Transform* parent, const std::string& id, const IAPPack* pack = nullptr);
    // The pack's grant without a card (a purchase of an earlier run).
    static void Grant(const IAPPack& pack);

    void OnEnable() override;
    void Init();
    void Buy();
    void HandleOnPurchaseComplete();

private:
    bool known_ = false;  // the catalogue has the card's id
};
