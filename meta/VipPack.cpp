/*
 * Shows one VIP pass as a card that can be bought, claimed from, or waiting for the next day. Init
 * picks among these from GameManager's count of claimable days and whether the pass is active. Buy
 * leads through the store's callback to a grant and then to Init, while ClaimVip pays the days due
 * and switches the buttons itself. Reward lists come from GameConfig and the pass's record from
 * DataManager; infoVip is only a copy of that record, so changes must go to the row.
 */
#include "meta/VipPack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/IAdsManager.h"
#include "foundation/Seam.h"
#include "foundation/UIManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferKit.h"
#include "meta/PopupShopTicket.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/home/FormHome.h"

namespace {

// Points into the live GameConfig rather than copying the list. Null means no config or
// VipType::NONE, which callers must tell apart from a list that is present but empty.
const std::vector<RewardUnit>* DailyRewardOf(VipType type) {
    GameConfig* config = GameConfig::Get();
    if (!config) return nullptr;
    switch (type) {
        case VipType::VIP3: return &config->allVip3;
        case VipType::VIP7: return &config->allVip7;
        case VipType::VIP30: return &config->allVip30;
        case VipType::NONE: break;
    }
    return nullptr;
}

// The first matching row wins. The pointer reaches into listVipInfo itself, so a write through it
// changes the saved record, and it must not be kept across anything that adds or removes rows.
VipInfo* RowOf(VipType type) {
    DataManager::Data* data = DataManager::Record();
    if (!data) return nullptr;
    for (auto& row : data->listVipInfo)
        if (row.viptype == type) return &row;
    return nullptr;
}

// Null when there is no UI manager, no home form, or its popup is not a PopupShopTicket; callers
// then skip the ticket refresh and the claim or purchase still stands.
PopupShopTicket* HomeShop() {
    UIManager* ui = UIManager::Peek();
    FormHome* home = ui ? ui->formHome.get() : nullptr;
    return home ? dynamic_cast<PopupShopTicket*>(home->popupShopTicket.get()) : nullptr;
}

}  // namespace

std::string VipPack::ProductOf(VipType type) {
    switch (type) {
        case VipType::VIP3: return "vip3";
        case VipType::VIP7: return "vip7";
        case VipType::VIP30: return "vip30";
        case VipType::NONE: break;
    }
    return "";
}

// Static and free of card state, so a purchase can still be granted after its card has gone.
void VipPack::GrantPass(VipType type) {
    GameManager* game = GameManager::Get();
    if (!game) return;
    switch (type) {
        case VipType::VIP3: game->ClaimVip3(); break;
        case VipType::VIP7: game->ClaimVip7(); break;
        case VipType::VIP30: game->ClaimVip30(); break;
        // Returns rather than breaks, so NONE neither sets isVip nor hides the banner.
        case VipType::NONE: return;
    }
    game->isVip = true;
    if (IAdsManager* ads = Seam<IAdsManager>::Get()) ads->HideBanner();
}

void VipPack::Start() { Init(); }

void VipPack::SetStatus(const std::string& param, const std::string& term) {
    if (txtPurchaseStatus) txtPurchaseStatus->SetAllParam(param, term);
}

void VipPack::SetClaim(const std::string& param, const std::string& term) {
    if (txtClaimVip) txtClaimVip->SetAllParam(param, term);
}

void VipPack::ShowDailyReward() {
    const std::vector<RewardUnit>* reward = txtDaily_ ? DailyRewardOf(vipType) : nullptr;
    if (!reward) return;
    // Only the first entry's quantity is shown, whatever else the list holds; an empty list gives
    // an empty parameter.
    txtDaily_->SetAllParam(reward->empty() ? "" : std::to_string(reward->front().quantity), "");
}

// Can be called again at any time, as it works the whole state out afresh. Without a GameManager
// only the daily amount is set and the buttons stay as they were.
void VipPack::Init() {
    ShowDailyReward();
    GameManager* game = GameManager::Get();
    if (!game) return;
    countCanClaim = game->CountCanClaimVip(vipType);
    const bool active = game->IsVipAvaiable(vipType);
    // Both tests are needed: a pass that has ended may still have unclaimed days, and offering the
    // purchase here would hide them.
    if (countCanClaim == 0 && !active) {
        DisableButtonClaimDaily();
        EnableButtonPurchase();
        SetStatus("", "unpurchase");
        return;
    }
    if (const VipInfo* row = RowOf(vipType)) infoVip = *row;
    DisableButtonPurchase();
    const std::string remains = std::to_string(game->VipRemainingDay(vipType));
    if (countCanClaim == 0) {
        EnableButtonClaimDaily();
        // Runs after the enable call because it must have the last word: the pass is active but
        // today's reward is already taken, so the button stays in view in its waiting colour.
        BlockClaimButton();
        SetClaim("", "waiting_next_day");
        SetStatus(remains, "x_day_remains");
        return;
    }
    EnableButtonClaimDaily();
    // One day has its own term without a number; 3 days, for example, pass "3" to claim_x_days.
    if (countCanClaim == 1)
        SetClaim("", "claim_1_day");
    else
        SetClaim(std::to_string(countCanClaim), "claim_x_days");
    // With 2 days unclaimed on an ended pass, the card offers claim_x_days with "2" while the
    // status already reads unpurchase. The purchase button returns once ClaimVip has paid them.
    if (active)
        SetStatus(remains, "x_day_remains");
    else
        SetStatus("", "unpurchase");
}

void VipPack::ClaimVip() {
    GameManager* game = GameManager::Get();
    VipInfo* row = RowOf(vipType);
    const std::vector<RewardUnit>* reward = DailyRewardOf(vipType);
    // All three are checked before anything is paid, so a missing row or reward list can't leave a
    // claim half done.
    if (!game || !row || !reward) return;
    // What the row allows now: the row may have been replaced by a grant since the card was set up.
    const int count = game->CountCanClaimVip(vipType);
    std::string placement = "NONE";
    for (const auto& [value, name] : EnumNames<VipType>::values)
        if (value == vipType) placement = std::string(name);
    // The whole reward list is paid once per day due: a count of 3 adds it three times, and a
    // count of 0 pays nothing.
    for (int i = 0; i < count; ++i) {
        game->AddRewardList(*reward, placement);
        game->AutoFly();
    }
    // Counts the paid days on the stored row: 4 claimed with 3 due becomes 7. Without this step
    // the same days would still look unclaimed. The copy in infoVip is taken afterwards so that it
    // matches.
    row->dayClaimed = DataManager::SaturatingAdd(row->dayClaimed, count);
    infoVip = *row;
    countCanClaim = 0;
    // Saved only when something was paid, and after dayClaimed has moved, so the rewards and the
    // count of days go to disk together.
    if (count > 0)
        if (DataManager* data = DataManager::Get()) data->SaveData();
    // Asked again after paying, since the last days of an ended pass may just have been claimed;
    // the card then goes back to selling.
    if (game->IsVipAvaiable(vipType)) {
        DisableButtonPurchase();
        BlockClaimButton();
        SetClaim("", "waiting_next_day");
    } else {
        DisableButtonClaimDaily();
        EnableButtonPurchase();
        SetStatus("", "unpurchase");
    }
    if (PopupShopTicket* shop = HomeShop()) shop->NewUpdateTicketText();
}

void VipPack::Buy() {
    // The store may answer after the shop has closed. The callback therefore tests the Ref and
    // carries its own copy of the type, so the pass is granted exactly once per answer, with or
    // without a card to update.
    engine::Ref<VipPack> self(this);
    const VipType type = vipType;
    IAPManager::Ensure()->Buy(ProductOf(type), [self, type] {
        if (self)
            self->OnPurchaseSuccess();
        else
            GrantPass(type);
    });
}

void VipPack::OnPurchaseSuccess() {
    DisableButtonPurchase();
    EnableButtonClaimDaily();
    // Must come before the row is read, because the grant is what creates or extends the pass.
    GrantPass(vipType);
    if (const VipInfo* row = RowOf(vipType)) {
        infoVip = *row;
        SetStatus(std::to_string(row->remainDay), "x_day_remains");
    }
    SetClaim("", "claim");
    // Has the final say over the buttons and texts set above, working from the granted pass.
    Init();
    if (PopupShopTicket* shop = HomeShop()) shop->UpdateTicketText();
}

void VipPack::SetClaimColor(const engine::Color& color) {
    if (!buttonClaimDaily) return;
    if (auto* image = buttonClaimDaily->GetComponent<engine::Image>()) image->color = color;
}

void VipPack::EnableButtonPurchase() { OfferKit::SetGroup(cgButtonPurchase.get(), 1, true, true); }
void VipPack::DisableButtonPurchase() { OfferKit::SetGroup(cgButtonPurchase.get(), 0, false, false); }

void VipPack::EnableButtonClaimDaily() {
    OfferKit::SetGroup(cgButtonClaimDaily.get(), 1, true, true);
    SetClaimColor(sprClaimState);
}

void VipPack::DisableButtonClaimDaily() {
    OfferKit::SetGroup(cgButtonClaimDaily.get(), 0, false, false);
    SetClaimColor(sprWaitState);
}

// Keeps the claim group at 1 like the enabled state, with only the middle flag off, whereas the
// disabled state passes 0 and turns both flags off.
void VipPack::BlockClaimButton() {
    OfferKit::SetGroup(cgButtonClaimDaily.get(), 1, false, true);
    SetClaimColor(sprWaitState);
}

VipPack* VipPack::Create(engine::Transform* parent, VipType type) {
    // Indexed by the numeric value of VipType, so this order must follow the enum, not the 3, 7,
    // 30 order used elsewhere. A new pass type needs an entry here.
    const char* names[] = {"", "Vip7", "Vip30", "Vip3"};
    // Any type other than VIP3 and VIP7 gets 30 days in its title, NONE included.
    const int days = type == VipType::VIP3 ? 3 : type == VipType::VIP7 ? 7 : 30;
    engine::Image* card = OfferKit::Card(parent, names[static_cast<int>(type)], 300);
    card->color = engine::Color(1.0f, 0.97f, 0.85f, 1);
    card->borderColor = GameUI::GOLD_COLOR;
    auto* pack = card->gameObject()->AddComponent<VipPack>();
    // Has to be set before Start runs, because Init looks up the reward, the record and the state
    // by it.
    pack->vipType = type;
    engine::Transform* t = card->transform();
    GameUI::Icon(t, "Crown", "crown", {-330, 60}, 90, engine::Color(0.85f, 0.65f, 0.1f, 1));
    GameUI::Label(t, "Title", "vip_pass_x_days", 46, {-20, 90}, {520, 70}, engine::UIStyle::TEXT_DARK, true,
                  std::to_string(days));
    // The amount comes from the tuning when the card starts (a scene opened directly has none while built).
    engine::Text* daily =
        GameUI::Label(t, "Daily", "vip_daily_reward", 34, {-20, 30}, {520, 50}, engine::UIStyle::TEXT_DARK, false);
    pack->txtDaily_ = daily->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Text* status =
        GameUI::Label(t, "Status", "unpurchase", 32, {-150, -80}, {460, 60}, engine::UIStyle::TEXT_DARK, false);
    pack->txtPurchaseStatus = status->gameObject()->GetComponent<LocalizeStringFormatter>();

    engine::Ref<VipPack> self(pack);
    engine::RectTransform* purchase = engine::UIFactory::CreateRect(t, "Purchase", {250, -70}, {280, 130});
    pack->cgButtonPurchase = purchase->gameObject()->AddComponent<engine::CanvasGroup>();
    GameUI::OnClick(OfferKit::PriceButton(purchase->transform(), "Buy", ProductOf(type), {0, 0}, {260, 120}), self,
                    &VipPack::Buy);
    // Same position and size as the purchase area, so whichever state shows one must hide the
    // other.
    engine::RectTransform* claimRoot = engine::UIFactory::CreateRect(t, "ClaimDaily", {250, -70}, {280, 130});
    pack->cgButtonClaimDaily = claimRoot->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Button* claim =
        GameUI::Button(claimRoot->transform(), "Claim", "claim", {0, 0}, {260, 120}, engine::UIStyle::PRIMARY);
    GameUI::OnClick(claim, self, &VipPack::ClaimVip);
    pack->buttonClaimDaily = claim->gameObject();
    if (engine::Transform* label = claim->transform()->Find("Label"))
        pack->txtClaimVip = label->gameObject()->GetComponent<LocalizeStringFormatter>();
    // Until Start runs Init, only the purchase area should be in view.
    pack->DisableButtonClaimDaily();
    return pack;
}
