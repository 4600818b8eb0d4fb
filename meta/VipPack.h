#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "foundation/VipInfo.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Transform;
}  // namespace engine
class LocalizeStringFormatter;

// One VIP card of the ticket shop: buys its pass and pays the pass's daily rewards.
class VipPack : public engine::Component {
public:
    VipType vipType = VipType::NONE;
    engine::Ref<LocalizeStringFormatter> txtClaimVip;
    engine::Ref<LocalizeStringFormatter> txtPurchaseStatus;
    engine::Ref<engine::GameObject> buttonClaimDaily;
    engine::Ref<engine::CanvasGroup> cgButtonPurchase;
    engine::Ref<engine::CanvasGroup> cgButtonClaimDaily;
    engine::Color sprClaimState{0.36f, 0.78f, 0.3f, 1};
    engine::Color sprWaitState{0.62f, 0.62f, 0.66f, 1};
    VipInfo infoVip;  // the row shown, as of the last set-up
    int countCanClaim = 0;

    // The store's product of a pass type ("vip3", "vip7", "vip30"), "" for NONE.
    static std::string ProductOf(VipType type);
    // The pass's grant without a card: the pass starts (or extends) and ads stop.
    static void GrantPass(VipType type);
    // Builds a card under the shop's page.
    static VipPack* Create(engine::Transform* parent, VipType type);

    void Start() override;
    void Init();
    void ClaimVip();
    void Buy();
    void OnPurchaseSuccess();

    void EnableButtonPurchase();
    void DisableButtonPurchase();
    void EnableButtonClaimDaily();
    void DisableButtonClaimDaily();
    void BlockClaimButton();

private:
    void SetClaimColor(const engine::Color& color);
    void SetStatus(const std::string& param, const std::string& term);
    void SetClaim(const std::string& param, const std::string& term);
    void ShowDailyReward();

    engine::Ref<LocalizeStringFormatter> txtDaily_;  // the first daily reward's amount, from the tuning
};
