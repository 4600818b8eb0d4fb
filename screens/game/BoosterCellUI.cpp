/*
 * Lays out one booster row: a currency price on the left and room on the right for an ad, counted
 * ad, share or skip button. Create builds all the buttons at once; each enabling then schedules
 * IELoadUI, which shows the ones that fit the game screen's tier and the save. When ads are
 * counted, a coroutine ticks down to the next slot and then rechecks the counts.
 */
#include "screens/game/BoosterCellUI.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "screens/common/GameUI.h"
#include "screens/game/FormGame.h"
#include "screens/game/FormGameShared.h"
#include "screens/game/PopupBooster.h"

using engine::UIStyle;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

}  // namespace

void BoosterCellUI::OnEnable() {
    // A load still pending from an earlier enabling is replaced, so the layout is not set up
    // twice.
    if (loadRoutine) StopCoroutine(loadRoutine);
    loadRoutine = StartCoroutine(IELoadUI());
}

void BoosterCellUI::OnDisable() { StopCountTime(); }

engine::Routine BoosterCellUI::IELoadUI() {
    // Waiting for the end of the frame lets whoever creates or fills the cell finish first; Create
    // assigns the buttons after adding this component.
    co_await engine::WaitForEndOfFrame();
    // Booster 0 is priced at one silver ticket; for other ids the flags already set stand.
    if (currentBoosterId == 0) {
        RequireOnce();
        isSilverTicket = true;
    }
    SetShown(silverTicketHolder, isSilverTicket);
    SetShown(ticketHolder, !isSilverTicket);
    // Thrice is tested before twice and wins when both are set. Otherwise a shareCapping of 2
    // gives the normal layout at counts 0 and 1 and the share layout from 2 on; a missing save or
    // config also leads to the share layout.
    FormGame* form = FormGame::Current();
    GameConfig* config = formgame::Config();
    DataManager::Data* save = formgame::Save();
    // The layout follows the game screen's tier, as the booster popup's does; the cell's own price state
    // is not read.
    if (form && form->isThrice)
        SetupThrice();
    else if (form && form->isTwice)
        SetupTwice();
    else if (save && config && save->rewardShareCount < config->shareCapping)
        SetupNormal();
    else
        SetupShare();
    SetShown(holeConfig, false);
}

// The three Require methods keep ticketNeed and the two flags in step: at most one flag is set,
// and none for a price of one.
void BoosterCellUI::RequireOnce() {
    ticketNeed = 1;
    isTwice = false;
    isThrice = false;
}

void BoosterCellUI::RequireTwice() {
    ticketNeed = 2;
    isTwice = true;
    isThrice = false;
}

void BoosterCellUI::RequireThrice() {
    ticketNeed = 3;
    isTwice = false;
    isThrice = true;
}

// Hides all six price buttons, then shows the one for the tier in the cell's currency. Tier 2 with
// silver tickets takes silver[1], the twice button; a tier outside 1 to 3, such as the 0
// SetupNormal passes, leaves them all hidden.
void BoosterCellUI::ShowCurrencyButton(int tier) {
    for (auto* go : {&ticketClaimBtn, &ticketTwiceClaimBtn, &ticketThriceClaimBtn, &silverTicketClaimBtn,
                     &silverTicketTwiceClaimBtn, &silverTicketThriceClaimBtn})
        SetShown(*go, false);
    if (tier < 1 || tier > 3) return;
    const engine::Ref<engine::GameObject>* tickets[] = {&ticketClaimBtn, &ticketTwiceClaimBtn, &ticketThriceClaimBtn};
    const engine::Ref<engine::GameObject>* silver[] = {&silverTicketClaimBtn, &silverTicketTwiceClaimBtn,
                                                       &silverTicketThriceClaimBtn};
    SetShown(*(isSilverTicket ? silver : tickets)[tier - 1], true);
}

void BoosterCellUI::SetupNormal() {
    ShowCurrencyButton(1);
    SetShown(adsClaimBtn, true);
    SetShown(shareClaimBtn, false);
    SetShown(skipAdsHolder, false);
    GameConfig* config = formgame::Config();
    if (FormGame::Current() && config && config->canSkipAds) {
        ShowCurrencyButton(0);
        SetShown(adsClaimBtn, false);
        SetShown(skipAdsHolder, true);
    }
    // Runs last, as it may put the counted button in place of the ad or skip button just shown.
    if (config && config->allowCountAds) CheckResetAdsCount();
}

void BoosterCellUI::SetupShare() {
    ShowCurrencyButton(1);
    SetShown(adsClaimBtn, false);
    SetShown(adsClaimCountBtn, false);
    SetShown(shareClaimBtn, true);
    SetShown(skipAdsHolder, false);
}

void BoosterCellUI::SetupTwice() {
    ShowCurrencyButton(2);
    SetShown(adsClaimBtn, false);
    SetShown(adsClaimCountBtn, false);
    SetShown(shareClaimBtn, false);
    SetShown(skipAdsHolder, false);
}

void BoosterCellUI::SetupThrice() {
    ShowCurrencyButton(3);
    SetShown(adsClaimBtn, false);
    SetShown(adsClaimCountBtn, false);
    SetShown(shareClaimBtn, false);
    SetShown(skipAdsHolder, false);
}

void BoosterCellUI::CheckResetAdsCount() {
    const formgame::AdSlots slots = formgame::CheckAdSlots(slotMax, timeRefill);
    if (!slots.counting) return;
    SetShown(adsClaimBtn, false);
    SetShown(skipAdsHolder, false);
    SetShown(adsClaimCountBtn, true);
    // With 3 slots and 1 available this reads "1/3" and a countdown of refillIn seconds starts;
    // with 3 available the timer is hidden and nothing runs.
    if (adsProgressText) adsProgressText->SetText(std::to_string(slots.available) + "/" + std::to_string(slotMax));
    // A running countdown is stopped before another may start, so that two do not refill slots
    // side by side.
    StopCountTime();
    SetShown(adsClaimTimeHolder, slots.available < slotMax);
    if (slots.available < slotMax) ieCountTime = StartCoroutine(IECountTimeLeft(slots.refillIn));
}

// Writes the time, then waits a second: from 3 it shows 3, 2 and 1, and the slot refills after the
// third wait.
engine::Routine BoosterCellUI::IECountTimeLeft(int timeLeft) {
    while (timeLeft > 0) {
        if (countTimeText) countTimeText->SetText(ConvertIntToTime(timeLeft));
        --timeLeft;
        co_await engine::WaitForSeconds(1);
    }
    formgame::RefillAdSlot();
    // Cleared before the recheck, because CheckResetAdsCount calls StopCountTime, which would
    // otherwise stop this very coroutine while it runs.
    ieCountTime = {};
    CheckResetAdsCount();
}

void BoosterCellUI::StopCountTime() {
    if (ieCountTime) StopCoroutine(ieCountTime);
    ieCountTime = {};
}

std::string BoosterCellUI::ConvertIntToTime(int timeInt) { return PopupBooster::ConvertIntToTime(timeInt); }

namespace {

constexpr engine::Vector2 CELL_BUTTON{230, 100};

engine::Button* CellPrice(engine::Transform* parent, const std::string& name, int price, bool silver) {
    engine::Button* button = engine::UIFactory::CreateButton(parent, name, "", {0, 0}, CELL_BUTTON, UIStyle::PRIMARY);
    // The button is made with an empty caption; the icon and number take the label's place.
    if (engine::Transform* label = button->transform()->Find("Label")) label->gameObject()->SetActive(false);
    GameUI::Icon(button->transform(), "Currency", "ticket", {-40, 2}, 44,
                 silver ? GameUI::SILVER_COLOR : GameUI::TICKET_COLOR);
    GameUI::Number(button->transform(), "Price", std::to_string(price), 44, {36, 2}, {80, 80}, UIStyle::TEXT_LIGHT);
    return button;
}

}  // namespace

BoosterCellUI* BoosterCellUI::Create(engine::Transform* parent, const std::string& name, std::function<void()> onTap) {
    engine::RectTransform* cell = engine::UIFactory::CreateRect(parent, name, {0, 0}, {520, 110});
    auto* ui = cell->gameObject()->AddComponent<BoosterCellUI>();
    engine::Transform* t = cell->transform();
    // All buttons share this one handler, which is not told which was tapped. It is captured by
    // value, as the buttons outlive this call.
    auto bind = [onTap](engine::Button* button) { GameUI::OnClick(button, onTap); };
    // Two places in the row: the currency on the left, the ad (or its stand-ins) on the right.
    const float left = -135, right = 135;
    const char* names[2][3] = {{"TicketClaimBtn", "TicketTwiceClaimBtn", "TicketThriceClaimBtn"},
                               {"SilverTicketClaimBtn", "SilverTicketTwiceClaimBtn", "SilverTicketThriceClaimBtn"}};
    // Rows are the currency and columns the tier, in the order of names, so slots[1][2] is the
    // silver button priced 3.
    engine::Ref<engine::GameObject>* slots[2][3] = {
        {&ui->ticketClaimBtn, &ui->ticketTwiceClaimBtn, &ui->ticketThriceClaimBtn},
        {&ui->silverTicketClaimBtn, &ui->silverTicketTwiceClaimBtn, &ui->silverTicketThriceClaimBtn}};
    for (int silver = 0; silver < 2; ++silver)
        for (int tier = 0; tier < 3; ++tier) {
            engine::Button* button = CellPrice(t, names[silver][tier], tier + 1, silver == 1);
            engine::RectTransform::Of(button->transform())->SetAnchoredPosition({left, 0});
            bind(button);
            *slots[silver][tier] = button->gameObject();
        }
    engine::Button* ads =
        GameUI::Button(t, "AdsClaimBtn", "watch_ad", {right, 0}, CELL_BUTTON, UIStyle::SECONDARY, "video");
    bind(ads);
    ui->adsClaimBtn = ads->gameObject();
    engine::Button* counted =
        GameUI::Button(t, "AdsClaimCountBtn", "watch_ad", {right, 0}, CELL_BUTTON, UIStyle::SECONDARY, "video");
    bind(counted);
    engine::Image* progress = GameUI::Pill(counted->transform(), "Progress", {82, 52}, {96, 44}, UIStyle::DANGER);
    progress->raycastTarget = false;
    ui->adsProgressText =
        GameUI::Number(progress->transform(), "Value", "0/3", 26, {0, 0}, {90, 40}, UIStyle::TEXT_LIGHT);
    engine::Image* refill =
        GameUI::Pill(counted->transform(), "AdsClaimTimeHolder", {0, -66}, {150, 44}, GameUI::HUD_DARK);
    refill->raycastTarget = false;
    ui->countTimeText =
        GameUI::Number(refill->transform(), "CountTime", "10:00", 26, {0, 0}, {140, 40}, UIStyle::TEXT_LIGHT);
    ui->adsClaimTimeHolder = refill->gameObject();
    ui->adsClaimCountBtn = counted->gameObject();
    // Starts hidden; CheckResetAdsCount shows it when slots are counted.
    counted->gameObject()->SetActive(false);
    engine::Button* share =
        GameUI::Button(t, "ShareClaimBtn", "share", {right, 0}, CELL_BUTTON, UIStyle::HEADER, "share");
    bind(share);
    ui->shareClaimBtn = share->gameObject();
    engine::Button* skip =
        GameUI::Button(t, "SkipAdsHolder", "free", {right, 0}, CELL_BUTTON, UIStyle::PRIMARY, "no_ads");
    bind(skip);
    ui->skipAdsHolder = skip->gameObject();
    return ui;
}
