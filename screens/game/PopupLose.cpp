/*
 * Runs the lose popup in two forms, one for running out of time and one for a bomb: it offers ways
 * to revive, a hint, a retry and the way home. BeginLoss marks a new loss, and the next OnEnable
 * resets the state of the last one and calls SetupOffers, which picks the offer by loseCount.
 * Reviving ends in Close, which resumes the game, while a detour to the shop or booster popup only
 * hides this one, so the loss carries on when it is shown again. Retry and home report the failed
 * level before they leave the scene.
 */
#include "screens/game/PopupLose.h"

#include "board/LevelManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/TextAlert.h"
#include "screens/game/FormGame.h"
#include "foundation/IBattlePassManager.h"
#include "foundation/Seam.h"
#include "foundation/UIManager.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGameShared.h"
#include "services/BackendManager.h"
#include "screens/game/PopupBooster.h"

using engine::Color;
using engine::UIStyle;
using formgame::IsStep2;
using formgame::LevelIndex;
using formgame::Save;

namespace {

constexpr int SCENE_HOME = 1;
constexpr int SCENE_GAME = 2;
constexpr float OFFER_X = 200;  // the revive and the ad offer, either side of the middle

// Levels are counted from 0 inside the game and from 1 in the reports: index 4 is sent as "5".
std::string LevelNumber() { return std::to_string(LevelIndex() + 1); }

// Accepts an empty reference because the two forms build different widgets: the bomb form has no
// goldBtn, the other has no timeBomb.
void SetShown(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

// The lose and pause popups' interstitial rule: past level index 3, the last interstitial older than
// the capping, no skip-ads time.
void LeaveLevel(int scene) {
    // These marks are cleared before the scene changes. BackHome clears the same two itself, since
    // it leaves by another route.
    if (DataManager::Data* save = Save()) save->isNextLevel = false;
    if (GameConfig* config = GameConfig::Get()) config->eventBracketCount = 0;
    UIManager::GoToScene(scene);
}

}  // namespace

// Call this before showing the popup for a new loss. Without it OnEnable takes the showing for a
// return from the shop or booster popup and keeps the bomb flag, the retry button and the battle
// pass mark as they were.
void PopupLose::BeginLoss() {
    freshLoss = true;
    // Already shown (a loss while it shows): the next show set-up must run again.
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void PopupLose::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
    if (freshLoss) {
        freshLoss = false;
        isLoseBomb = false;  // the bomb opener sets it again right after
        battlePassScheduled = false;
        SetShown(rechalllengeGO, false);
    }
    SetupOffers();
}

// Picks the revive offer by loseCount. Up to 1 it is free in skip-ads time if ads are allowed,
// else 40 golden screws, with an ad beside it when allowed; at 2 it costs 60, at 3 it costs 90,
// and from 4 on there is none. A revive paid for at loseCount 1 raises it to 2, so the next loss
// asks 60.
void PopupLose::SetupOffers() {
    if (!goldGO) {
        // A popup without golden-screw offers (the bomb popup) still offers its way out after 2 s.
        ScheduleBattlePass(2.0f);
        return;
    }
    DataManager::Data* save = Save();
    GameConfig* config = GameConfig::Get();
    // Without a config the ad offer is allowed, but the free revive is not.
    bool allowAds = config ? config->allowAdsLoseTime : true;
    bool skipAds = config && config->canSkipAds;
    if (goldQuantity) goldQuantity->SetText(std::to_string(save ? save->goldenScrew : 0));
    auto offerGold = [this](int price, bool ads) {
        goldGO->SetActive(true);
        SetShown(goldBtn, true);
        SetShown(adsBtn, ads);
        // Alone, the revive sits in the middle of the row; beside the ad offer, on its left.
        if (auto* rect = goldBtn ? engine::RectTransform::Of(goldBtn->transform()) : nullptr)
            rect->SetAnchoredPosition({ads ? -OFFER_X : 0.0f, rect->anchoredPosition().y});
        SetShown(skipAdsBtn, false);
        // ReviveTime charges goldNeed, so it is set together with the price on the button to keep
        // the two equal.
        goldNeed = price;
        if (goldText) goldText->SetText(std::to_string(price));
        ScheduleBattlePass(2.0f);
    };
    if (loseCount <= 1 && allowAds && skipAds) {
        goldGO->SetActive(true);
        SetShown(skipAdsBtn, true);
        SetShown(goldBtn, false);
        SetShown(adsBtn, false);
    } else if (loseCount <= 1) {
        offerGold(40, allowAds);
    } else if (loseCount == 2) {
        offerGold(60, false);
    } else if (loseCount == 3) {
        offerGold(90, false);
    } else {
        goldGO->SetActive(false);
        // With no revive left to consider there is nothing to wait for, so the retry button comes
        // up at once.
        ScheduleBattlePass(0);
    }
}

void PopupLose::ScheduleBattlePass(float delay) {
    // Once per loss: a show after the booster popup or the shop does not ask the pass again.
    if (battlePassScheduled) return;
    // Set before the wait starts, so that showing the popup again during the delay does not queue
    // a second call.
    battlePassScheduled = true;
    if (delay <= 0) {
        CheckBattlePass();
        return;
    }
    // The popup may be destroyed while the delay runs, so the callback checks its reference first.
    engine::Ref<PopupLose> self(this);
    engine::Tween::DelayedCall(this, delay, [self] {
        if (self) self->CheckBattlePass();
    });
}

// Brings up the retry button on every level, but asks the battle pass only in the second step and
// only if a manager is registered.
void PopupLose::CheckBattlePass() {
    SetShown(rechalllengeGO, true);
    if (IsStep2()) { if (IBattlePassManager* pass = Seam<IBattlePassManager>::Get()) pass->CheckEndgameClaimPoint(); }
}

// Must run after the popup has been enabled for a new loss, because OnEnable clears isLoseBomb.
// The bomb and its type are kept for ReviveBomb, and the flag decides which reason Rechallenge
// reports.
void PopupLose::ShowLoseBomb(engine::GameObject* bomb) {
    boomLose = bomb;
    isLoseBomb = true;
    // Type 0 is the timer bomb and 1 the move bomb; a missing bomb or an unset bombTypeOf counts
    // as 0. With another value neither picture shows and the texts are those of the timer bomb.
    boomType = bomb && FormGame::bombTypeOf ? FormGame::bombTypeOf(bomb) : 0;
    SetShown(timeBomb, boomType == 0);
    SetShown(moveBomb, boomType == 1);
    const char* title = boomType == 1 ? "out_of_move" : "out_of_time";
    const char* line = boomType == 1 ? "bombMove" : "bombTimer";
    if (lblTitle) lblTitle->SetAllParam("", title);
    if (lblTitleShadow) lblTitleShadow->SetAllParam("", title);
    if (lblTime) lblTime->SetAllParam("", line);
}

// Pays for the revive with golden screws. With 50 held and a price of 40 it leaves 10 and revives;
// at the next price of 60 those 10 fall short, so nothing is taken and the shop opens instead.
void PopupLose::ReviveTime() {
    UIFeedback::Click();
    DataManager::Data* save = Save();
    FormGame* form = FormGame::Current();
    if (!save || !form) return;
    if (save->goldenScrew < goldNeed) {
        OpenShopGolden();
        return;
    }
    save->goldenScrew -= goldNeed;
    if (BackendManager* backend = BackendManager::Get()) backend->golden_screw_spend("lose_time", LevelNumber(), IsStep2(), goldNeed);
    form->UpdateGoldenScrewTextRun();
    ++loseCount;
    // The form revives first and Close follows, since Close sets the game running again.
    form->ReviveTime();
    Close();
}

// Revives in return for a rewarded ad. The revive, the raised loseCount and the closing all happen
// in the callback, so the popup stays up until that runs, and it may be gone by then.
void PopupLose::WatchReviveTime() {
    UIFeedback::Click();
    engine::Ref<PopupLose> self(this);
    formgame::ShowRewardedAd(
        "revive_time_lose",
        [self] {
            if (!self) return;
            if (BackendManager* backend = BackendManager::Get()) backend->booster_spend("revive", LevelNumber(), IsStep2());
            ++self->loseCount;
            if (FormGame* form = FormGame::Current()) form->ReviveTime();
            self->Close();
        },
        nullptr);
}

// The free revive leaves loseCount as it is, so it does not move the player on to the dearer
// offers.
void PopupLose::SkipAdsReviveTime() {
    if (BackendManager* backend = BackendManager::Get()) backend->booster_spend("revive", LevelNumber(), IsStep2());
    if (FormGame* form = FormGame::Current()) form->ReviveTime();
    Close();
}

// Sends the player to the golden screw shop, or shows a notice if the form has no shop popup. The
// shop gets its mode and this popup as prevGO before it opens. This popup is then hidden without
// Close, so the game is not resumed behind the shop.
void PopupLose::OpenShopGolden() {
    FormGame* form = FormGame::Current();
    if (!form || !form->popupShopTicket) {
        TextAlert::Ins()->PushAlert("not_enough_golden_screw");
        return;
    }
    PopupShopTicketBase* shop = form->popupShopTicket.get();
    shop->isGoldenScrew = true;
    shop->isPrevLose = true;
    shop->prevGO = gameObject();
    form->OpenPopupShopTicket();
    gameObject()->SetActive(false);
}

// Hands over to the booster popup, set up for the hint. It leaves through ClosePause and not
// Close, because the loss is not settled yet and the game must not resume; prevGO gives the
// booster popup its link back to this one.
void PopupLose::Hint() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("hint_lose");
    if (BackendManager* backend = BackendManager::Get()) backend->booster_spend("hint", LevelNumber(), IsStep2());
    FormGame* form = FormGame::Current();
    if (!form || !form->popupBooster) return;
    form->RequireOnce();
    PopupBooster* booster = form->popupBooster.get();
    booster->isLoseHint = true;
    booster->SetUp(1);
    booster->isSilverTicket = true;
    form->OpenPopupBooster();
    booster->prevGO = gameObject();
    ClosePause();
}

void PopupLose::ReviveBomb() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    FormGame* form = FormGame::Current();
    if (!form || !form->popupBooster) return;
    // Thrice is tested first, so it wins if both flags are set.
    if (form->isReviceBombThrice) form->RequireThrice();
    else if (form->isReviceBombTwice) form->RequireTwice();
    else form->RequireOnce();
    PopupBooster* booster = form->popupBooster.get();
    booster->isSilverTicket = true;
    // Uses the type and bomb that ShowLoseBomb stored, so that must have run for this loss.
    booster->SetUpBoomb(boomType, boomLose.get());
    form->OpenPopupBooster();
    booster->prevGO = gameObject();
    ClosePause();
}

// Sends the failed level with its play figures; a missing form or level manager is reported as
// zeros. It reads the running game, so it has to be called before the scene is left.
void PopupLose::ReportFail(const char* loseType) {
    FormGame* form = FormGame::Current();
    LevelManager* level = LevelManager::Get();
    if (BackendManager* backend = BackendManager::Get()) backend->level_fail(LevelNumber(), IsStep2() ? "2" : "1", form ? form->GetTimePlay() : 0,
                                form ? form->GetTimeRetry() : 0, level ? level->timeHit : 0,
                                level ? level->objectLeft : 0, loseType);
}

void PopupLose::Rechallenge() {
    // Input is blocked first because leaving may have to wait for an ad, and a second tap in that
    // time would report the loss twice.
    UIManager::BlockInput();
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("rechallenge");
    ReportFail(isLoseBomb ? "lose_bomb" : "lose_time");
    // Index 4 is the level shown as 5, so the first four levels restart without an ad.
    if (LevelIndex() >= 4 && formgame::InterstitialDue()) {
        formgame::ShowInterstitial("rechallenge", [] {
            formgame::StampInterstitial();
            LeaveLevel(SCENE_GAME);
        });
        // The callback does the leaving in this case; going on from here would change the scene
        // while the ad is still due.
        return;
    }
    LeaveLevel(SCENE_GAME);
}

// Reports "back_home" as the reason even when a bomb ended the level, unlike Rechallenge, which
// tells the two kinds of loss apart.
void PopupLose::BackHome() {
    UIManager::BlockInput();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("back_home");
    ReportFail("back_home");
    if (DataManager::Data* save = Save()) save->isNextLevel = false;
    if (GameConfig* config = GameConfig::Get()) config->eventBracketCount = 0;
    UIFeedback::Click();
    formgame::LeaveTo(SCENE_HOME, "back_home");
}

// Ends the loss and lets play go on. Use ClosePause where another popup takes over.
void PopupLose::Close() {
    if (FormGame* form = FormGame::Current()) {
        form->isBlockPlay = false;
        form->ResumeGame();
    }
    if (popupGO) popupGO->SetActive(false);
}

// Hides the popup but leaves the form blocked and the game paused.
void PopupLose::ClosePause() {
    if (popupGO) popupGO->SetActive(false);
}

// Builds either form of the popup, hidden. Only the ordinary form sets goldGO, and SetupOffers
// takes its absence as the sign of the bomb form.
PopupLose* PopupLose::Create(engine::Transform* parent, bool bombVariant) {
    GameUI::Frame frame =
        GameUI::PopupFrame(parent, bombVariant ? "PopupLoseByBomb" : "PopupLose", {920, 1160}, "out_of_time");
    auto* popup = frame.root->AddComponent<PopupLose>();
    popup->popupGO = frame.root;
    popup->lblTitle = frame.title->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Transform* panel = frame.panel->transform();
    engine::Ref<PopupLose> self(popup);
    auto bind = [self](engine::Button* button, void (PopupLose::*action)()) { GameUI::OnClick(button, self, action); };

    // The picture of the loss, under the title ribbon with a gap.
    engine::Image* disc =
        engine::UIFactory::CreateImage(panel, "Picture", {0, 355}, {220, 220}, Color(0.99f, 0.84f, 0.62f, 1), 110);
    disc->raycastTarget = false;
    if (bombVariant) {
        // Both bomb pictures sit on the same spot, and ShowLoseBomb leaves on the one that fits
        // the type.
        popup->timeBomb =
            GameUI::Icon(disc->transform(), "TimeBomb", "bomb", {0, 0}, 130, UIStyle::TEXT_DARK)->gameObject();
        popup->moveBomb =
            GameUI::Icon(disc->transform(), "MoveBomb", "bomb", {0, 0}, 130, UIStyle::DANGER)->gameObject();
        popup->lblTime = GameUI::Label(panel, "SubLine", "bombTimer", UIStyle::BODY_SIZE, {0, 190}, {800, 80},
                                       UIStyle::TEXT_DARK, false)
                             ->gameObject()
                             ->GetComponent<LocalizeStringFormatter>();
    } else {
        GameUI::Icon(disc->transform(), "Hourglass", "hourglass", {0, 0}, 130, UIStyle::DANGER);
        GameUI::Label(panel, "SubLine", "revive_offer", UIStyle::BODY_SIZE, {0, 190}, {800, 80}, UIStyle::TEXT_DARK,
                      false);
    }

    if (!bombVariant) {
        // Revive offers: golden screws at a rising price, a rewarded ad, or free in skip-ads time.
        engine::RectTransform* offers = engine::UIFactory::CreateRect(panel, "GoldGO", {0, -10}, {820, 300});
        popup->goldGO = offers->gameObject();
        engine::Image* balance = GameUI::Pill(offers->transform(), "Balance", {0, 110}, {300, 76},
                                              Color(0.2f, 0.22f, 0.33f, 0.85f));
        GameUI::Icon(balance->transform(), "Icon", "gear", {-100, 0}, 46, UIStyle::ACCENT);
        popup->goldQuantity = GameUI::Number(balance->transform(), "Quantity", "0", 42, {30, 0}, {180, 70},
                                             UIStyle::TEXT_LIGHT);
        // Placed left of the middle to make room for the ad button; SetupOffers moves it to the
        // centre when it stands alone.
        engine::Button* gold = GameUI::Button(offers->transform(), "GoldBtn", "revive", {-OFFER_X, -40}, {380, 150},
                                              UIStyle::ACCENT, "clock");
        engine::Image* price = GameUI::Pill(gold->transform(), "Price", {120, 78}, {150, 60}, UIStyle::DANGER);
        price->raycastTarget = false;
        GameUI::Icon(price->transform(), "Icon", "gear", {-40, 0}, 34, UIStyle::ACCENT);
        popup->goldText = GameUI::Number(price->transform(), "Value", "40", 34, {18, 0}, {90, 56}, UIStyle::TEXT_LIGHT);
        bind(gold, &PopupLose::ReviveTime);
        popup->goldBtn = gold->gameObject();
        engine::Button* ads = GameUI::Button(offers->transform(), "AdsBtn", "watch_ad", {OFFER_X, -40}, {380, 150},
                                             UIStyle::SECONDARY, "video");
        bind(ads, &PopupLose::WatchReviveTime);
        popup->adsBtn = ads->gameObject();
        // Takes the middle of the row, since SetupOffers hides the other two buttons whenever it
        // shows this one.
        engine::Button* free = GameUI::Button(offers->transform(), "SkipAdsBtn", "free_revive", {0, -40}, {560, 150},
                                              UIStyle::PRIMARY, "play");
        bind(free, &PopupLose::SkipAdsReviveTime);
        popup->skipAdsBtn = free->gameObject();
    } else {
        engine::Button* revive = GameUI::Button(panel, "ReviveBombBtn", "bomb_revive", {0, 0}, {560, 150},
                                                UIStyle::ACCENT, "shield");
        bind(revive, &PopupLose::ReviveBomb);
        popup->reviveBombBtn = revive->gameObject();
    }

    engine::Button* hint = GameUI::Button(panel, "HintBtn", "booster_hint", {0, -215}, {460, 120}, UIStyle::SECONDARY, "hint");
    bind(hint, &PopupLose::Hint);
    popup->hintGO = hint->gameObject();
    engine::Button* retry = GameUI::Button(panel, "RechallengeBtn", "rechallenge", {70, -400}, {540, 140},
                                           UIStyle::HEADER, "replay");
    bind(retry, &PopupLose::Rechallenge);
    popup->rechalllengeGO = retry->gameObject();
    // Hidden until CheckBattlePass shows it, so that the revive offer is seen before the retry.
    retry->gameObject()->SetActive(false);
    engine::Button* home = engine::UIFactory::CreateIconButton(panel, "HomeBtn", "home", {-300, -400}, 130,
                                                               UIStyle::DANGER);
    bind(home, &PopupLose::BackHome);
    frame.root->SetActive(false);
    return popup;
}
