/*
 * Settles a finished season: it adds up the tier rewards not yet claimed, pays them and starts the
 * next season. IEShowListItem fills a totals list and a tier list for the free and the master
 * column, and the buttons then pay a column through StartPay and Pay, which marks the tiers as
 * claimed and empties the totals. Buying the master pass here pays both columns. CheckEndPass
 * leaves the panel and does nothing while isClaimItem says that a payment is running.
 */
#include "battlepass/PopupClaimBattlePass.h"

#include "battlepass/BattlePassLook.h"
#include "battlepass/BattlePassManager.h"
#include "battlepass/BattlePassRewards.h"
#include "battlepass/BonusItemUI.h"
#include "battlepass/PopupBattlePassController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameManager.h"
#include "platform/IPurchases.h"
#include "platform/PlatformServices.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

using engine::UIStyle;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// A missing object, or one without a button, is passed over, so callers need no checks of their
// own.
void SetInteractable(const engine::Ref<engine::GameObject>& go, bool on) {
    if (!go) return;
    if (auto* button = go->GetComponent<engine::Button>()) button->interactable = on;
}

}  // namespace

void PopupClaimBattlePass::Start() {
    StartCoroutine(IEShowListItem());
    engine::PlayerPrefs::Save();
}

void PopupClaimBattlePass::Update() {
    // Escape takes the same path as the close button, including its refusal while a payment runs.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) CheckEndPass();
}

// Tiers with an id below passID count as reached; passID itself does not. With passID 3, tier 1
// claimed, 50 and 30 golden screws on tiers 0 and 2 and a bank of 100, the result is one entry of
// 180 and paidTiers holds 0 and 2. The caller must pass paidTiers empty, because an id already in
// it is skipped.
std::vector<BonusItems> PopupClaimBattlePass::SumColumn(const std::vector<BattlePassModel>& tiers, int passID,
                                                        const std::vector<int>& claimed, bool master, int bank,
                                                        std::vector<BattlePassModel>& paidTiers) {
    // The bank is paid in golden screws, so it is the starting value of that sum. The sums are
    // 64-bit so that adding many tiers cannot overflow an int.
    long long gold = bank, silver = 0, ticket = 0;
    for (int id = 0; id < passID; ++id) {
        if (std::find(claimed.begin(), claimed.end(), id) != claimed.end()) continue;
        const BattlePassModel* tier = nullptr;
        for (const BattlePassModel& t : tiers)
            if (t.id == id) {
                tier = &t;
                break;
            }
        if (!tier) continue;
        // One entry per tier, so a tier listed twice in a season is paid once.
        bool listed = false;
        for (const BattlePassModel& t : paidTiers) listed = listed || t.id == id;
        if (listed) continue;
        // The tier is noted before its items are looked at, so a tier with no reward in this
        // column is still marked as claimed when the column is paid.
        paidTiers.push_back(*tier);
        const auto& items = master ? tier->listVipItem : tier->listFreeItem;
        if (items.empty()) continue;
        const BonusItems& item = items.front();
        // A negative amount counts as zero and cannot reduce the total.
        const long long amount = std::max(0, item.itemValue1);
        if (item.bonusItemTypes == RewardType::GOLDEN_SCREW) gold += amount;
        if (item.bonusItemTypes == RewardType::SILVER_TICKET) silver += amount;
        if (item.bonusItemTypes == RewardType::TICKET) ticket += amount;
    }
    std::vector<BonusItems> sums;
    auto add = [&sums](long long value, RewardType type) {
        // Zero totals are dropped, so an empty result means there is nothing to pay. The cap of
        // 2000000000 lies below the int maximum of 2147483647, which makes the narrowing cast
        // exact.
        if (value > 0) sums.push_back({static_cast<int>(std::min<long long>(value, 2000000000)), 0, type});
    };
    add(gold, RewardType::GOLDEN_SCREW);
    add(silver, RewardType::SILVER_TICKET);
    add(ticket, RewardType::TICKET);
    return sums;
}

// Views are reused: they are all hidden first, then one is filled per total, so a shorter list
// leaves no old item on screen.
void PopupClaimBattlePass::ShowColumn(bool master) {
    const auto& sums = master ? listVipBonusItem : listFreeBonusItem;
    auto& views = master ? vipItemClaim : freeItemClaim;
    BattlePassManager* pass = BattlePassManager::Peek();
    // The lock is for the master column of a player without the pass. If there is no manager,
    // nothing is drawn as locked.
    const bool locked = master && pass && pass->State().buyVipPass == 0;
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i]) views[i]->gameObject()->SetActive(false);
    for (size_t i = 0; i < sums.size(); ++i) {
        if (i >= views.size()) {
            // The first view supplies the parent for new ones, so a column that has lost it cannot
            // grow and the remaining totals are not drawn.
            if (views.empty() || !views.front()) break;
            views.push_back(BonusItemUI::Create(views.front()->transform()->parent(), "Item", {0, 0}, master));
        }
        BonusItemUI* view = views[i].get();
        if (!view) continue;
        // Side by side, centred in the column.
        const float x = (static_cast<float>(i) - (static_cast<float>(sums.size()) - 1) * 0.5f) * 230;
        // One item sits at 0, two at -115 and 115, three at -230, 0 and 230.
        view->transform()->SetLocalPosition({x, 0, 0});
        view->gameObject()->SetActive(true);
        if (auto* group = view->gameObject()->GetComponent<engine::CanvasGroup>()) engine::UITween::Fade(group, 1, 0.3f);
        view->SetBonusItem(sums[i], false, false, locked);
    }
}

engine::Routine PopupClaimBattlePass::IEShowListItem() {
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) co_return;
    // This is a reference to the live save, not a copy, so the reads after the waits below see a
    // pass bought in the meantime.
    const BattlePassSaveModel& state = pass->State();
    const auto& tiers = pass->Season().listBattlePassModel;
    // SumColumn skips ids already in these lists, so they must be emptied before it runs again.
    listFreeBattlePassModel.clear();
    listVipBattlePassModel.clear();
    listFreeBonusItem = SumColumn(tiers, state.passID, state.freeBonusClaimed, false, 0, listFreeBattlePassModel);
    ShowColumn(false);
    // The master column follows after 0.1 seconds per free item, at most 0.3 since there are three
    // currencies. With no free items the wait is zero.
    co_await engine::WaitForSeconds(0.1f * static_cast<float>(listFreeBonusItem.size()));
    // A bank that has already been paid is left out, so it cannot be added to the master total
    // again.
    const int bank = state.claimBonusBank == 0 ? pass->BankAmount() : 0;
    listVipBonusItem = SumColumn(tiers, state.passID, state.vipBonusClaimed, true, bank, listVipBattlePassModel);
    ShowColumn(true);
    co_await engine::WaitForEndOfFrame();
    const bool owned = state.buyVipPass == 1;
    // An owner sees Claim alone. Without the pass, Claim and the offer appear when free rewards
    // are waiting, and Close and the offer when there are none.
    SetShown(btnClaim, !listFreeBonusItem.empty() || owned);
    SetShown(btnClaimVip, !owned);
    SetShown(btnClose, listFreeBonusItem.empty() && !owned);
    // A button alone in the bottom row sits in its middle.
    const bool pair = !owned && (!listFreeBonusItem.empty() || owned);
    if (btnClaim) btnClaim->transform()->SetLocalPosition({pair ? -200.0f : 0.0f, -400, 0});
    if (btnClaimVip) btnClaimVip->transform()->SetLocalPosition({pair ? 200.0f : 0.0f, -400, 0});
}

// Free rewards are paid to anyone, the master column to owners. Close replaces Claim at once, but
// CheckEndPass ignores it until the payment has finished.
void PopupClaimBattlePass::ClaimAction() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) return;
    if (!listFreeBonusItem.empty()) StartPay(false);
    if (pass->State().buyVipPass == 1 && !listVipBonusItem.empty()) StartPay(true);
    SetShown(btnClaim, false);
    SetShown(btnClose, true);
}

// A column is paid once: a second start while it pays (the master pass bought meanwhile, a repeated
// tap) does nothing.
void PopupClaimBattlePass::StartPay(bool master) {
    bool& paying = master ? payingVip_ : payingFree_;
    // An empty list also covers a column that was paid earlier, since Pay clears its totals. The
    // pass is not checked here: callers must know that it is owned before they start the master
    // column.
    if (paying || (master ? listVipBonusItem : listFreeBonusItem).empty()) return;
    // The flag goes up before the coroutine starts, so a second call is refused however soon it
    // comes.
    paying = true;
    StartCoroutine(master ? ClaimVipPass() : ClaimFreePass());
}

engine::Routine PopupClaimBattlePass::ClaimFreePass() { return Pay(false); }

engine::Routine PopupClaimBattlePass::ClaimVipPass() { return Pay(true); }

// The order matters: claims are recorded, rewards granted and the save written before the first
// wait. The steps after that are animation, counters and events, so closing the panel midway costs
// the player nothing.
engine::Routine PopupClaimBattlePass::Pay(bool master) {
    SetInteractable(btnClaim, false);
    isReloadUI = true;
    // Both columns can pay at the same time, so a counter is needed: isClaimItem may fall only
    // when the last of them ends.
    ++runningClaims_;
    isClaimItem = true;
    // The record is claimed before the tokens fly, so the season's rewards are paid once whatever
    // happens to the panel afterwards.
    std::vector<BonusItems> sums = master ? listVipBonusItem : listFreeBonusItem;
    // Local copies are used because the loops below run across waits, during which the member
    // lists can change; the totals are cleared before the first item flies.
    const std::vector<BattlePassModel> tiers = master ? listVipBattlePassModel : listFreeBattlePassModel;
    BattlePassManager* pass = BattlePassManager::Get();
    std::vector<RewardUnit> rewards;
    for (const BonusItems& sum : sums) rewards.push_back(RewardUnit(sum.bonusItemTypes, sum.itemValue1));
    if (pass) {
        BattlePassSaveModel& state = pass->State();
        for (const BattlePassModel& tier : tiers)
            BattlePassManager::RecordClaim(master ? state.vipBonusClaimed : state.freeBonusClaimed, tier.id);
        // The bank inside the master column is paid with it.
        if (master) state.claimBonusBank = 1;
        BattlePassRewards::Grant(rewards, master ? "vip_pass_claim" : "free_pass_claim");
        // One save after the claim marks, the bank flag and the grant, so they are written
        // together.
        pass->SaveData();
    }
    (master ? listVipBonusItem : listFreeBonusItem).clear();
    auto& views = master ? vipItemClaim : freeItemClaim;
    for (size_t i = 0; i < sums.size(); ++i) {
        ClaimItemAnim(sums[i].bonusItemTypes, sums[i].itemValue1);
        // Index i fits both lists because ShowColumn put total i into view i.
        if (i < views.size() && views[i]) views[i]->ClaimBonusItem();
        co_await engine::WaitForSeconds(0.1f);
    }
    if (GameManager* game = GameManager::Get()) game->AutoFly();
    BattlePassRewards::UpdateScreenCounters();
    for (const BattlePassModel& tier : tiers) {
        const auto& items = master ? tier.listVipItem : tier.listFreeItem;
        if (items.empty()) continue;
        // Events are sent per tier with the tier's own amount, not the column total, so the bank
        // is not part of them.
        BattlePassRewards::SendMasterPassEvent(std::to_string(tier.id), items.front().itemValue1,
                                               BattlePassRewards::RewardName(items.front().bonusItemTypes),
                                               master ? "master" : "free");
    }
    // The column stays marked as paying for a few more frames: three for the master column, two
    // for the free one.
    for (int i = 0; i < (master ? 3 : 2); ++i) co_await engine::WaitForEndOfFrame();
    (master ? payingVip_ : payingFree_) = false;
    // With both columns running the counter goes 2, 1, 0, and the close control works again at 0.
    if (--runningClaims_ <= 0) {
        runningClaims_ = 0;
        isClaimItem = false;
    }
}

void PopupClaimBattlePass::ClaimItemAnim(RewardType rewardType, int numb) {
    BattlePassRewards::ClaimItemAnim(rewardType, numb, true, false);
}

void PopupClaimBattlePass::PurchaseMasterPass() {
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass || pass->State().buyVipPass == 1) return;
    UIFeedback::Click();
    // The store answers later, when the panel may be gone, so the callback holds a Ref and tests
    // it. Any result other than success leaves the panel as it was.
    engine::Ref<PopupClaimBattlePass> self(this);
    platform::PlatformServices::Purchases().Purchase(
        BattlePassManager::MASTER_PASS_PRODUCT,
        [self](const platform::PurchaseResult& result) {
            if (result.status == platform::PurchaseStatus::Success && self) self->BuyVipPassComplete();
        },
        pass->SeasonKey());
}

// With the season screen present, the purchase goes through it so that its markers and rows change
// too; otherwise the manager is told directly. Either way this comes before the master column is
// paid.
void PopupClaimBattlePass::BuyVipPassComplete() {
    if (PopupBattlePassController* popup = PopupBattlePassController::Instance.get())
        popup->VipPassActived();
    else if (BattlePassManager* pass = BattlePassManager::Get())
        pass->GrantMasterPass();
    // The master column unlocks; the free column keeps paying if it already does.
    for (auto& view : vipItemClaim)
        if (view && view->lockObj) view->lockObj->SetActive(false);
    StartPay(false);
    StartPay(true);
    // The offer stops reacting at once and disappears half a second later. The delayed call
    // captures a Ref to the button and tests it first.
    SetInteractable(btnClaimVip, false);
    SetShown(btnClose, true);
    engine::Ref<engine::GameObject> vip = btnClaimVip;
    engine::Tween::DelayedCall(this, 0.5f, [vip] {
        if (vip) vip->SetActive(false);
    }, true);
}

void PopupClaimBattlePass::CheckEndPass() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (isClaimItem || closing_) return;
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) return;
    // Set after the manager check, so a call that could do nothing does not block later ones. From
    // here on, repeated taps are ignored.
    closing_ = true;
    BattlePassSaveModel& state = pass->State();
    if (state.buyVipPass == 1) {
        // The amount is read before the flag is raised. Raising it does not take the bank from an
        // unpaid master column, whose total was worked out when the panel listed its items.
        const int bank = pass->BankAmount();
        state.claimBonusBank = 1;
        pass->SaveData();
        BattlePassRewards::SendMasterPassEvent("bonusbank", bank, "GOLDEN_SCREW", "bonusbank");
    }
    // In any status but 2 the new season starts straight away and the panel hides without paying
    // its columns. The season screen reloads half a second later if a payment was made here.
    if (state.status != 2) {
        pass->StartNewSeason();
        // The flag is copied so that the delayed call does not have to read it from this panel.
        const bool reload = isReloadUI;
        engine::Tween::DelayedCall(this, 0.5f, [reload] {
            if (PopupBattlePassController* popup = PopupBattlePassController::Instance.get(); popup && reload)
                popup->ReloadData();
        }, true);
        gameObject()->SetActive(false);
        return;
    }
    float d = 0;
    if (state.buyVipPass == 1) {
        // The items must be counted before StartPay, because Pay empties these lists.
        d = 0.3f * static_cast<float>(listFreeBonusItem.size() + listVipBonusItem.size());
        StartPay(false);
        StartPay(true);
    } else {
        d = 0.3f * static_cast<float>(listFreeBonusItem.size());
        StartPay(false);
    }
    // Two free and three master totals give 5 * 0.3 + 1.5 = 3 seconds. With nothing left to pay
    // the wait is 0.1.
    StartCoroutine(IEStartNewSeason(d > 0 ? d + 1.5f : 0.1f));
}

engine::Routine PopupClaimBattlePass::IEStartNewSeason(float delay) {
    // The wait lets the payments started by CheckEndPass mark their claims in the ended season
    // before it is replaced.
    co_await engine::WaitForSeconds(delay);
    if (BattlePassManager* pass = BattlePassManager::Get()) {
        // The ended season is settled: a start that finds it again resets it.
        BattlePassManager::SetClaimShown(true);
        pass->StartNewSeason();
    }
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    if (PopupBattlePassController* popup = PopupBattlePassController::Instance.get()) popup->ReloadData();
    engine::GameObject* go = gameObject();
    if (auto* group = go->GetComponent<engine::CanvasGroup>())
        engine::UITween::Fade(group, 0, 0.3f).OnComplete([go] { go->SetActive(false); });
    engine::Transform* t = go->transform();
    // The swell of 0.05 and the shrink of 0.25 seconds add up to the fade's 0.3, so the panel is
    // switched off as the shrink ends.
    engine::Tween::NewSequence(t).Append(engine::Tween::Scale(t, 1.05f, 0.05f)).Append(engine::Tween::Scale(t, 0.5f, 0.25f));
}

PopupClaimBattlePass* PopupClaimBattlePass::Build(engine::Transform* parent) {
    engine::CanvasGroup* group = nullptr;
    engine::Image* panel = BattlePassLook::Overlay(parent, "PopupClaimEndSeason", {920, 1100}, "battle_pass_end_title",
                                                   &group);
    // The component goes on the overlay layer, not the inner panel, so hiding its own object hides
    // the whole layer.
    engine::GameObject* layer = panel->transform()->parent()->gameObject();
    auto* claim = layer->AddComponent<PopupClaimBattlePass>();
    engine::Ref<PopupClaimBattlePass> self(claim);
    engine::Transform* p = panel->transform();
    GameUI::Label(p, "Body", "battle_pass_end_body", 36, {0, 330}, {800, 110}, UIStyle::TEXT_DARK, false);
    GameUI::Label(p, "FreeTitle", "battle_pass_free", 40, {0, 230}, {600, 60}, UIStyle::PRIMARY);
    engine::Transform* freeRow = BattlePassLook::Anchor(p, "FreeColumn", {0, 100})->transform();
    // One view per column is enough, since ShowColumn creates the others beside it. It must stay
    // first in the list.
    claim->freeItemClaim.push_back(BonusItemUI::Create(freeRow, "Item", {0, 0}, false));
    GameUI::Label(p, "VipTitle", "battle_pass_master", 40, {0, -40}, {600, 60}, BattlePassLook::MASTER);
    engine::Transform* vipRow = BattlePassLook::Anchor(p, "VipColumn", {0, -170})->transform();
    claim->vipItemClaim.push_back(BonusItemUI::Create(vipRow, "Item", {0, 0}, true));
    for (auto& view : claim->freeItemClaim) view->gameObject()->SetActive(false);
    for (auto& view : claim->vipItemClaim) view->gameObject()->SetActive(false);

    engine::Button* ok = GameUI::Button(p, "Claim", "battle_pass_claim", {-200, -400}, {360, 130}, UIStyle::PRIMARY);
    GameUI::OnClick(ok, self, &PopupClaimBattlePass::ClaimAction);
    claim->btnClaim = ok->gameObject();
    engine::Button* vip = GameUI::Button(p, "ClaimVip", "battle_pass_master_get", {200, -400}, {360, 130},
                                         BattlePassLook::MASTER, "crown");
    GameUI::OnClick(vip, self, &PopupClaimBattlePass::PurchaseMasterPass);
    claim->btnClaimVip = vip->gameObject();
    engine::Button* close = GameUI::Button(p, "Close", "battle_pass_continue", {0, -400}, {360, 130},
                                           UIStyle::SECONDARY);
    GameUI::OnClick(close, self, &PopupClaimBattlePass::CheckEndPass);
    claim->btnClose = close->gameObject();
    // Close and claim can share the bottom row: the close control moves aside when both show.
    close->transform()->SetLocalPosition({0, -540, 0});
    // The three buttons stay hidden until IEShowListItem knows the totals and can choose which to
    // show.
    ok->gameObject()->SetActive(false);
    vip->gameObject()->SetActive(false);
    close->gameObject()->SetActive(false);
    return claim;
}
