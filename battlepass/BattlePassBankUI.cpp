/*
 * Shows the bonus bank of the current battle pass season and pays it out on a tap. A reload reads
 * the manager's record, fills the texts and bar, and stores the amount and a canClaim flag; the
 * tap handler uses these two but checks the live record again before it pays. Create builds the
 * cell with its glow and stamp hidden, so it shows no claim state until ReloadData has run.
 */
#include "battlepass/BattlePassBankUI.h"

#include <cstdio>

#include "battlepass/BattlePassLook.h"
#include "battlepass/BattlePassManager.h"
#include "battlepass/BattlePassRewards.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/common/TextAlert.h"
#include "screens/common/UIFeedback.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace {

// Patterns with one number simply ignore b. Numbers are padded to two digits, so 7 becomes "07",
// and longer text is cut to the buffer by snprintf.
std::string Format(const char* pattern, int a, int b = 0) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void BattlePassBankUI::ReloadData() { StartCoroutine(IELoadData()); }

engine::Routine BattlePassBankUI::IELoadData() {
    // The cell keeps its former content for five frames. The manager is fetched after the wait, so
    // the values are those of that moment.
    for (int i = 0; i < 5; ++i) co_await engine::WaitForEndOfFrame();
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) co_return;
    const BattlePassSaveModel& state = pass->Current();
    const BattlePassBankModel& bank = pass->Season().battlePassBankModel;
    // Kept in a field because ClaimBonusBank later grants this number.
    numbGold = pass->BankAmount();
    if (lblGold) lblGold->SetText(Format("+%02d", numbGold));
    // A bank without room shows empty.
    if (imgProgress)
        imgProgress->SetFillAmount(bank.maxValue > 0 ? static_cast<float>(numbGold) / static_cast<float>(bank.maxValue)
                                                     : 0.0f);
    if (lblProgress) lblProgress->SetText(Format("%02d/%02d", state.seasonPoint, bank.requestVaue * bank.maxValue));
    // An already paid bank shows the stamp and ends here, so the claim rules below are not applied
    // to it.
    if (state.claimBonusBank == 1) {
        Show(hasClaimOBj, true);
        Show(canClaimOBj, false);
        canClaim = false;
        co_return;
    }
    // With status 1 any amount above zero can be claimed. Otherwise the bank must also be full or
    // the last tier reached. For example, with requestVaue 10 and maxValue 50 it takes 500 season
    // points, or a passID of at least TierCount. The product is computed in long long so that
    // large values do not overflow.
    if (state.status == 1)
        canClaim = numbGold > 0;
    else
        canClaim = numbGold > 0 && (static_cast<long long>(state.seasonPoint) >=
                                        static_cast<long long>(bank.requestVaue) * bank.maxValue ||
                                    state.passID >= pass->TierCount());
    Show(canClaimOBj, canClaim);
}

void BattlePassBankUI::ClaimBonusBank() {
    UIFeedback::Click();
    if (!canClaim) return;
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) return;
    BattlePassSaveModel& state = pass->State();
    // Without the master pass the tap only raises an alert. canClaim stays true, so the same cell
    // can be claimed after the pass is bought, without another reload.
    if (state.buyVipPass == 0) {
        if (TextAlert* alert = TextAlert::Ins()) alert->PushAlert("battle_pass_bank_locked");
        return;
    }
    // Paid once a season, whatever the cell last showed (the end-of-season panel may have paid it).
    if (state.claimBonusBank == 1) {
        canClaim = false;
        Show(canClaimOBj, false);
        return;
    }
    // Cleared before the payout, so a second tap stops at the check above.
    canClaim = false;
    BattlePassRewards::Grant({RewardUnit(RewardType::GOLDEN_SCREW, numbGold)}, "bonus_bank_pass_claim");
    ClaimItemAnim(RewardType::GOLDEN_SCREW, numbGold);
    state.claimBonusBank = 1;
    // Must follow the claimBonusBank change, so that the saved record contains it.
    pass->SaveData();
    if (hasClaimOBj) {
        engine::Transform* stamp = hasClaimOBj->transform();
        // Ends a tween still running on the stamp, which would otherwise compete for its scale.
        // The stamp then starts at zero and pops to 1.05, back to 0.95 and settles at 1, in 0.325
        // seconds.
        engine::Tween::Kill(stamp);
        stamp->SetLocalScale({0, 0, 1});
        hasClaimOBj->SetActive(true);
        engine::Tween::NewSequence(stamp)
            .Append(engine::Tween::Scale(stamp, 1.05f, 0.2f))
            .Append(engine::Tween::Scale(stamp, 0.95f, 0.075f))
            .Append(engine::Tween::Scale(stamp, 1.0f, 0.05f));
    }
    Show(canClaimOBj, false);
    BattlePassRewards::SendMasterPassEvent("bonusbank", numbGold, "GOLDEN_SCREW", "bonusbank");
}

void BattlePassBankUI::ClaimItemAnim(RewardType rewardType, int numb) {
    BattlePassRewards::ClaimItemAnim(rewardType, numb, false, true);
}

BattlePassBankUI* BattlePassBankUI::Create(engine::Transform* parent) {
    // The root only reserves 940 by 300 in the list. The visible card is smaller, 900 by 270,
    // which leaves a margin between rows, and the button sits on the card.
    engine::RectTransform* rect = UIFactory::CreateRect(parent, "BonusBank", {0, 0}, {940, HEIGHT});
    auto* layout = rect->gameObject()->AddComponent<engine::LayoutElement>();
    layout->preferredHeight = HEIGHT;
    layout->preferredWidth = 940;
    engine::Image* card = UIFactory::CreateImage(rect->transform(), "Card", {0, 0}, {900, HEIGHT - 30},
                                                 Color(0.2f, 0.2f, 0.36f, 1), 44);
    card->bottomTint = Color(0.7f, 0.7f, 0.85f, 1);
    card->borderColor = BattlePassLook::MASTER;
    card->borderWidth = 6;
    card->shadowColor = UIStyle::PANEL_SHADOW;
    auto* bank = rect->gameObject()->AddComponent<BattlePassBankUI>();
    engine::Transform* c = card->transform();
    auto* button = card->gameObject()->AddComponent<engine::Button>();
    GameUI::OnClick(button, engine::Ref<BattlePassBankUI>(bank), &BattlePassBankUI::ClaimBonusBank);

    engine::Image* glow = UIFactory::CreateImage(c, "CanClaim", {0, 0}, {916, HEIGHT - 14}, Color(0.42f, 0.9f, 0.32f, 0.22f),
                                                 50);
    glow->borderColor = UIStyle::PRIMARY;
    glow->borderWidth = 8;
    // The glow covers the whole card, so it is kept out of hit testing and leaves taps to the
    // card's button.
    glow->raycastTarget = false;
    bank->canClaimOBj = glow->gameObject();
    glow->gameObject()->SetActive(false);

    engine::Image* chest = BattlePassLook::Disc(c, "Chest", "gear", {-330, 0}, 170, UIStyle::Darker(BattlePassLook::MASTER));
    chest->raycastTarget = false;
    GameUI::Label(c, "Title", "battle_pass_bank", 48, {80, 80}, {560, 64}, UIStyle::TEXT_LIGHT);
    // A child of the chest, so the amount moves with it; its position is relative to the chest's
    // centre.
    bank->lblGold = GameUI::Number(chest->transform(), "Gold", "+00", 42, {0, -70}, {170, 50}, GameUI::GOLD_COLOR);
    bank->imgProgress = BattlePassLook::Bar(c, "Bar", {80, 0}, {560, 56}, GameUI::GOLD_COLOR);
    bank->lblProgress = GameUI::Number(c, "Progress", "00/00", 34, {80, 0}, {540, 48}, UIStyle::TEXT_LIGHT);
    GameUI::Label(c, "Hint", "battle_pass_bank_hint", 30, {80, -76}, {600, 50}, Color(1, 1, 1, 0.8f), false);

    engine::Image* stamp = BattlePassLook::Disc(c, "Claimed", "check", {360, 40}, 110, UIStyle::PRIMARY);
    bank->hasClaimOBj = stamp->gameObject();
    // Hidden until a reload finds the bank claimed or a claim plays the stamp animation.
    stamp->gameObject()->SetActive(false);
    return bank;
}
