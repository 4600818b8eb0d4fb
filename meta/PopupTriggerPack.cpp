/*
 * Sells three pass offers from one popup, with one panel for each pass length. A tap runs Buy, the
 * store calls back, and Grant pays the currencies, the pass and a flag before the popup hides.
 * Grant is static and takes its rewards as an argument, so a purchase that completes after the
 * popup is gone is still paid. Create builds all three panels without hiding any, so one of the
 * Setup methods has to pick the panel to show.
 */
#include "meta/PopupTriggerPack.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferData.h"
#include "meta/OfferKit.h"
#include "meta/VipPack.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

// The prefix gives the offer a product id of its own, distinct from that of the plain pass of the
// same length.
std::string PopupTriggerPack::ProductOf(VipType type) { return "trigger_" + VipPack::ProductOf(type); }

// Without a GameManager nothing is granted, neither currencies nor pass, so the two do not come
// apart here.
void PopupTriggerPack::Grant(VipType type, const std::vector<RewardUnit>& rewards) {
    GameManager* game = GameManager::Get();
    if (!game) return;
    std::string placement = "NONE";
    // The placement is the enum's registered name; a value with no entry keeps "NONE".
    for (const auto& [value, name] : EnumNames<VipType>::values)
        if (value == type) placement = std::string(name);
    game->AddReward(rewards, placement);
    VipPack::GrantPass(type);
    // Raised with the grant, for the flight that follows it (the confirmation's close).
    if (type == VipType::VIP3) game->isBuyTriggerDay3 = true;
    if (type == VipType::VIP7) game->isBuyTriggerDay7 = true;
    if (type == VipType::VIP30) game->isBuyTriggerDay30 = true;
}

void PopupTriggerPack::OnEnable() { OfferKit::RouteFliesHome(); }

// Panels are compared by pointer and null ones are skipped; passing null hides all three.
void PopupTriggerPack::ShowOnly(engine::GameObject* panelToShow) {
    for (auto* go : {popGo3.get(), popGo7.get(), popGo30.get()})
        if (go) go->SetActive(go == panelToShow);
}

void PopupTriggerPack::Setup3() { ShowOnly(popGo3.get()); }
void PopupTriggerPack::Setup7() { ShowOnly(popGo7.get()); }
void PopupTriggerPack::Setup30() { ShowOnly(popGo30.get()); }

void PopupTriggerPack::Buy(VipType type) {
    engine::Ref<PopupTriggerPack> self(this);
    // Copied before the store call, because the callback may run when the popup and its reward
    // lists no longer exist. Any type other than VIP3 and VIP7 takes the 30 day list.
    const std::vector<RewardUnit> rewards = type == VipType::VIP3   ? purchaseRewards3
                                            : type == VipType::VIP7 ? purchaseRewards7
                                                                    : purchaseRewards30;
    // Just one branch runs per callback: a living popup grants and then closes itself, otherwise
    // the grant is made directly from the copied rewards.
    IAPManager::Ensure()->Buy(ProductOf(type), [self, type, rewards] {
        if (self)
            self->OnPurchaseSuccess(type);
        else
            Grant(type, rewards);
    });
}

void PopupTriggerPack::OnPurchaseSuccess(VipType type) {
    Grant(type, type == VipType::VIP3   ? purchaseRewards3
                : type == VipType::VIP7 ? purchaseRewards7
                                        : purchaseRewards30);
    engine::Ref<PopupTriggerPack> self(this);
    // The popup stays up for half a second after the grant, and may be destroyed meanwhile, hence
    // the check before Hide.
    engine::Tween::DelayedCall(this, 0.5f, [self] {
        if (self) self->Hide();
    });
}

void PopupTriggerPack::OnPurchaseSuccess3() { OnPurchaseSuccess(VipType::VIP3); }
void PopupTriggerPack::OnPurchaseSuccess7() { OnPurchaseSuccess(VipType::VIP7); }
void PopupTriggerPack::OnPurchaseSuccess30() { OnPurchaseSuccess(VipType::VIP30); }

void PopupTriggerPack::CloseBtn() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    Hide();
}

PopupTriggerPack* PopupTriggerPack::Create(engine::Transform* parent) {
    auto* popup = Build<PopupTriggerPack>(parent, "PopupTriggerPack", "vip_pass_title", "vip_pass_body", "crown");
    const OfferData& data = OfferData::Get();
    popup->purchaseRewards3 = data.purchaseRewards3;
    popup->purchaseRewards7 = data.purchaseRewards7;
    popup->purchaseRewards30 = data.purchaseRewards30;
    const VipType types[] = {VipType::VIP3, VipType::VIP7, VipType::VIP30};
    const int days[] = {3, 7, 30};
    // These arrays point at the popup's own fields and share one index with types and days. For i
    // = 1 that is VIP7, "7", purchaseRewards7 and popGo7, so their order must stay the same in all
    // of them.
    const std::vector<RewardUnit>* packs[] = {&popup->purchaseRewards3, &popup->purchaseRewards7,
                                              &popup->purchaseRewards30};
    engine::Ref<engine::GameObject>* slots[] = {&popup->popGo3, &popup->popGo7, &popup->popGo30};
    engine::Ref<PopupTriggerPack> self(popup);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* pack = engine::GameObject::Create("Pack" + std::to_string(days[i]), popup->panel.get());
        engine::EnsureRectTransform(pack)->Stretch();
        Row(pack->transform(), "Days", -40, "crown", "vip_pass_x_days", std::to_string(days[i]), UIStyle::HEADER);
        // Reward rows start at -170 and step down by 125, so three rewards sit at -170, -295 and
        // -420, above the buy button at -560.
        float y = -170;
        for (const RewardUnit& reward : *packs[i]) {
            Row(pack->transform(), "Reward" + std::to_string(static_cast<int>(reward.rewardType)), y,
                OfferKit::IconOf(reward.rewardType), "reward_x", std::to_string(reward.quantity),
                OfferKit::ColorOf(reward.rewardType));
            y -= 125;
        }
        engine::Button* buy =
            OfferKit::PriceButton(pack->transform(), "Buy", ProductOf(types[i]), {0, -560}, {460, 130});
        // The listener outlives the local types array, so it captures its own copy of the value.
        const VipType type = types[i];
        buy->onClick.AddListener([self, type] {
            if (self) self->Buy(type);
        });
        *slots[i] = pack;
    }
    return popup;
}
