/*
 * Charges for a booster in one of six ways (tickets, silver tickets, a share, the skip-ads pass, a
 * rewarded ad, a banked ad) and then runs it. Each way asks CheckCanUse before anything is taken,
 * blocks input, and reaches the effect directly or through ApplyPaid, ApplyShared or ApplyRewarded
 * once the payment is settled. currentBoosterId picks both the row of the report tables and the
 * case of the effect switches, so the ids 0 to 7 must mean the same in all of them. The effects
 * report the use, raise flags on the game form, act on the board, and end by closing the popup or
 * going to the game scene.
 */
#include "screens/game/PopupBooster.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "board/GamePlay.h"
#include "board/Level.h"
#include "board/UndoManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/OleDate.h"
#include "foundation/UIManager.h"
#include "foundation/VibrationManager.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/TextAlert.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"
#include "screens/game/FormGameShared.h"
#include "screens/game/GameLeastPopup.h"
#include "screens/game/PopupHint.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"

using formgame::IsStep2;
using formgame::Save;

namespace {

constexpr int SCENE_GAME = 2;

// The index counts from 0 and reports count from 1: index 11 is sent as "12".
std::string LevelNumber() { return std::to_string(formgame::LevelIndex() + 1); }

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for bytes outside ASCII.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void Press(const std::string& label) {
    if (BackendManager* backend = BackendManager::Get()) backend->button_press(label);
}

// An OLE date is a double counting days, with the time of day as its fraction, so half a day is
// 0.5. It is the form in which the save keeps adsStartTimeCount.
double OleNow() { return OleDate::FromDateTime(engine::Clock::Device().Now()); }

// What a booster sends when paid with tickets or silver tickets: its press label, the place of the spend
// event, and whether the event follows the price tier (ticket_spend_x2, _x3) or is always the plain one.
struct PaidEntry {
    // Blank for booster 7, whose press label and place ApplyPaid builds from the bomb type.
    const char* press;
    const char* place;
    bool byTier;
};
// The row number is the booster id, so rows cannot be reordered on their own. The flag decides the
// event: the hint at a price of 3 is still reported as a plain spend, the unscrew at 3 as "_x3".
constexpr PaidEntry PAID[PopupBooster::BOOSTER_COUNT] = {{"replay_ticket", "replay", false},
                                                         {"hint_ticket", "hint_ingame", false},
                                                         {"screw_ticket", "screw_ingame", true},
                                                         {"ingame_hole_ticket", "ingame_hole", false},
                                                         {"revive_time_lose", "revive_time_lose", true},
                                                         {"undo", "undo", true},
                                                         {"hammer", "hammer", true},
                                                         {"", "", true}};

// What a booster sends when paid with a share: the place of the share event and its press label.
struct ShareEntry {
    const char* place;
    // Also sent by UseSkipAds, so a change here alters the reports of both ways of paying.
    const char* press;
};
constexpr ShareEntry SHARED[PopupBooster::BOOSTER_COUNT] = {{"replay", "replay_share"},
                                                            {"hint_ingame", "hint_ingame_share"},
                                                            {"screw_ingame", "screw_ingame_share"},
                                                            {"ingame_hole", "ingame_hole_share"},
                                                            {"revive", "revive_share"},
                                                            {"undo", "undo_share"},
                                                            {"hammer", "hammer_share"},
                                                            {"", "revive_bomb_share"}};

// The rewarded-ad placement and press label of each booster (the bomb revive's are built from its type).
struct AdEntry {
    const char* placement;
    const char* press;
};
// Rows go by booster id as in PAID. The placement and the press label differ for most boosters, so
// one cannot stand in for the other.
constexpr AdEntry ADS[PopupBooster::BOOSTER_COUNT] = {{"replay_ingame", "replay_ads"},
                                                      {"hint_ingame", "hint_ingame_ads"},
                                                      {"screw_ingame", "screw_ingame_ads"},
                                                      {"ingame_hole", "ingame_hole_ads"},
                                                      {"revive_time_lose", "revive_ads"},
                                                      {"undo", "undo"},
                                                      {"hammer", "hammer"},
                                                      {"", ""}};

// The ticket-spend event of a tier: 1 plain, 2 "_x2", any other "_x3".
void SendSpend(BackendManager* backend, bool silver, int tier, const std::string& place) {
    if (!backend) return;
    const std::string level = LevelNumber();
    const bool step2 = IsStep2();
    if (silver) {
        if (tier == 1)
            backend->silver_ticket_spend(place, level, step2);
        else if (tier == 2)
            backend->silver_ticket_spend_x2(place, level, step2);
        else
            backend->silver_ticket_spend_x3(place, level, step2);
    } else {
        if (tier == 1)
            backend->ticket_spend(place, level, step2);
        else if (tier == 2)
            backend->ticket_spend_x2(place, level, step2);
        else
            backend->ticket_spend_x3(place, level, step2);
    }
}

}  // namespace

// ---- Payments ----

bool PopupBooster::CheckCanUse() {
    // Boosters 0, 1, 2 and 4 have no condition of their own and stay usable. The others need
    // something to act on, and are asked before payment so that a refusal costs the player
    // nothing.
    bool usable = true;
    switch (currentBoosterId) {
        case 3: {
            GamePlay* play = GamePlay::Peek();
            usable = play && play->currentAdsHole;
            break;
        }
        case 5: usable = UndoManager::Ins()->CheckCanUndo(); break;
        case 6: usable = CanApply(6); break;
        case 7: {
            FormGame* form = FormGame::Current();
            usable = form && form->CanReviveBomb();
            break;
        }
        default: break;
    }
    if (!usable) {
        engine::Log::Info("Booster popup: booster " + std::to_string(currentBoosterId) +
                          " cannot act now, nothing is charged");
        // Only ids 3, 5, 6 and 7 can get here: 5 and 7 share the first text, 3 and 6 the second.
        TextAlert::Ins()->PushAlert(currentBoosterId == 5 || currentBoosterId == 7 ? "no_undo_left"
                                                                                   : "booster_unavailable");
    }
    return usable;
}

void PopupBooster::UseTicket() { PayWithCurrency(false); }

void PopupBooster::UseSilverTicket() { PayWithCurrency(true); }

// Takes the price at once and shows the new balance, then waits PAY_PAUSE before ApplyPaid reports
// the spend and runs the booster.
void PopupBooster::PayWithCurrency(bool silver) {
    UIFeedback::Click();
    DataManager::Data* save = Save();
    if (!save || !CheckCanUse()) return;
    FormGame* form = FormGame::Current();
    // The price doubles as the tier of the spend event. With no form the booster costs 1.
    const int need = form ? form->ticketNeed : 1;
    // A reference into the save, so the subtraction below changes the stored balance itself.
    int& balance = silver ? save->silverTicket : save->ticket;
    // A balance equal to the price is enough: 2 tickets at a price of 2 leave 0, while 1 ticket
    // opens the shop and stays untouched.
    if (balance < need) {
        OpenPopupShopTicket();
        return;
    }
    balance -= need;
    if (engine::Text* label = (silver ? silverTicketText : ticketText).get()) label->SetText(std::to_string(balance));
    // Must come before the pause: a second tap during it would charge the player again. The
    // booster's effect has to give the input back.
    UIManager::BlockInput();
    if (form) form->SetupTicketStatusStep();
    engine::Ref<PopupBooster> self(this);
    // need is captured by value, so the report carries the price that was charged whatever
    // ticketNeed says by then. The Ref is tested again in the callback because the popup may be
    // gone after the pause.
    engine::Tween::DelayedCall(this, PAY_PAUSE, [self, silver, need] {
        if (self) self->ApplyPaid(silver, need);
    });
}

void PopupBooster::ApplyPaid(bool silver, int tier) {
    const int id = currentBoosterId;
    std::string press = PAID[id].press;
    std::string place = PAID[id].place;
    if (id == 7) {
        // The silver-ticket revive is reported with the prefix "revice_bomb_", the ticket one "revive_bomb_".
        press = place = (silver ? "revice_bomb_" : "revive_bomb_") + Lower(BoomTypeName(boomType));
    }
    // An undo bought for 2 is reported with tier 2, an extra hole bought for 2 with tier 1, since
    // its byTier is false.
    const int eventTier = PAID[id].byTier ? tier : 1;
    Press(press);
    // A replay runs first and reports its currency after; the other boosters report first. The
    // return keeps UseBoosterEffect from running the replay a second time.
    if (id == 0) {
        UseBoosterReplay();
        SendSpend(BackendManager::Get(), silver, eventTier, place);
        return;
    }
    SendSpend(BackendManager::Get(), silver, eventTier, place);
    UseBoosterEffect(id);
}

// Shared by the ways of paying that need no special handling; ApplyRewarded has its own switch
// because an ad changes what the replay, hint and hammer do. Any id outside 0 to 6 ends in the
// bomb revive.
void PopupBooster::UseBoosterEffect(int id) {
    switch (id) {
        case 0: UseBoosterReplay(); break;
        case 1: UseBoosterHint(); break;
        case 2: UseBoosterScrew(); break;
        case 3: UseBoosterHole(); break;
        case 4: UseReviveTime(); break;
        case 5: UseUndo(); break;
        case 6: UseHammer(); break;
        default: ReviveBomb(); break;
    }
}

void PopupBooster::UseShare() {
    UIFeedback::Click();
    if (!CheckCanUse()) return;
    AdsManager* ads = AdsManager::Get();
    // Has to leave before input is blocked: without an ads manager neither callback would come to
    // unblock it.
    if (!ads) return;
    UIManager::BlockInput();
    engine::Ref<PopupBooster> self(this);
    // The first callback pays for the booster, the second only gives the input back, leaving the
    // popup as it was.
    ads->ShareInsteadAds(
        [self] {
            if (self) self->ApplyShared();
        },
        [] { UIManager::UnblockInput(); });
}

void PopupBooster::ApplyShared() {
    const int id = currentBoosterId;
    // Booster 7 gets its place from the bomb type, while its press label below is the fixed one
    // from the table.
    std::string place = id == 7 ? "revive_bomb_" + Lower(BoomTypeName(boomType)) : SHARED[id].place;
    if (BackendManager* backend = BackendManager::Get()) backend->share_spend(place, LevelNumber(), IsStep2());
    Press(SHARED[id].press);
    UseBoosterEffect(id);
}

// Nothing is charged or awaited here, so the effect runs within the same call. It sends the press
// label of the share but no share_spend event.
void PopupBooster::UseSkipAds() {
    UIFeedback::Click();
    if (!CheckCanUse()) return;
    UIManager::BlockInput();
    Press(SHARED[currentBoosterId].press);
    UseBoosterEffect(currentBoosterId);
}

// For booster 7 the result serves twice: as the placement of the ad and, in ApplyRewarded, as the
// press label.
std::string PopupBooster::AdPlacement() const {
    if (currentBoosterId == 7) return "revive_bomb_" + Lower(BoomTypeName(boomType));
    return ADS[currentBoosterId].placement;
}

void PopupBooster::WatchBooster() {
    UIFeedback::Click();
    // True when the ad was asked for while the popup was not showing. The board is then held by
    // the caller, with no popup left to release it, so the failure paths below must do so.
    const bool direct = !gameObject()->activeInHierarchy();
    if (!CheckCanUse()) {
        // An ad asked for without the popup (the extra-hole badge) lets the board go at once.
        if (direct) {
            if (FormGame* form = FormGame::Current()) {
                form->isBlockPlay = false;
                form->ResumeGame();
            }
        }
        return;
    }
    UIManager::BlockInput();
    engine::Ref<PopupBooster> self(this);
    // On failure with the popup open only the input is freed: the player is back in the popup and
    // can choose another way to pay.
    formgame::ShowRewardedAd(
        AdPlacement(),
        [self] {
            if (self) self->ApplyRewarded(false);
        },
        [self, direct] {
            UIManager::UnblockInput();
            // Mended: a failed ad asked for without the popup left the board held with the count-down paused.
            if (!direct || !self) return;
            if (FormGame* form = FormGame::Current()) {
                form->isBlockPlay = false;
                form->ResumeGame();
            }
        });
    if (DataManager::Data* save = Save()) {
        // Counted when the ad is asked for, not when it is rewarded. Were slotMax 3, the first
        // three ads of the day would each empty the bank and restart its refill from now, and the
        // fourth would leave both alone.
        ++save->adsCountInToday;
        if (save->adsCountInToday <= slotMax) {
            save->adsStartNumCount = 0;
            save->adsStartTimeCount = OleNow();
        }
    }
}

// Pays with a banked ad. The slot is taken before the ad starts and handed back by the failure
// callback, so a slot is lost only for an ad that did not fail.
void PopupBooster::WatchBoosterCount() {
    UIFeedback::Click();
    DataManager::Data* save = Save();
    if (!save || save->adsStartNumCount <= 0) return;
    if (!CheckCanUse()) return;
    UIManager::BlockInput();
    // Read before the decrement, as it decides about the refill clock. Were slotMax 3, going from
    // 3 to 2 would start the clock now, while going from 2 to 1 would keep the running start and
    // the time already waited.
    const bool wasFull = save->adsStartNumCount >= slotMax;
    const double oldStart = save->adsStartTimeCount;
    if (wasFull) save->adsStartTimeCount = OleNow();
    --save->adsStartNumCount;
    engine::Ref<PopupBooster> self(this);
    formgame::ShowRewardedAd(
        AdPlacement(),
        [self] {
            if (self) self->ApplyRewarded(true);
        },
        [self, wasFull, oldStart] {
            // Mended: a failed ad gives its slot back (and a full bank its refill start).
            if (DataManager::Data* data = Save()) {
                ++data->adsStartNumCount;
                if (wasFull) data->adsStartTimeCount = oldStart;
            }
            UIManager::UnblockInput();
            // The count changed again, so buttons still on screen have to be laid out anew.
            if (self && self->gameObject()->activeInHierarchy()) self->LayoutButtons();
        });
}

// Runs the booster after a watched ad. counted tells a banked ad from an ordinary one and matters
// only to the hammer.
void PopupBooster::ApplyRewarded(bool counted) {
    const int id = currentBoosterId;
    Press(id == 7 ? AdPlacement() : ADS[id].press);
    FormGame* form = FormGame::Current();
    switch (id) {
        case 0: UseBoosterReplaySkipAds(); break;
        case 1: {
            // The hint opens first, so that its object can be set as the skip-ads offer's prevGO
            // before the check at the end may open that offer. The cast gives null, and the link
            // is skipped, when popupSkipAds holds another type.
            UseBoosterHint();
            if (form && form->popupHint)
                if (auto* offer = dynamic_cast<GameLeastPopup*>(form->popupSkipAds.get()))
                    offer->prevGO = form->popupHint->gameObject();
            break;
        }
        case 2: UseBoosterScrew(); break;
        case 3: UseBoosterHole(); break;
        case 4: UseReviveTime(); break;
        case 5: UseUndo(); break;
        case 6:
            if (counted) {
                UseHammer();
            } else {
                // The hammer runs after the skip-ads check below, or when the offer it opens closes.
                if (form) form->isHammerBooster = true;
                // UseHammer would have freed the input, but it does not run on this path yet, so
                // it is freed here.
                UIManager::UnblockInput();
            }
            break;
        default: ReviveBomb(); break;
    }
    // The form is looked up again instead of reusing the pointer, since a replay has just asked
    // for a scene change.
    if ((form = FormGame::Current())) form->CheckOpenSkipAdsAfterReward();
}

void PopupBooster::OpenPopupShopTicket() {
    FormGame* form = FormGame::Current();
    if (!form || !form->popupShopTicket) {
        engine::Log::Warning("Booster popup: no currency shop in this scene");
        TextAlert::Ins()->PushAlert("not_enough_tickets");
        return;
    }
    form->OpenPopupShopTicket();
    // Makes this popup the one the shop leads back to.
    form->popupShopTicket->prevGO = gameObject();
    // Close would not do here: it would resume the game behind the shop, or show the popup that
    // opened this one.
    ClosePause();
}

// ---- Uses ----

void PopupBooster::SendBoosterSpend(const std::string& booster) {
    if (BackendManager* backend = BackendManager::Get()) backend->booster_spend(booster, LevelNumber(), IsStep2());
}

// Raises a counter of the save through the reference, and only while the config allows sum events;
// without a config it stays as it was.
void PopupBooster::RaiseCounter(int& counter) {
    GameConfig* config = formgame::Config();
    if (config && config->IsAllowSumEvent()) ++counter;
}

// Ends in a change to the game scene, so there is no Close and no resume as in the other uses.
void PopupBooster::UseBoosterReplay() {
    SendBoosterSpend("replay");
    if (DataManager::Data* save = Save()) RaiseCounter(save->fbSumBoosterReplayCount);
    if (FormGame* form = FormGame::Current()) form->SetupTicketStatusStep();
    UIManager::GoToScene(SCENE_GAME);
}

void PopupBooster::UseBoosterReplaySkipAds() {
    SendBoosterSpend("replay");
    if (DataManager::Data* save = Save()) RaiseCounter(save->fbSumBoosterReplayCount);
    // Raised before the scene change so that it is already set when the game scene starts again;
    // this is what sets a replay paid by an ad apart from one paid otherwise.
    if (GameConfig* config = formgame::Config()) config->isReplaySkipAds = true;
    if (FormGame* form = FormGame::Current()) form->SetupTicketStatusStep();
    UIManager::GoToScene(SCENE_GAME);
}

void PopupBooster::UseBoosterHint() {
    SendBoosterSpend("hint");
    DataManager::Data* save = Save();
    if (save) RaiseCounter(save->fbSumBoosterHintCount);
    FormGame* form = FormGame::Current();
    if (form) form->SetupTicketStatusStep();
    // Kept in the save, where PopupCheat::JumpTo clears it on going to another level.
    if (save) save->isOpenHint = true;
    // Whether the count-down had run out before the hint shows (it plays the count-down again).
    const bool timedOut = form && form->CountDownOver();
    if (form) form->OpenPopupHint();
    UIManager::UnblockInput();
    // Emptied so that Close takes its other branch and resumes the game, rather than bringing back
    // the popup that led here.
    prevGO.reset();
    // Bought after a loss on time the hint comes with a new count-down. Mended: after a bomb loss the
    // count-down still had time and goes on, rather than a second one starting.
    if (isLoseHint && form && timedOut) form->SetupCountTime();
    Close();
}

void PopupBooster::UseBoosterScrew() {
    SendBoosterSpend("screw");
    if (DataManager::Data* save = Save()) RaiseCounter(save->fbSumBoosterUnscrewCount);
    FormGame* form = FormGame::Current();
    if (form) {
        // The third unscrew of a step is the last: its button goes before the pick.
        if (form->isScrewThrice && form->screwGO) form->screwGO->SetActive(false);
        // The first use raises isScrewTwice and the second isScrewThrice, so the test above first
        // holds on the third. That test has to stay ahead of these lines, or the button would
        // already go on the second use.
        if (form->isScrewTwice)
            form->isScrewThrice = true;
        else
            form->isScrewTwice = true;
        form->SetupTicketStatusStep();
    }
    // The booster removes no screw itself: it sets the board to deleting and flashes the screws,
    // and the player's pick does the rest.
    if (GamePlay* play = GamePlay::Get()) {
        play->ResetScrew();
        play->isDeleteScrew = true;
    }
    if (Level::Instance) Level::Instance->FlashingAllScrew();
    UIManager::UnblockInput();
    if (form) {
        form->DisableButtons();
        // ClosePause below leaves isBlockPlay alone, so this delayed call is what lets the board
        // go. It hangs on the form because the popup is hidden by then.
        engine::Ref<FormGame> screen(form);
        engine::Tween::DelayedCall(form, UNSCREW_GATE, [screen] {
            // Mended: a popup opened within the delay (the next booster) keeps the board.
            if (screen && !screen->AnyLevelPopupOpen()) screen->isBlockPlay = false;
        });
    }
    prevGO.reset();
    ClosePause();
}

// The one use that sends no booster_spend event and raises no counter.
void PopupBooster::UseBoosterHole() {
    if (GamePlay* play = GamePlay::Get()) play->WatchAdsHole();
    if (FormGame* form = FormGame::Current()) form->SetupTicketStatusStep();
    Close();
}

void PopupBooster::UseReviveTime() {
    SendBoosterSpend("revive");
    UIManager::UnblockInput();
    FormGame* form = FormGame::Current();
    if (form) {
        // The first revive raises isTimeTwice, the second and later ones isTimeThrice. The status
        // is set up after that, with the new flag in place.
        if (form->isTimeTwice)
            form->isTimeThrice = true;
        else
            form->isTimeTwice = true;
        form->SetupTicketStatusStep();
        form->ReviveTime();
    }
    prevGO.reset();
    // Hides the popup without the resume that Close would do; getting play going again is left to
    // the form's ReviveTime.
    ClosePause();
}

void PopupBooster::UseUndo() {
    SendBoosterSpend("undo");
    if (DataManager::Data* save = Save()) RaiseCounter(save->fbSumBoosterUndoCount);
    UIManager::UnblockInput();
    if (FormGame* form = FormGame::Current()) {
        // Undo has a single flag, so from the second use on nothing more changes. It is raised
        // before the prices are set up again.
        form->isUndoTwice = true;
        form->SetupBoosterPrices();
    }
    UndoManager::Ins()->Undo();
    Close();
}

void PopupBooster::ReviveBomb() {
    // The type name keeps its capitals here, while the place and press labels of the same revive
    // are put in lower case, so the two strings need not be equal.
    SendBoosterSpend("revive_bomb_" + BoomTypeName(boomType));
    if (DataManager::Data* save = Save()) RaiseCounter(save->fbSumBoosterReviveBomb);
    UIManager::UnblockInput();
    if (FormGame* form = FormGame::Current()) {
        if (form->isReviceBombTwice)
            form->isReviceBombThrice = true;
        else
            form->isReviceBombTwice = true;
        form->SetupTicketStatusStep();
        form->ReviveBomb(boomType, boombLose.get());
    }
    ClosePause();
    prevGO.reset();
}

void PopupBooster::UseHammer() {
    SendBoosterSpend("hammer");
    if (DataManager::Data* save = Save()) RaiseCounter(save->fbSumBoosterHammer);
    VibrationManager::TriggerWarning();
    UIManager::UnblockInput();
    if (FormGame* form = FormGame::Current()) {
        form->isHammerTwice = true;
        form->SetupBoosterPrices();
    }
    // The test is needed because calling an empty std::function throws std::bad_function_call.
    if (userBoosterHammer)
        userBoosterHammer();
    else
        engine::Log::Warning("Booster popup: the board has no hammer");
    Close();
}

// ---- Closing ----

void PopupBooster::Close() {
    // With a popup to go back to, the game stays held and that popup is shown; only without one
    // does play resume.
    if (prevGO) {
        engine::GameObject* back = prevGO.get();
        // Emptied before the older popup is shown, so the link works once and code run by
        // SetActive finds it already cleared.
        prevGO.reset();
        back->SetActive(true);
    } else if (FormGame* form = FormGame::Current()) {
        form->ResumeGame();
        form->isBlockPlay = false;
    }
    UIFeedback::Click();
    UIFeedback::Vibrate();
    StopCountTime();
    if (popupGO) popupGO->SetActive(false);
}

// Hides the popup but leaves prevGO, isBlockPlay and the paused game as they are. For callers that
// hand over to the shop or get play going themselves: the unscrew and the two revives.
void PopupBooster::ClosePause() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    StopCountTime();
    if (popupGO) popupGO->SetActive(false);
}
