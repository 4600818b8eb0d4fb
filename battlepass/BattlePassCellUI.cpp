/*
 * Shows one battle pass tier with its free and master rewards, and handles claiming them.
 * SetBattlePassData stores the tier and calls ReloadUI, which derives the claim flags, reward
 * states and progress from the manager's record. A tap on either reward ends in Claim, which
 * checks both flag and record, saves the claim, and then grants the reward and refreshes the
 * counters and notifications. The flags are only as fresh as the last reload, so the record has
 * the final word.
 */
#include "battlepass/BattlePassCellUI.h"

#include <cstdio>

#include "battlepass/BattlePassLook.h"
#include "battlepass/BattlePassManager.h"
#include "battlepass/BattlePassRewards.h"
#include "battlepass/BonusItemUI.h"
#include "battlepass/PopupBattlePassController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace {

std::string TwoDigits(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

// The model has to be stored before ReloadUI, which reads the tier from the field. Pass isShow as
// true for a newly created cell, since Create leaves it fully transparent.
void BattlePassCellUI::SetBattlePassData(const ::BattlePassModel& model, bool isShow) {
    if (isShow) ShowAnimCell();
    battlePassModel = model;
    if (lblLevel) lblLevel->SetText(TwoDigits(model.id));
    ReloadUI();
}

void BattlePassCellUI::ShowAnimCell() {
    // Fades to full opacity in 0.4 seconds; a cell without a CanvasGroup just gets its scale
    // reset.
    if (auto* group = GetComponent<engine::CanvasGroup>()) engine::UITween::Fade(group, 1, 0.4f);
    transform()->SetLocalScale({1, 1, 1});
}

void BattlePassCellUI::ReloadUI() {
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) return;
    const BattlePassSaveModel& state = pass->Current();
    const int id = battlePassModel.id;
    canClaimFreeBonus = pass->CheckCanClaimFreePassID(id);
    canClaimVipBonus = pass->CheckCanClaimVipPassID(id);
    // Marks the current tier and the one before it: with passID 5, the rows with id 4 and 5.
    if (lineActive) lineActive->SetActive(id == state.passID - 1 || id == state.passID);
    // Stands in for an empty reward list. It is static, so the references below stay valid and no
    // reward has to be copied.
    static const BonusItems none;
    const BonusItems& free = battlePassModel.listFreeItem.empty() ? none : battlePassModel.listFreeItem.front();
    const BonusItems& vip = battlePassModel.listVipItem.empty() ? none : battlePassModel.listVipItem.front();
    // The last argument marks the reward as locked. It is false for the free reward, while the
    // master reward is locked as long as buyVipPass is 0.
    if (freeBonusItem) freeBonusItem->SetBonusItem(free, canClaimFreeBonus, pass->CheckHasClaimFreePassID(id), false);
    if (vipBonusItem)
        vipBonusItem->SetBonusItem(vip, canClaimVipBonus, pass->CheckHasClaimVipPassID(id), state.buyVipPass == 0);
    if (imgProgress) {
        // Tiers below passID are full, the current one shows its share and later ones are empty.
        // With passID 5, numbPoint 30 and requestValue 40, row 4 gets 1, row 5 gets 0.75 and row 6
        // gets 0. A current tier that requires nothing counts as full, which also avoids a
        // division by zero.
        float fill = 0;
        if (id < state.passID)
            fill = 1;
        else if (id == state.passID)
            fill = battlePassModel.requestValue <= 0
                       ? 1.0f
                       : static_cast<float>(state.numbPoint) / static_cast<float>(battlePassModel.requestValue);
        imgProgress->SetFillAmount(fill);
    }
    // Comes after SetBonusItem, so any tween on these two transforms is stopped whether it was old
    // or has just begun.
    for (BonusItemUI* item : {freeBonusItem.get(), vipBonusItem.get()})
        if (item) engine::Tween::Kill(item->transform());
}

void BattlePassCellUI::ClaimFreeBonusItem() { Claim(false); }

void BattlePassCellUI::ClaimVipBonusItem() { Claim(true); }

// Shared by both rewards; master selects the flag, the record's claim list, the reward list and
// the names used for reporting.
void BattlePassCellUI::Claim(bool master) {
    // A reference, so clearing it further down changes the cell's own field.
    bool& guard = master ? canClaimVipBonus : canClaimFreeBonus;
    if (!guard) return;
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) return;
    const int id = battlePassModel.id;
    // The flag dates from the last reload: the record may have been claimed since (the end-of-season
    // panel, another row of the same tier), so the record decides.
    if (!(master ? pass->CheckCanClaimVipPassID(id) : pass->CheckCanClaimFreePassID(id))) {
        // Brings the flags and the picture back in line with the record, and nothing is granted.
        ReloadUI();
        return;
    }
    UIFeedback::Click();
    UIFeedback::Vibrate();
    // From here a repeated tap returns at the first check.
    guard = false;
    BattlePassSaveModel& state = pass->State();
    // The claim is recorded and saved before the reward is granted, so the stored record already
    // lists this tier when the payout starts.
    BattlePassManager::RecordClaim(master ? state.vipBonusClaimed : state.freeBonusClaimed, id);
    pass->SaveData();
    BonusItemUI* item = master ? vipBonusItem.get() : freeBonusItem.get();
    if (item) {
        if (auto* group = item->GetComponent<engine::CanvasGroup>()) {
            // A fade still running on the item would keep changing its alpha, so it is stopped and
            // the item made fully visible before its claim effect.
            engine::Tween::Kill(group);
            group->alpha = 1;
        }
        item->ClaimBonusItem();
    }
    const auto& rewards = master ? battlePassModel.listVipItem : battlePassModel.listFreeItem;
    // Grants the first entry, the same one ReloadUI displays. A tier with an empty list is still
    // recorded as claimed, but gives no reward and sends no event; just the popup's notifications
    // are refreshed.
    if (!rewards.empty()) {
        const BonusItems& reward = rewards.front();
        BattlePassRewards::Grant({RewardUnit(reward.bonusItemTypes, reward.itemValue1)},
                                 master ? "vip_pass_claim" : "free_pass_claim");
        ClaimItemAnim(reward.bonusItemTypes, reward.itemValue1);
        // Called after Grant, so the counters can take in the new amount.
        BattlePassRewards::UpdateScreenCounters();
        if (PopupBattlePassController* popup = PopupBattlePassController::Instance.get()) popup->ReloadNotifi();
        BattlePassRewards::SendMasterPassEvent(std::to_string(id), reward.itemValue1,
                                               BattlePassRewards::RewardName(reward.bonusItemTypes),
                                               master ? "master" : "free");
    } else if (PopupBattlePassController* popup = PopupBattlePassController::Instance.get()) {
        popup->ReloadNotifi();
    }
}

void BattlePassCellUI::ClaimItemAnim(RewardType rewardType, int numb) {
    BattlePassRewards::ClaimItemAnim(rewardType, numb, true, true);
}

// Children are created from back to front: highlight line, track, badge, then the two rewards.
// Changing the order changes what covers what.
BattlePassCellUI* BattlePassCellUI::Create(engine::Transform* parent) {
    engine::RectTransform* rect = UIFactory::CreateRect(parent, "Cell", {0, 0}, {940, HEIGHT});
    auto* layout = rect->gameObject()->AddComponent<engine::LayoutElement>();
    layout->preferredHeight = HEIGHT;
    layout->preferredWidth = 940;
    auto* group = rect->gameObject()->AddComponent<engine::CanvasGroup>();
    // Starts invisible and appears through ShowAnimCell.
    group->alpha = 0;
    auto* cell = rect->gameObject()->AddComponent<BattlePassCellUI>();
    engine::Transform* t = rect->transform();

    engine::Image* line = UIFactory::CreateImage(t, "LineActive", {0, 0}, {930, HEIGHT - 14}, Color(1, 0.8f, 0.3f, 0.28f),
                                                 40);
    line->borderColor = Color(1, 0.7f, 0.2f, 0.7f);
    line->borderWidth = 4;
    line->raycastTarget = false;
    cell->lineActive = line->gameObject();
    line->gameObject()->SetActive(false);

    // Two units taller than the cell, so the track reaches slightly past the row towards its
    // neighbours.
    engine::Image* track = UIFactory::CreateImage(t, "Track", {0, 0}, {30, HEIGHT + 2}, BattlePassLook::TRACK, 0);
    track->raycastTarget = false;
    engine::Image* fill = UIFactory::CreateImage(track->transform(), "Fill", {0, 0}, {30, HEIGHT + 2},
                                                 UIStyle::PRIMARY, 0);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Vertical;
    // Filling from the top makes progress run downwards, in the same direction for each row.
    fill->fillOrigin = static_cast<int>(engine::Image::FillOrigin::Top);
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    cell->imgProgress = fill;

    engine::Image* badge = BattlePassLook::Disc(t, "Tier", "", {0, 0}, 104, BattlePassLook::NAVY);
    cell->lblLevel = GameUI::Number(badge->transform(), "Level", "00", 46, {0, 2}, {96, 60}, UIStyle::TEXT_LIGHT);

    cell->freeBonusItem = BonusItemUI::Create(t, "Free", {-290, 0}, false);
    cell->vipBonusItem = BonusItemUI::Create(t, "Master", {290, 0}, true);
    // The click handlers hold this reference instead of a plain pointer to the cell.
    engine::Ref<BattlePassCellUI> self(cell);
    GameUI::OnClick(cell->freeBonusItem->button.get(), self, &BattlePassCellUI::ClaimFreeBonusItem);
    GameUI::OnClick(cell->vipBonusItem->button.get(), self, &BattlePassCellUI::ClaimVipBonusItem);
    return cell;
}
