/*
 * Pays the daily login reward in two ways: a plain claim opens the day's card, and a watched ad
 * gives one extra ticket and opens the card too if it is still waiting. The saved record decides
 * what is due, through the index of the next card and the last day numbers of both claims, while
 * the home screen's two flags decide which buttons show. Enabling paints the cards from the
 * record, and both claims end in RefreshButtons. With no ad ready, a grey button stands in until
 * the WaitForAd coroutine sees one.
 */
#include "meta/PopupDaily.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConst.h"
#include "foundation/GameManager.h"
#include "meta/DailyRewardCard.h"
#include "meta/OfferData.h"
#include "meta/OfferKit.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"
#include "services/LoadingAdsControl.h"
#include "services/MediationManager.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

namespace {

// A missing mediation manager counts as no ad, so callers need no null check of their own.
bool AdReady() {
    const MediationManager* mediation = MediationManager::Peek();
    return mediation && mediation->isRewardedVideoAvailable();
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// Claims compare this number with the days in the record, so they follow the home screen's clock
// while that screen exists and GameConst's own day otherwise.
int PopupDaily::Today() const {
    FormHome* home = Home();
    return home ? GameConst::DayNumber(home->timeNow) : GameConst::Today();
}

void PopupDaily::OnEnable() {
    DataManager::Data* data = DataManager::Record();
    FormHome* home = Home();
    if (!data) return;
    // After a reset the fifth and sixth cards swap their normal look for the reset one; SetActive
    // skips whichever of these objects is not set.
    if (data->isResetDaily) {
        SetActive(day5Normal, false);
        SetActive(day6Normal, false);
        SetActive(day5Reset, true);
        SetActive(day6Reset, true);
    }
    // Kept as the start of the count-up in UpdateCoin, which runs from this balance to the new
    // one.
    baseCoin = data->coin;
    if (coinText) coinText->SetText(std::to_string(data->coin));
    // currentDailyReward is the zero-based index of the next card. At 2, cards 0 and 1 show as
    // claimed, card 2 becomes claimable if home still flags a reward, and the later cards stay as
    // they were built.
    for (size_t i = 0; i < allDailyCards.size(); ++i) {
        if (!allDailyCards[i]) continue;
        if (static_cast<int>(i) < data->currentDailyReward) allDailyCards[i]->Claimed();
        if (home && home->isDailyNoti && static_cast<int>(i) == data->currentDailyReward) allDailyCards[i]->CanClaim();
    }
    RefreshButtons();
    WatchAds();
}

// Shows the buttons from home's two flags; without a home screen both count as false and both
// claims are hidden. Called after each claim as well as on enabling, because a claim changes what
// is still due.
void PopupDaily::RefreshButtons() {
    FormHome* home = Home();
    const bool noti = home && home->isDailyNoti;
    const bool extra = home && home->isDailyExtra;
    SetActive(claimGO, noti);
    if (!extra) {
        SetActive(claimAdsGO, false);
    } else {
        SetActive(claimAdsGO, true);
        // The ad area holds two buttons in one place. A ready ad shows the live one and hides the
        // grey one; otherwise WatchAds does the opposite swap and starts waiting.
        if (AdReady()) {
            if (claimAdsBtn) claimAdsBtn->gameObject()->SetActive(true);
            SetActive(btGreyAds, false);
        } else {
            WatchAds();
        }
    }
    // The hint about the extra ticket appears only once the day's card is gone and the extra is
    // still open, so it does not compete with the plain claim.
    SetActive(extraNoti, !noti && extra);
    if (BackendManager* backend = BackendManager::Peek()) backend->ads_reward_offer("daily_claim");
}

// Does nothing when an ad is ready or no extra is due, so it can be called again after
// RefreshButtons without disturbing a live button.
void PopupDaily::WatchAds() {
    FormHome* home = Home();
    if (AdReady() || !home || !home->isDailyExtra) return;
    if (claimAdsBtn) claimAdsBtn->gameObject()->SetActive(false);
    SetActive(btGreyAds, true);
    // Any earlier wait is stopped first, so repeated calls leave a single WaitForAd running.
    StopAllCoroutines();
    StartCoroutine(WaitForAd());
}

// Sleeps until AdReady turns true, then makes the live button pressable and hides the grey one. It
// touches only the buttons, so a day that changed meanwhile is caught by the check in ClaimAds.
engine::Routine PopupDaily::WaitForAd() {
    co_await engine::WaitUntil([] { return AdReady(); });
    if (claimAdsBtn) {
        claimAdsBtn->interactable = true;
        claimAdsBtn->gameObject()->SetActive(true);
    }
    SetActive(btGreyAds, false);
}

void PopupDaily::Claim() {
    if (BackendManager* backend = BackendManager::Peek()) backend->button_press("claim_daily_login");
    DataManager::Data* data = DataManager::Record();
    FormHome* home = Home();
    const int today = Today();
    // The day comparison turns away a second press on the same day, and the range check keeps the
    // index inside allDailyCards once the last card has been taken.
    if (data && home && data->lastDailyDay < today && data->currentDailyReward >= 0 &&
        data->currentDailyReward < static_cast<int>(allDailyCards.size())) {
        // The index is copied before the record advances. With currentDailyReward at 3, card 3 is
        // claimed, the record moves to 4, and the checkpoint reports day 4, counted from one.
        const int day = data->currentDailyReward;
        // The record moves first: the card may open the won-skin popup.
        home->isDailyNoti = false;
        data->currentDailyReward += 1;
        data->lastDailyDay = today;
        if (allDailyCards[static_cast<size_t>(day)]) allDailyCards[static_cast<size_t>(day)]->Claim();
        if (BackendManager* backend = BackendManager::Peek()) backend->checkpoint_login(day + 1);
        OfferKit::RouteFliesHome();
        if (GameManager* game = GameManager::Get()) game->AutoFly();
    }
    RefreshButtons();
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Starts the ad only while the extra is unpaid for today; otherwise it just redraws the buttons.
// Nothing is granted here: the reward waits for OnAdWatched.
void PopupDaily::ClaimAds() {
    DataManager::Data* data = DataManager::Record();
    if (data && data->lastExtraDay < Today()) {
        // With no ad loaded, the loading screen takes over and its callback makes the request. The
        // callback holds a Ref and tests it, since the popup may be gone by then.
        if (!AdReady() && loadingAdsControl) {
            engine::Ref<PopupDaily> self(this);
            loadingAdsControl->ShowAds([self] {
                if (self) self->RequestAd();
            });
            return;
        }
        RequestAd();
    } else {
        RefreshButtons();
    }
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Passes OnAdWatched as the reward callback. Without an ads manager the request ends quietly and
// the record stays as it was.
void PopupDaily::RequestAd() {
    AdsManager* ads = AdsManager::Get();
    if (!ads) return;
    engine::Ref<PopupDaily> self(this);
    ads->ShowRewardedAd(
        "daily_claim_bonus",
        [self] {
            if (self) self->OnAdWatched();
        },
        nullptr);
}

// Pays for a watched ad. The day is checked again because the ad takes time, and a second callback
// on the same day must not pay twice.
void PopupDaily::OnAdWatched() {
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    FormHome* home = Home();
    if (!data || !game) return;
    const int today = Today();
    // The day guard holds when the ad ends too: one extra, and one card, per day number.
    if (data->lastExtraDay >= today) {
        RefreshButtons();
        return;
    }
    if (BackendManager* backend = BackendManager::Peek()) backend->button_press("claim_daily_login_ads");
    // The counter is cleared before the one ticket is added below, so a leftover count from an
    // earlier flight does not join this one.
    game->ticketCount = 0;
    // A card still unclaimed today is opened by the same ad, under the same guards as Claim.
    // Setting lastDailyDay here means the plain claim cannot open another card that day.
    if (home && home->isDailyNoti && data->lastDailyDay < today && data->currentDailyReward >= 0 &&
        data->currentDailyReward < static_cast<int>(allDailyCards.size())) {
        const int day = data->currentDailyReward;
        home->isDailyNoti = false;
        data->currentDailyReward += 1;
        data->lastDailyDay = today;
        if (allDailyCards[static_cast<size_t>(day)]) allDailyCards[static_cast<size_t>(day)]->Claim();
    }
    // The saturating sum stops at the integer limit instead of overflowing.
    data->ticket = DataManager::SaturatingAdd(data->ticket, 1);
    game->canTicketFly = true;
    game->ticketCount += 1;
    if (home) home->DisableDailyNoti();
    // Closes the extra for this day number, so the guard at the top rejects a later callback until
    // the day moves on.
    data->lastExtraDay = today;
    OfferKit::RouteFliesHome();
    game->AutoFly();
    RefreshButtons();
}

// The record takes the full sum at once and only the label is animated. With baseCoin 100 and a
// balance of 100, an increase of 50 stores 150 and counts the text from 100 to 150 in half a
// second.
void PopupDaily::UpdateCoin(int increase) {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    data->coin = DataManager::SaturatingAdd(data->coin, increase);
    engine::Ref<engine::Text> text = coinText;
    engine::Tween::Value<int>(this, baseCoin, data->coin, 0.5f, [text](int value) {
        if (text) text->SetText(std::to_string(value));
    });
}

void PopupDaily::Close() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    // The flag is copied and cleared first, so one request leads to one starter pack check and the
    // next closing does not repeat it.
    const bool check = checkAfterClose;
    checkAfterClose = false;
    if (check)
        engine::Tween::DelayedCall(this, 0.2f, [] {
            if (FormHome* home = Home()) home->CheckPopupStarterPack();
        });
    // Ends a running WaitForAd; the next enabling starts a new one if an ad is still missing.
    StopAllCoroutines();
    Hide();
}

PopupDaily* PopupDaily::Create(engine::Transform* parent) {
    auto* popup = Build<PopupDaily>(parent, "PopupDaily", "daily_reward_title", "daily_reward_body", "calendar");
    engine::Transform* p = popup->panel.get();
    if (engine::Transform* badge = p->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = p->Find("Body")) engine::RectTransform::Of(body)->SetAnchoredPosition({0, 420});
    engine::Transform* cards = engine::UIFactory::CreateRect(p, "Cards", {0, 180}, {900, 800})->transform();
    const OfferData& data = OfferData::Get();
    // Days count from one and the data from zero, so day 1 reads dailyCards[0]. Cards are pushed
    // in day order, which lets currentDailyReward index them directly.
    for (int day = 1; day <= OfferData::DAILY_CARDS; ++day) {
        DailyRewardCard* card = DailyRewardCard::Create(cards, day, data.dailyCards[static_cast<size_t>(day - 1)]);
        popup->allDailyCards.push_back(card);
    }
    // Index 4 is the fifth day and index 5 the sixth, so the list must hold at least six cards by
    // this point.
    if (engine::Transform* normal = popup->allDailyCards[4]->transform()->Find("Card/Normal"))
        popup->day5Normal = normal->gameObject();
    if (engine::Transform* normal = popup->allDailyCards[5]->transform()->Find("Card/Normal"))
        popup->day6Normal = normal->gameObject();
    engine::Ref<PopupDaily> self(popup);
    engine::Button* claim = GameUI::Button(p, "Claim", "claim", {-200, -470}, {360, 130}, UIStyle::PRIMARY);
    GameUI::OnClick(claim, self, &PopupDaily::Claim);
    popup->claimBtn = claim;
    popup->claimGO = claim->gameObject();
    // Live and grey buttons fill the same rectangle inside this area, so hiding the area removes
    // both whatever state they are in.
    engine::RectTransform* adsArea = engine::UIFactory::CreateRect(p, "ClaimAds", {200, -470}, {360, 130});
    popup->claimAdsGO = adsArea->gameObject();
    engine::Button* ads = GameUI::Button(adsArea->transform(), "Ads", "daily_extra_ticket", {0, 0}, {360, 130},
                                         UIStyle::SECONDARY, "video");
    GameUI::OnClick(ads, self, &PopupDaily::ClaimAds);
    popup->claimAdsBtn = ads;
    engine::Button* grey = GameUI::Button(adsArea->transform(), "GreyAds", "daily_extra_ticket", {0, 0}, {360, 130},
                                          engine::Color(0.62f, 0.62f, 0.66f, 1), "video");
    grey->interactable = false;
    popup->btGreyAds = grey->gameObject();
    popup->extraNoti =
        GameUI::Label(p, "ExtraNoti", "daily_extra_hint", 30, {0, -380}, {800, 50}, UIStyle::TEXT_DARK, false)
            ->gameObject();
    // The loading screen hangs from the popup's root rather than the panel and is stretched, so
    // its dim covers more than the panel. It starts hidden and is handed to LoadingAdsControl.
    engine::RectTransform* loading =
        engine::UIFactory::CreateRect(popup->gameObject()->transform(), "Loading", {0, 0}, {0, 0});
    loading->Stretch();
    engine::UIFactory::CreateDim(loading->transform(), "Dim");
    GameUI::Label(loading->transform(), "Text", "loading", 48, {0, 0}, {600, 100}, UIStyle::TEXT_LIGHT);
    auto* control = popup->gameObject()->AddComponent<LoadingAdsControl>();
    control->loadingObj = loading->gameObject();
    loading->gameObject()->SetActive(false);
    popup->loadingAdsControl = control;
    return popup;
}
