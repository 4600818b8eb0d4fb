/*
 * Runs the popup that offers a booster, or deals with a bomb: it sets picture and texts, decides
 * which payment buttons show and centres them. Create builds it hidden and binds the buttons;
 * SetUp or SetUpBoomb then picks the content, and enabling the popup runs LayoutButtons. The
 * booster id and isSilverTicket carry the choice into that layout, so they need to be set before
 * the popup is enabled. While ad slots are counted, a coroutine shows the time to the next refill
 * and lays the row out again when it ends; disabling the popup stops it.
 */
#include "screens/game/PopupBooster.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
#include "foundation/UserConfigManager.h"
#include "screens/common/BtnEffect.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/PopupEffect.h"
#include "screens/game/FormGame.h"
#include "screens/game/FormGameShared.h"

using engine::Color;
using engine::UIStyle;
using formgame::Save;

namespace {

// Accepts an empty reference, so the layout code can switch parts without testing whether they
// were built.
void SetShown(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

bool IsShown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

// ---- Set-up of a booster ----

void PopupBooster::SetUp(int boosterId) {
    // An id out of range falls back to 1, the hint, so the popup still has valid content. The
    // bomb's id 7 is set by SetUpBoomb and has no case in the switch below.
    if (boosterId < 0 || boosterId >= BOOSTER_COUNT) {
        engine::Log::Warning("Booster popup: no booster " + std::to_string(boosterId) + ", the hint is offered");
        boosterId = 1;
    }
    currentBoosterId = boosterId;
    // The popup is reused, so whatever SetUpBoomb last changed is undone here: the bomb pictures
    // go off and the booster picture comes back.
    if (timerBomb && moveBomb) {
        timerBomb->SetActive(false);
        moveBomb->SetActive(false);
    }
    if (boosterImg) boosterImg->gameObject()->SetActive(true);
    switch (boosterId) {
        case 0: SetupReplay(); break;
        case 1: SetupHint(); break;
        case 2: SetupScrew(); break;
        case 3: SetupHole(); break;
        case 4: SetupTime(); break;
        case 5: SetupUndo(); break;
        case 6: SetupHammer(); break;
        default: break;
    }
}

// Type 0 shows the timer bomb and type 1 the move bomb. Another type shows neither picture and
// takes the timer text. The bomb object is only remembered here, for the code that acts on the
// choice.
void PopupBooster::SetUpBoomb(int type, engine::GameObject* bomb) {
    boombLose = bomb;
    currentBoosterId = 7;
    boomType = type;
    if (boosterImg) boosterImg->gameObject()->SetActive(false);
    SetShown(timerBomb, type == 0);
    SetShown(moveBomb, type == 1);
    if (boosterDesc) boosterDesc->SetAllParam("", type == 1 ? "bombMove" : "bombTimer");
    if (boosterTitle) boosterTitle->SetAllParam("", "booster_bomb");
}

// The sprite is set before SetNativeSize, since the size is taken from the sprite now in place.
// Note the order of the arguments: the description's term comes before the title's.
void PopupBooster::ShowPicture(const std::string& sprite, const std::string& term, const std::string& title) {
    if (boosterTitle) boosterTitle->SetAllParam("", title);
    if (boosterImg) {
        boosterImg->SetSprite(sprite);
        boosterImg->SetNativeSize();
    }
    if (boosterDesc) boosterDesc->SetAllParam("", term);
}

void PopupBooster::SetupReplay() { ShowPicture(replayIcon, "replay", "booster_replay"); }
void PopupBooster::SetupHint() { ShowPicture(hintIcon, "hint", "booster_hint"); }
void PopupBooster::SetupScrew() { ShowPicture(screwIcon, "screwStr", "booster_screw"); }
void PopupBooster::SetupHole() { ShowPicture(holeIcon, "holeStr", "booster_hole"); }
void PopupBooster::SetupTime() { ShowPicture(timeIcon, "timeStr", "booster_time"); }
void PopupBooster::SetupUndo() { ShowPicture(undoIcon, "undoStr", "booster_undo"); }
void PopupBooster::SetupHammer() { ShowPicture(hammerIcon, "hammerStr", "booster_hammer"); }

// Only the hammer, id 6, has a condition: userBoosterHammer must be set. Other ids pass, whether
// or not they are known.
bool PopupBooster::CanApply(int id) { return id != 6 || static_cast<bool>(userBoosterHammer); }

std::string PopupBooster::BoomTypeName(int type) { return type == 1 ? "Move" : "Timer"; }

// ---- Layout ----

void PopupBooster::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    LayoutButtons();
}

// Without this the countdown could refill a slot and rearrange the row of a closed popup.
void PopupBooster::OnDisable() { StopCountTime(); }

// Runs on enabling, so balances and buttons follow the save as it is at that moment. The steps
// build on each other: a payment layout, then the extra hole's own offer over it, then the spacing
// of what is left visible.
void PopupBooster::LayoutButtons() {
    if (DataManager::Data* save = Save()) {
        if (ticketText) ticketText->SetText(std::to_string(save->ticket));
        if (silverTicketText) silverTicketText->SetText(std::to_string(save->silverTicket));
    }
    SetShown(silverTicketHolder, isSilverTicket);
    SetShown(ticketHolder, !isSilverTicket);
    FormGame* form = FormGame::Current();
    GameConfig* config = formgame::Config();
    DataManager::Data* save = Save();
    // Thrice is tested first, so it wins if both flags are set. Without a form neither applies,
    // and one of the two ordinary layouts is used.
    if (form && form->isThrice)
        SetupThrice();
    else if (form && form->isTwice)
        SetupTwice();
    else if (save && config && save->rewardShareCount < config->shareCapping)
        SetupNormal();
    else
        SetupShare();
    // Switched off first because an earlier opening may have left it on. CheckHoleConfig has to
    // follow the payment layout, since it hides what that layout showed.
    SetShown(holeConfig, false);
    // The extra hole may be offered to new players in their own way.
    if (currentBoosterId == 3) CheckHoleConfig();
    // Has to be last, as it measures the buttons that are visible.
    ArrangeRow();
}

// Hides the six currency buttons and then shows at most one. Tier 0, or another value outside 1 to
// 3, leaves them hidden, which callers use to clear the currency offer.
void PopupBooster::ShowCurrencyButton(int tier) {
    for (auto* go : {&ticketClaimBtn, &ticketTwiceClaimBtn, &ticketThriceClaimBtn, &silverTicketClaimBtn,
                     &silverTicketTwiceClaimBtn, &silverTicketThriceClaimBtn})
        SetShown(*go, false);
    if (tier < 1 || tier > 3) return;
    const engine::Ref<engine::GameObject>* tickets[] = {&ticketClaimBtn, &ticketTwiceClaimBtn, &ticketThriceClaimBtn};
    const engine::Ref<engine::GameObject>* silver[] = {&silverTicketClaimBtn, &silverTicketTwiceClaimBtn,
                                                       &silverTicketThriceClaimBtn};
    // Tiers count from 1 and the arrays from 0: tier 2 with isSilverTicket set picks index 1 of
    // the silver list, the silver button with price 2.
    SetShown(*(isSilverTicket ? silver : tickets)[tier - 1], true);
}

void PopupBooster::SetupNormal() {
    ShowCurrencyButton(1);
    SetShown(adsClaimBtn, true);
    SetShown(shareClaimBtn, false);
    SetShown(skipAdsHolder, false);
    GameConfig* config = formgame::Config();
    // A skip-ads period offers the booster for free in place of the currency and the ad.
    if (FormGame::Current() && config && config->canSkipAds) {
        ShowCurrencyButton(0);
        SetShown(adsClaimBtn, false);
        SetShown(skipAdsHolder, true);
    }
    // Comes after the plain ad button is set up, because it may swap that button for the counted
    // one.
    if (config && config->allowCountAds) CheckResetAdsCount();
}

// The counted ad button is hidden along with the plain one, since it may still be on from an
// earlier layout.
void PopupBooster::SetupShare() {
    ShowCurrencyButton(1);
    SetShown(adsClaimBtn, false);
    SetShown(adsClaimCountBtn, false);
    SetShown(shareClaimBtn, true);
    SetShown(skipAdsHolder, false);
}

// Leaves the currency button with price 2 as the sole way to pay; ads, sharing and the free offer
// are hidden.
void PopupBooster::SetupTwice() {
    ShowCurrencyButton(2);
    SetShown(adsClaimBtn, false);
    SetShown(adsClaimCountBtn, false);
    SetShown(shareClaimBtn, false);
    SetShown(skipAdsHolder, false);
}

// Like SetupTwice, but with the button of price 3.
void PopupBooster::SetupThrice() {
    ShowCurrencyButton(3);
    SetShown(adsClaimBtn, false);
    SetShown(adsClaimCountBtn, false);
    SetShown(shareClaimBtn, false);
    SetShown(skipAdsHolder, false);
}

// ---- The day's ad slots ----

void PopupBooster::CheckResetAdsCount() {
    // If slots are not being counted, the method returns and the layout stays as the caller made
    // it.
    const formgame::AdSlots slots = formgame::CheckAdSlots(slotMax, timeRefill);
    if (!slots.counting) return;
    SetShown(adsClaimBtn, false);
    SetShown(skipAdsHolder, false);
    SetShown(adsClaimCountBtn, true);
    if (adsProgressText) adsProgressText->SetText(std::to_string(slots.available) + "/" + std::to_string(slotMax));
    // An older countdown is stopped before a new one starts, so two never write to the same text.
    // With 2 of 3 slots available the button reads 2/3 and a countdown runs; at 3 of 3 the time is
    // hidden and none is started.
    StopCountTime();
    SetShown(adsClaimTimeHolder, slots.available < slotMax);
    if (slots.available < slotMax) ieCountTime = StartCoroutine(IECountTimeLeft(slots.refillIn));
}

// Shows the time, then waits a second: from 2 it shows 00:02 and 00:01 and then refills one slot.
// A start value of 0 or less refills at once. If slots are still missing after that,
// CheckResetAdsCount starts the next countdown.
engine::Routine PopupBooster::IECountTimeLeft(int timeLeft) {
    while (timeLeft > 0) {
        if (countTimeText) countTimeText->SetText(ConvertIntToTime(timeLeft));
        --timeLeft;
        co_await engine::WaitForSeconds(1);
    }
    formgame::RefillAdSlot();
    // The handle is emptied before CheckResetAdsCount, which calls StopCountTime; otherwise this
    // coroutine would ask to stop itself while it is still running.
    ieCountTime = {};
    CheckResetAdsCount();
    ArrangeRow();
}

// Can be called when nothing is running. The handle is emptied so that a later call does not stop
// the same coroutine again.
void PopupBooster::StopCountTime() {
    if (ieCountTime) StopCoroutine(ieCountTime);
    ieCountTime = {};
}

// Gives minutes and seconds: 125 becomes 02:05. Minutes do not roll over into hours, so 3600
// becomes 60:00, and a negative time is shown as 00:00.
std::string PopupBooster::ConvertIntToTime(int timeInt) {
    timeInt = std::max(0, timeInt);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", timeInt / 60, timeInt % 60);
    return text;
}

// ---- Extra-hole options for new players ----

void PopupBooster::CheckHoleConfig() {
    UserConfigManager* user = UserConfigManager::Peek();
    if (!holeConfig || !user) return;
    SetShown(holeConfig, false);
    // Users of another type, or an action outside 1 to 4, keep the layout that LayoutButtons has
    // already made.
    if (user->GetUserType() != UserConfigManager::UserType::NewUser) return;
    const int action = user->userHoleConfigData.actionID;
    if (action < 1 || action > 4) return;
    // Clears the ordinary offer before the special one is built. The silver balance goes too,
    // because the ticket button of this offer is bound to UseTicket.
    SetShown(silverTicketHolder, false);
    ShowCurrencyButton(0);
    SetShown(adsClaimBtn, false);
    SetShown(adsClaimCountBtn, false);
    SetShown(skipAdsHolder, false);
    SetShown(shareClaimBtn, false);
    if (!FormGame::Current()) return;
    GameConfig* config = formgame::Config();
    // The free button belongs to the payment row, so in a skip-ads period holeConfig stays hidden
    // and that one button is shown instead.
    if (config && config->canSkipAds) {
        SetShown(skipAdsHolder, true);
        return;
    }
    SetShown(holeConfig, true);
    // Action 1 offers the ad alone and 2 the tickets alone. Action 3 offers tickets and adds the
    // ad if CheckUserShowAds agrees; 4 offers the ad and adds tickets if CheckUserShowTicket
    // agrees. The ticket balance is visible just when the ticket button is.
    switch (action) {
        case 1:
            SetShown(ticketHolder, false);
            SetShown(adsHoleConfig, true);
            SetShown(ticketHoleConfig, false);
            break;
        case 2:
            SetShown(ticketHolder, true);
            SetShown(adsHoleConfig, false);
            SetShown(ticketHoleConfig, true);
            break;
        case 3:
            SetShown(ticketHolder, true);
            SetShown(adsHoleConfig, user->CheckUserShowAds());
            SetShown(ticketHoleConfig, true);
            break;
        default:
            SetShown(ticketHolder, user->CheckUserShowTicket());
            SetShown(adsHoleConfig, true);
            SetShown(ticketHoleConfig, user->CheckUserShowTicket());
            break;
    }
}

// Centres the visible children of both rows. Two buttons 330 wide with the gap of 36 take 696, so
// x starts at -348 and the centres land at -183 and 183; a single button lands at 0.
void PopupBooster::ArrangeRow() {
    constexpr float GAP = 36;
    for (engine::GameObject* row : {paymentRow.get(), holeConfig.get()}) {
        if (!row) continue;
        std::vector<engine::RectTransform*> shown;
        float width = 0;
        for (engine::Transform* child : row->transform()->children()) {
            // Tests the child's own flag, so a row that is itself hidden is still arranged by the
            // buttons chosen for it.
            if (!child->gameObject()->activeSelf()) continue;
            if (auto* rect = engine::RectTransform::Of(child)) {
                shown.push_back(rect);
                width += rect->sizeDelta().x;
            }
        }
        // Besides having nothing to place, an empty list would make size() - 1 wrap round to a
        // huge unsigned number.
        if (shown.empty()) continue;
        float x = -(width + GAP * static_cast<float>(shown.size() - 1)) / 2;
        for (engine::RectTransform* rect : shown) {
            const float w = rect->sizeDelta().x;
            // Only x is changed; the height a button was given at creation is kept.
            rect->SetAnchoredPosition({x + w / 2, rect->anchoredPosition().y});
            x += w + GAP;
        }
    }
}

// ---- The popup as the game screen places it ----

namespace {

constexpr engine::Vector2 PAY_SIZE{330, 150};

// A currency button: the currency's icon and the price.
engine::Button* PriceButton(engine::Transform* row, const std::string& name, int price, bool silver) {
    engine::Button* button = engine::UIFactory::CreateButton(row, name, "", {0, 0}, PAY_SIZE, UIStyle::PRIMARY);
    // The button is made with a label of its own. It is hidden because the icon and the number
    // take its place.
    if (engine::Transform* label = button->transform()->Find("Label")) label->gameObject()->SetActive(false);
    GameUI::Icon(button->transform(), "Currency", "ticket", {-56, 2}, 64,
                 silver ? GameUI::SILVER_COLOR : GameUI::TICKET_COLOR);
    GameUI::Number(button->transform(), "Price", std::to_string(price), 62, {48, 2}, {120, 100}, UIStyle::TEXT_LIGHT);
    return button;
}

// A balance pill over the picture.
engine::Text* BalancePill(engine::Transform* panel, const std::string& name, Color color, engine::GameObject*& holder) {
    // Both balance pills are built on this same spot; LayoutButtons shows one of them, depending
    // on isSilverTicket.
    engine::Image* pill = GameUI::Pill(panel, name, {-250, 330}, {250, 80}, GameUI::HUD_DARK);
    GameUI::Icon(pill->transform(), "Icon", "ticket", {-78, 0}, 44, color);
    holder = pill->gameObject();
    return GameUI::Number(pill->transform(), "Value", "0", 40, {24, 0}, {150, 70}, UIStyle::TEXT_LIGHT);
}

}  // namespace

PopupBooster* PopupBooster::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupBooster", {880, 960}, "booster_title");
    auto* popup = frame.root->AddComponent<PopupBooster>();
    popup->popupGO = frame.root;
    popup->boosterTitle = frame.title->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Transform* panel = frame.panel->transform();
    // The frame's own pop-in is replaced by the popup effect (scale 0.7 to 1 with an overshoot).
    if (auto* effect = frame.panel->gameObject()->AddComponent<PopupEffect>()) {
        effect->popupTf = panel;
        effect->scaleTarget = 1;
    }
    engine::Ref<PopupBooster> self(popup);
    // Wraps GameUI::OnClick so that the buttons below name just a method of this popup.
    auto bind = [self](engine::Button* button, void (PopupBooster::*action)()) {
        GameUI::OnClick(button, self, action);
    };

    // BalancePill writes the pill's object here. The variable is used twice, so the value must be
    // stored in its field before the next call.
    engine::GameObject* holder = nullptr;
    popup->ticketText = BalancePill(panel, "TicketHolder", GameUI::TICKET_COLOR, holder);
    popup->ticketHolder = holder;
    popup->silverTicketText = BalancePill(panel, "SilverTicketHolder", GameUI::SILVER_COLOR, holder);
    popup->silverTicketHolder = holder;

    engine::Image* disc =
        engine::UIFactory::CreateImage(panel, "Picture", {0, 150}, {300, 300}, UIStyle::SECONDARY, 150);
    disc->shadowColor = UIStyle::Darker(UIStyle::SECONDARY, 0.7f);
    disc->shadowOffset = {0, -10};
    disc->shadowSoftness = 2;
    disc->raycastTarget = false;
    engine::Image* picture =
        engine::UIFactory::CreateImage(disc->transform(), "BoosterImg", {0, 0}, {128, 128}, UIStyle::TEXT_LIGHT);
    picture->raycastTarget = false;
    // SetNativeSize in ShowPicture changes the size and not this scale, so a sprite 128 wide shows
    // at 192 inside the disc of 300.
    picture->transform()->SetLocalScale({1.5f, 1.5f, 1});
    popup->boosterImg = picture;
    // The bombs share the disc with the booster picture, so one of the three should show at a
    // time. The small clock and arrow are children of their bombs and appear and vanish with them.
    popup->timerBomb =
        GameUI::Icon(disc->transform(), "TimerBomb", "bomb", {0, 0}, 170, UIStyle::TEXT_DARK)->gameObject();
    GameUI::Icon(popup->timerBomb->transform(), "Clock", "clock", {62, -58}, 64, UIStyle::ACCENT);
    popup->moveBomb = GameUI::Icon(disc->transform(), "MoveBomb", "bomb", {0, 0}, 170, UIStyle::DANGER)->gameObject();
    GameUI::Icon(popup->moveBomb->transform(), "Steps", "right", {62, -58}, 64, UIStyle::ACCENT);
    popup->timerBomb->SetActive(false);
    popup->moveBomb->SetActive(false);
    popup->boosterDesc =
        GameUI::Label(panel, "BoosterDesc", "hint", UIStyle::BODY_SIZE, {0, -85}, {760, 120}, UIStyle::TEXT_DARK, false)
            ->gameObject()
            ->GetComponent<LocalizeStringFormatter>();

    // The payment row: one currency button, then an ad, a counted ad, a share or the skip-ads button.
    engine::RectTransform* row = engine::UIFactory::CreateRect(panel, "PaymentRow", {0, -270}, {820, 200});
    popup->paymentRow = row->gameObject();
    engine::Transform* r = row->transform();
    // This table and the one below are read with the same two indices, currency first and then
    // tier, so a change of order in one has to be made in the other.
    const char* names[2][3] = {{"TicketClaimBtn", "TicketTwiceClaimBtn", "TicketThriceClaimBtn"},
                               {"SilverTicketClaimBtn", "SilverTicketTwiceClaimBtn", "SilverTicketThriceClaimBtn"}};
    engine::Ref<engine::GameObject>* slots[2][3] = {
        {&popup->ticketClaimBtn, &popup->ticketTwiceClaimBtn, &popup->ticketThriceClaimBtn},
        {&popup->silverTicketClaimBtn, &popup->silverTicketTwiceClaimBtn, &popup->silverTicketThriceClaimBtn}};
    for (int silver = 0; silver < 2; ++silver)
        for (int tier = 0; tier < 3; ++tier) {
            engine::Button* button = PriceButton(r, names[silver][tier], tier + 1, silver == 1);
            // The three tiers of a currency share one handler, which is not told the button or its
            // price. It has to find out what to charge from other state.
            bind(button, silver ? &PopupBooster::UseSilverTicket : &PopupBooster::UseTicket);
            *slots[silver][tier] = button->gameObject();
        }
    engine::Button* ads = GameUI::Button(r, "AdsClaimBtn", "watch_ad", {0, 0}, PAY_SIZE, UIStyle::SECONDARY, "video");
    bind(ads, &PopupBooster::WatchBooster);
    ads->gameObject()->AddComponent<BtnEffect>()->tf = ads->transform();
    popup->adsClaimBtn = ads->gameObject();

    engine::Button* counted =
        GameUI::Button(r, "AdsClaimCountBtn", "watch_ad", {0, 0}, PAY_SIZE, UIStyle::SECONDARY, "video");
    bind(counted, &PopupBooster::WatchBoosterCount);
    // The progress badge and the refill time are children of the counted button and are hidden
    // with it. Their texts are start values until CheckResetAdsCount writes the real ones.
    engine::Image* progress = GameUI::Pill(counted->transform(), "Progress", {110, 78}, {120, 56}, UIStyle::DANGER);
    progress->raycastTarget = false;
    popup->adsProgressText =
        GameUI::Number(progress->transform(), "Value", "0/3", 32, {0, 0}, {110, 50}, UIStyle::TEXT_LIGHT);
    engine::Image* refill =
        GameUI::Pill(counted->transform(), "AdsClaimTimeHolder", {0, -100}, {200, 56}, GameUI::HUD_DARK);
    refill->raycastTarget = false;
    GameUI::Icon(refill->transform(), "Clock", "clock", {-66, 0}, 30, UIStyle::ACCENT);
    popup->countTimeText =
        GameUI::Number(refill->transform(), "CountTime", "10:00", 32, {18, 0}, {130, 50}, UIStyle::TEXT_LIGHT);
    popup->adsClaimTimeHolder = refill->gameObject();
    popup->adsClaimCountBtn = counted->gameObject();
    counted->gameObject()->SetActive(false);

    engine::Button* share = GameUI::Button(r, "ShareClaimBtn", "share", {0, 0}, PAY_SIZE, UIStyle::HEADER, "share");
    bind(share, &PopupBooster::UseShare);
    popup->shareClaimBtn = share->gameObject();
    engine::Button* skip = GameUI::Button(r, "SkipAdsHolder", "free", {0, 0}, PAY_SIZE, UIStyle::PRIMARY, "no_ads");
    bind(skip, &PopupBooster::UseSkipAds);
    popup->skipAdsHolder = skip->gameObject();

    // The extra hole as new players are offered it: an ad, tickets, or both.
    engine::RectTransform* hole = engine::UIFactory::CreateRect(panel, "HoleConfig", {0, -270}, {820, 200});
    popup->holeConfig = hole->gameObject();
    engine::Button* holeAds =
        GameUI::Button(hole->transform(), "AdsHoleConfig", "watch_ad", {0, 0}, PAY_SIZE, UIStyle::SECONDARY, "video");
    // The two buttons of this row use the same handlers as the plain ad and ticket buttons, so a
    // change to those handlers affects both offers.
    bind(holeAds, &PopupBooster::WatchBooster);
    popup->adsHoleConfig = holeAds->gameObject();
    engine::Button* holeTicket = PriceButton(hole->transform(), "TicketHoleConfig", 1, false);
    bind(holeTicket, &PopupBooster::UseTicket);
    popup->ticketHoleConfig = holeTicket->gameObject();
    hole->gameObject()->SetActive(false);

    bind(engine::UIFactory::CreateIconButton(panel, "Close", "close", {405, 440}, 110, UIStyle::DANGER),
         &PopupBooster::Close);
    // Stays hidden until it is needed. Content is set first and the root activated after, so that
    // OnEnable lays out the right offer.
    frame.root->SetActive(false);
    return popup;
}
