/*
 * Handles the booster buttons, the currency counters, the level popups and the marketing tools of
 * the game screen. A booster button first picks a price tier through one of the Require methods,
 * then OfferBooster sets up the shared popup and opens it with the count-down paused and play
 * blocked. Counters are written at once from the save by SetupTicketStatusStep, or rolled to their
 * new value by RollCounter after a reward. Wins block input for two seconds before the next scene
 * or popup. The cheat methods check for a marketing build themselves, so calling them elsewhere
 * does nothing.
 */
#include "screens/game/FormGame.h"

#include <string>

#include "board/AdsHole.h"
#include "board/WarningNoMoveControl.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/UndoManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/game/FormGameShared.h"
#include "foundation/UIManager.h"
#include "screens/common/UIFeedback.h"
#include "services/BackendManager.h"
#include "screens/game/PopupBooster.h"
#include "screens/game/PopupChestPrize.h"
#include "screens/game/PopupHint.h"
#include "screens/game/PopupLevelChest.h"
#include "screens/game/PopupLose.h"
#include "screens/game/PopupRating.h"
#include "screens/game/PopupWin.h"

using namespace formgame;

namespace {

constexpr int SCENE_GAME = 2;

// A booster button goes with its slot (name and price).
void HideBooster(engine::Button* button) {
    if (!button) return;
    // The parent counts as a slot only if it carries the button's name plus "Slot": "Undo" inside
    // "UndoSlot" hides the whole slot. Under any other parent only the button goes, so a row
    // shared with other buttons stays visible.
    engine::Transform* slot = button->transform()->parent();
    (slot && slot->gameObject()->name == button->gameObject()->name + "Slot" ? slot->gameObject() : button->gameObject())
        ->SetActive(false);
}

void SetInteractable(engine::Button* button, bool value) {
    if (button) button->interactable = value;
}

}  // namespace

// ---- Boosters ----

void FormGame::Replay() {
    UIFeedback::Click();
    // The tier has to be set before the offer, because OfferBooster opens the popup within the
    // same call.
    RequireOnce();
    OfferBooster(0, true);
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("replay");
}

void FormGame::Hint() {
    UIFeedback::Click();
    PauseGame();
    isBlockPlay = true;
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("hint_ingame");
    // A hint already opened for this level is shown again without a new offer. The level jumps
    // below clear the flag when the level number changes.
    if (DataManager::Data* save = Save(); save && save->isOpenHint) {
        OpenPopupHint();
        UIManager::UnblockInput();
        return;
    }
    if (popupBooster) popupBooster->isLoseHint = false;
    RequireOnce();
    OfferBooster(1, true);
}

void FormGame::Screw() {
    // The third tier is tested first and wins if both flags are set. SetupBoosterPrices tests in
    // the same order, so the badge shows the price that is offered here.
    if (isScrewThrice) RequireThrice();
    else if (isScrewTwice) RequireTwice();
    else RequireOnce();
    OfferBooster(2, false);
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("screw_ingame");
}

void FormGame::Undo() {
    // There is no third tier for this booster, so its price is 1 or 2, as on its badge.
    if (isUndoTwice) RequireTwice();
    else RequireOnce();
    OfferBooster(5, true);
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("undo ingame");
}

void FormGame::HammerBoosterAction() {
    if (isHammerTwice) RequireTwice();
    else RequireOnce();
    OfferBooster(6, true);
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("Hammer booster Click");
}

// The three Require methods each write all three fields, so that no flag of an earlier offer is
// left behind: both flags are off at 1, only isTwice is on at 2 and only isThrice at 3.
void FormGame::RequireOnce() {
    ticketNeed = 1;
    isTwice = false;
    isThrice = false;
}

void FormGame::RequireTwice() {
    ticketNeed = 2;
    isTwice = true;
    isThrice = false;
}

void FormGame::RequireThrice() {
    ticketNeed = 3;
    isTwice = false;
    isThrice = true;
}

// In this file boosters 0, 1, 5 and 6 are offered for silver tickets, and 2 and 3 for tickets. The
// kind is set before SetUp and replaces whatever a counter button chose earlier.
void FormGame::OfferBooster(int boosterId, bool silverTicket) {
    if (popupBooster) {
        popupBooster->isSilverTicket = silverTicket;
        popupBooster->SetUp(boosterId);
    }
    OpenPopupBooster();
}

void FormGame::OpenPopupBooster() {
    PauseGame();
    isBlockPlay = true;
    UIFeedback::Click();
    if (popupBooster) {
        popupBooster->gameObject()->SetActive(false);  // a fresh show even when it is already open
        Show(popupBooster);
    }
}

void FormGame::OpenPopupHint() {
    Show(popupHint);
    // Ends the pause made in Hint, so the count-down runs on while the hint is shown. The step can
    // therefore be lost under this popup, and both lose openers hide it first.
    ResumeGame();
    UIFeedback::PopupClick();
}

void FormGame::EnableButtons() {
    SetInteractable(hintBtn, true);
    SetInteractable(replayBtn, true);
    SetInteractable(screwBtn, true);
    SetInteractable(hammerBtn, true);
    // The other buttons come back unconditionally, while undo depends on what the undo manager
    // allows at this moment.
    SetInteractable(undoBtn, UndoManager::Ins()->CheckCanUndo());
}

void FormGame::DisableButtons() {
    for (auto* b : {hintBtn.get(), replayBtn.get(), screwBtn.get(), undoBtn.get(), hammerBtn.get()})
        SetInteractable(b, false);
}

void FormGame::HideUnusableBoosters() {
    // needs Level::UserBoosterHammer: until the board has the hammer, its button is not shown.
    if (!PopupBooster::CanApply(6)) HideBooster(hammerBtn);
}

void FormGame::RemoveScrew() {
    EnableButtons();
    ResumeGame();
    if (WarningNoMoveControl* warning = WarningNoMoveControl::Peek()) warning->ResetCheckHole();
}

// ---- Counters ----

void FormGame::SetupTicketStatus() { SetupTicketStatusStep(); }

void FormGame::SetupTicketStatusStep() {
    // Comes before the save check because the prices depend only on the tier flags and can be
    // shown without a save.
    SetupBoosterPrices();
    DataManager::Data* save = Save();
    if (!save) return;
    if (ticketText) ticketText->SetText(std::to_string(save->ticket));
    if (popupBoosterTicket) popupBoosterTicket->SetText(std::to_string(save->ticket));
    if (silverTicketText) silverTicketText->SetText(std::to_string(save->silverTicket));
    if (goldenScrewText) goldenScrewText->SetText(std::to_string(save->goldenScrew));
}

void FormGame::SetupBoosterPrices() {
    auto badge = [](engine::Button* button, int price) {
        if (!button) return;
        // A button without this child, or whose child has no text component, is left alone.
        engine::Transform* value = button->transform()->Find("Price/Value");
        auto* text = value ? value->gameObject()->GetComponent<engine::Text>() : nullptr;
        if (text) text->SetText(std::to_string(price));
    };
    // Replay and hint are offered through RequireOnce only, so their price is fixed at 1.
    badge(replayBtn, 1);
    badge(hintBtn, 1);
    badge(screwBtn, isScrewThrice ? 3 : isScrewTwice ? 2 : 1);
    badge(undoBtn, isUndoTwice ? 2 : 1);
    badge(hammerBtn, isHammerTwice ? 2 : 1);
}

void FormGame::RollCounter(engine::Ref<engine::Text> text, int target) {
    if (!text) return;
    // Read now and not after the delay, so the roll starts from the number shown when the reward
    // was given. With 3 on screen and 5 in the save, it stays at 3 for 1.25 seconds and then runs
    // to 5 in half a second.
    int from = GameUI::ShownNumber(text.get());
    engine::Tween::DelayedCall(text.get(), 1.25f, [text, from, target] {
        // The text is tested again here and at each step of the roll, since it may be gone by the
        // time they run.
        if (!text) return;
        engine::Tween::Value<int>(text.get(), from, target, 0.5f, [text](int v) {
            if (text) text->SetText(std::to_string(v));
        }).SetUpdate(true);
    });
}

void FormGame::UpdateTicketTextRun() {
    DataManager::Data* save = Save();
    RollCounter(ticketText, save ? save->ticket : 0);
}
void FormGame::UpdateSilverTicketTextRun() {
    DataManager::Data* save = Save();
    RollCounter(silverTicketText, save ? save->silverTicket : 0);
}
void FormGame::RefreshCounters(int kind) {
    // Kind 0 is tickets, 1 silver tickets and 2 golden screws. Another kind changes no counter
    // here but is still passed to the shop.
    if (kind == 0) UpdateTicketTextRun();
    if (kind == 1) UpdateSilverTicketTextRun();
    if (kind == 2) UpdateGoldenScrewTextRun();
    if (popupShopTicket) popupShopTicket->RefreshCounter(kind);
}

void FormGame::UpdateGoldenScrewTextRun() {
    DataManager::Data* save = Save();
    RollCounter(goldenScrewText, save ? save->goldenScrew : 0);
}

void FormGame::OpenTicketBtn() {
    // The booster popup keeps this choice until the next offer sets its own kind.
    if (popupBooster) popupBooster->isSilverTicket = false;
    OpenPopupShopTicket();
}

void FormGame::OpenSilverTicketBtn() {
    if (popupBooster) popupBooster->isSilverTicket = true;
    OpenPopupShopTicket();
}

void FormGame::OpenGoldenScrewBtn() {
    // Set while the shop is still to be activated, so the value is in place when the shop comes
    // up.
    if (popupShopTicket) popupShopTicket->isGoldenScrew = true;
    OpenPopupShopTicket();
}

void FormGame::OpenPopupShopTicket() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    // Leaves before the pause and the block below; otherwise a scene without a shop would stand
    // still with no popup to close.
    if (!popupShopTicket) {
        engine::Log::Warning("Game screen: no currency shop in this scene");
        return;
    }
    PauseGame();
    isBlockPlay = true;
    engine::GameObject* shop = popupShopTicket->gameObject();
    shop->SetActive(true);
    // As the last sibling it is drawn over popups that are already open, such as the booster
    // popup.
    shop->transform()->SetAsLastSibling();
}

// ---- Level popups ----

void FormGame::OpenPopupLose() {
    Show(popupHint ? popupHint->gameObject() : nullptr, false);
    isBlockPlay = true;
    if (popupLose) {
        // The loss is begun before the popup is shown, as in the bomb case below.
        popupLose->BeginLoss();
        Show(popupLose);
    }
    UIFeedback::PopupClick();
    if (WarningNoMoveControl* warning = WarningNoMoveControl::Peek()) warning->ResetCheckHole();
}

void FormGame::OpenPopupLoseByBomb(engine::GameObject* bomb) {
    Show(popupHint ? popupHint->gameObject() : nullptr, false);
    isBlockPlay = true;
    // A bomb can go off with time left, so the count-down is stopped here and ReviveBomb lets the
    // same one go on.
    PauseGame();
    if (popupLoseByBomb) {
        popupLoseByBomb->BeginLoss();
        Show(popupLoseByBomb);
        // Called once the popup is active, while BeginLoss comes before it is shown; keep the two
        // in this order.
        popupLoseByBomb->ShowLoseBomb(bomb);
    }
    UIFeedback::PopupClick();
}

void FormGame::OpenPopupWinEasy() {
    if (DataManager::Data* save = Save()) {
        save->easyRetry = timeRevive + timeFullPlay - 1;
        // The same sum as GetTimePlay: with a limit of 60, one count-down, no revive and 20
        // seconds left, it stores 40. It must be saved before the scene changes, because the
        // counters belong to this screen.
        save->easyDuration = static_cast<int>(REVIVE_SECONDS) * timeRevive + timeFullPlay * timePerLevel - currentDuration;
    }
    Show(winGO, true);
    isBlockPlay = true;
    // Blocks input for the two seconds of the win effect, so that no button is pressed before the
    // scene changes.
    UIManager::BlockInput();
    engine::Tween::DelayedCall(this, 2.0f, [] { UIManager::GoToScene(SCENE_GAME); });
}

void FormGame::OpenPopupWin() {
    Show(winGO, true);
    isBlockPlay = true;
    UIManager::BlockInput();
    engine::Tween::DelayedCall(this, 2.0f, [this] {
        GameConfig* config = Config();
        engine::DateTime now = engine::Clock::Device().Now();
        // An ad needs all three: an index of at least 4, which is the fifth level, more than
        // cappingInterAfterAds seconds since the stored time, and skipping of ads switched off.
        bool due = config && LevelIndex() > 3 &&
                   now.SecondsSince(config->lastInterCappingAfterAds) > config->cappingInterAfterAds &&
                   !config->canSkipAds;
        // The ad may end after this screen is gone. The reference lets showWin test for that,
        // where the plain pointer could not.
        engine::Ref<FormGame> self(this);
        // Both ways, with an ad and without, end here, because this call releases the input
        // blocked above. It does so even when the screen no longer exists.
        auto showWin = [self] {
            UIManager::UnblockInput();
            if (self) Show(self->popupWin);
        };
        if (!due) {
            showWin();
            return;
        }
        // The win popup waits for the ad's callback instead of opening beneath the ad.
        formgame::ShowInterstitial("inter_win", [showWin] {
            if (GameConfig* config = Config()) config->lastInterCapping = engine::Clock::Device().Now();
            showWin();
        });
    });
}

void FormGame::OpenPopupLevelChest() {
    for (auto& effect : allWinEffects) Show(effect.get(), false);
    Show(popupLevelChest);
}

void FormGame::OpenPopupChestPrize() { Show(popupChestPrize); }

void FormGame::OpenPopupRating() {
    PauseGame();
    isBlockPlay = true;
    Show(popupRating);
}

void FormGame::OpenPopupSkipAds() {
    PauseGame();
    isBlockPlay = true;
    Show(popupSkipAds);
}

void FormGame::OpenPopupRemoveAds() { Show(popupRemoveAds.get(), true); }

void FormGame::CheckPopupSkipAdsReplay() {
    // Done whether or not the popup is due: the hint button goes in both steps, the replay button
    // in step 1 only.
    HideBooster(hintBtn);
    if (!IsStep2()) HideBooster(replayBtn);
    GameConfig* config = Config();
    if (config && config->isReplaySkipAds) {
        // Cleared before the popup opens, so that it comes up once for each time the flag is set.
        config->isReplaySkipAds = false;
        OpenPopupSkipAds();
    }
}

void FormGame::CheckOpenSkipAdsAfterReward() {
    GameConfig* config = Config();
    DataManager::Data* save = Save();
    if (config && save && config->AllowSkipAdsRewardCount()) {
        ++save->rewardSkipAdsCount;
        // With a target of 3, the first two rewards only raise the count and go on to the hammer
        // check. The third starts the count over, resets the skip-ads state and can open the
        // offer.
        if (save->rewardSkipAdsCount >= save->rewardSkipAdsCountTarget) {
            save->isFirstSkipAds = false;
            save->isSkipAdsAlreadyShow = false;
            save->didBuySkipAds = false;
            save->isSkipAdsAlreadyCheckAfterRemainTime = false;
            save->rewardSkipAdsCount = 0;
            // With isReplaySkipAds set, the popup is left to CheckPopupSkipAdsReplay, which opens
            // it when a step starts.
            if (!config->isReplaySkipAds) OpenPopupSkipAds();
            return;
        }
        config->isReplaySkipAds = false;
    }
    if (isHammerBooster) {
        // Cleared before the hammer is used, so that another call does not use it a second time.
        isHammerBooster = false;
        if (popupBooster) popupBooster->UseHammer();
    }
}

void FormGame::CheckRemainSkipAdsTime() {
    GameConfig* config = Config();
    if (!config) return;
    config->CheckRemainSkipAdsTime();
    GameManager* game = GameManager::Get();
    engine::DateTime now = game ? game->GetTimeLocal() : engine::Clock::Device().Now();
    // Zero or negative once the ad-free time is over. SkipAdsBadge is started all the same,
    // because its last line is what hides the badge.
    int remaining = static_cast<int>(config->endSkipAdsTime.SecondsSince(now));
    if (remaining > 0 && Level::Instance)
        for (auto& badge : Level::Instance->allAdsHoles)
            if (badge) badge->CheckAdsBtn();
    // The badge routine is restarted, never doubled.
    if (skipAdsRoutine) StopCoroutine(skipAdsRoutine);
    skipAdsRoutine = StartCoroutine(SkipAdsBadge(remaining));
    config->CheckCappingAfterRemainTime();
}

engine::Routine FormGame::SkipAdsBadge(int remaining) {
    if (!skipAdsHolder) co_return;
    skipAdsHolder->SetActive(true);
    // The description makes room for the badge; Start applies the same rule when the badge is
    // already up.
    if (remaining > 0) Show(descGO, false);
    // Shows one value per second: 90 begins at "01:30", the last one shown is "00:01", and then
    // the badge goes.
    while (remaining > 0) {
        if (skipAdsTimeCount) skipAdsTimeCount->SetText(ConvertTimeToString(remaining));
        --remaining;
        co_await engine::WaitForSeconds(1);
    }
    // Tested again because the holder may have been removed during the waits.
    if (skipAdsHolder) skipAdsHolder->SetActive(false);
}

void FormGame::OpenExtraHoleOffer(bool directAd) {
    RequireOnce();
    if (!popupBooster) return;
    popupBooster->isSilverTicket = false;
    popupBooster->SetUp(3);
    // The direct way starts the ad without showing the popup, so it has to do the pause and the
    // block that OpenPopupBooster does otherwise.
    if (directAd) {
        PauseGame();
        isBlockPlay = true;
        popupBooster->WatchBooster();
        return;
    }
    OpenPopupBooster();
}

// ---- Marketing-build tools ----

namespace {
bool Marketing() {
    GameConfig* config = Config();
    return config && config->isMkt;
}
}  // namespace

void FormGame::TogglePopupCheat() {
    if (!Marketing()) return;
    isOpenCheat = !isOpenCheat;
    Show(popupCheat.get(), isOpenCheat);
}

void FormGame::ToggleHideUI() {
    if (!Marketing()) return;
    // Switches between 1 and 0, and the number itself serves as the opacity of each group.
    isHideUI = (isHideUI + 1) % 2;
    for (auto& group : allCgs)
        if (group) group->alpha = static_cast<float>(isHideUI);
}

void FormGame::CheatWin() {
    if (!Marketing()) return;
    if (LevelManager* level = LevelManager::Get()) level->Victory();
}

int FormGame::PickIndexLevel(int L, int levelCount, int currentIndex) {
    // A level that has a board of its own gets that board, and the rules below are for levels past
    // the end of the catalogue.
    if (L < levelCount) return L;
    int index = 0;
    GameConfig* config = Config();
    if (config && config->extraLevelPairsDictionary.count(L)) {
        index = config->extraLevelPairsDictionary.at(L);
    } else {
        // Replay boards come from [5, levelCount - 5); with too few boards for that, from all of them.
        int lo = 5, hi = levelCount - 5;
        // With 40 boards the draw is from 5 up to 34. With 10 both ends are 5, which leaves
        // nothing to draw, so the range becomes 0 to 9.
        if (hi <= lo) {
            lo = 0;
            hi = levelCount;
        }
        index = hi > lo ? engine::Random::Range(lo, hi) : 0;
    }
    // Moves one on, so the board just played does not come up again at once.
    if (index == currentIndex) ++index;
    // Brings the step above, or a configured pair past the end, back into range: with 20 boards an
    // index of 20 becomes 0 and 25 becomes 5. With a single board the result is 0, even if it was
    // just played.
    if (levelCount > 0 && index >= levelCount) index = levelCount > 1 ? index % levelCount : 0;
    return index;
}

void FormGame::CheatNextLevel() {
    if (!Marketing()) return;
    DataManager::Data* save = Save();
    if (!save) return;
    LevelManager* level = LevelManager::Get();
    int count = level ? level->levelCount : 0;
    // A level takes two presses: the first sets isNextLevel, the second clears it and raises the
    // number. From level 7 with the flag off, the presses give 7 on, 8 off and 8 on.
    if (save->isNextLevel) {
        ++save->level;
        // Left set, it would make Hint show the new level's hint without an offer.
        save->isOpenHint = false;
        save->indexLevel = PickIndexLevel(save->level, count, save->indexLevel);
        save->isNextLevel = false;
    } else {
        save->isNextLevel = true;
    }
    UIManager::GoToScene(SCENE_GAME);
}

void FormGame::CheatPrevLevel() {
    if (!Marketing()) return;
    DataManager::Data* save = Save();
    if (!save) return;
    LevelManager* level = LevelManager::Get();
    int count = level ? level->levelCount : 0;
    // The steps of CheatNextLevel in reverse: from level 7 with the flag on, the presses give 7
    // off, 6 on and 6 off. At level 0 with the flag off nothing changes and the scene is only
    // loaded again.
    if (save->isNextLevel) {
        save->isNextLevel = false;
    } else if (save->level > 0) {
        --save->level;
        save->isOpenHint = false;
        save->indexLevel = PickIndexLevel(save->level, count, save->indexLevel);
        save->isNextLevel = true;
    }
    UIManager::GoToScene(SCENE_GAME);
}
