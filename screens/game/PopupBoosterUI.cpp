/*
 * Sells extra time and a starting bomb for one silver ticket each before a step begins, and builds
 * the panel that does so. Enabling the panel blocks the board and starts IELoadUI, which clears
 * the last opening's purchases, animates the panel in and counts down to CloseAction. A press on a
 * card goes through Toggle, which ends the countdown for good and moves one ticket between the
 * save and a bought flag. A flag stays true only from purchase to closing, so one still set at the
 * next opening marks a ticket to give back. CloseAction hides the panel, then either hands the
 * bomb to checkHammer or releases the board.
 */
#include "screens/game/PopupBoosterUI.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "board/GamePlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/BoosterManager.h"
#include "foundation/DataManager.h"
#include "foundation/UserConfigManager.h"
#include "screens/common/BtnEffect.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/MoveText.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/ScrollTex.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"
#include "screens/game/FormGameShared.h"

using engine::Color;
using engine::UIStyle;
using formgame::Save;

namespace {

// Accepts an unset reference, so the callers need not check which parts of the panel exist.
void SetShown(const engine::Ref<engine::GameObject>& go, bool value) {
    if (go) go->SetActive(value);
}

engine::CanvasGroup* GroupOf(const engine::Ref<engine::GameObject>& go) {
    return go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Diagonal stripes, two periods wide, for the ticker's scrolling backdrop (shown half a texture at a time).
engine::TextureId StripesTexture() {
    constexpr const char* NAME = "start_booster_stripes";
    // The texture is looked up by name first, so a panel built later reuses the stripes instead of
    // making them again.
    if (engine::TextureId id = engine::Textures::Find(NAME)) return id;
    constexpr int W = 128, H = 32, PERIOD = 64;
    std::vector<uint32_t> pixels(static_cast<size_t>(W * H));
    // The colour depends on x + y, which makes the bands diagonal: in row 0, x 0 to 31 take the
    // first colour and x 32 to 63 the second, while in row 1 the change already comes at x 31.
    // Width 128 holds exactly two periods of 64, so the right edge continues into the left one.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            pixels[static_cast<size_t>(y * W + x)] = ((x + y) % PERIOD) < PERIOD / 2 ? 0xFBC774FFu : 0xF7B456FFu;
    return engine::Textures::Create(NAME, W, H, std::move(pixels));
}

void SaveRecord() {
    if (DataManager* data = DataManager::Get()) data->SaveData();
}

}  // namespace

// The board is blocked at once, before the panel has animated in. A routine left from an earlier
// opening is stopped first, so that two countdowns never run together and close the panel early.
void PopupBoosterUI::OnEnable() {
    if (GamePlay* play = GamePlay::Peek()) play->blockPlay = true;
    if (loadRoutine) StopCoroutine(loadRoutine);
    loadRoutine = StartCoroutine(IELoadUI());
}

engine::Routine PopupBoosterUI::IELoadUI() {
    engine::Ref<PopupBoosterUI> self(this);
    // The flame starts on its own delay, apart from the steps below. The callback holds a
    // reference rather than the bare pointer, because the popup may be destroyed before the delay
    // ends.
    engine::Tween::DelayedCall(this, LOOP_DELAY, [self] {
        if (self) self->PlayWarningLoop();
    });
    DataManager::Data* save = Save();
    // Mended: an opening that follows one whose purchases were never handed to the step gives their
    // tickets back before it starts from nothing bought.
    const int unused = (buyBoosterTime ? 1 : 0) + (buyBoosterHammer ? 1 : 0);
    if (unused > 0 && save) {
        engine::Log::Info("Start boosters: " + std::to_string(unused) + " silver ticket(s) given back on reopening");
        save->silverTicket += unused;
        SaveRecord();
    }
    buyBoosterTime = buyBoosterHammer = false;
    SetShown(boosterTimeTicket, true);
    SetShown(boosterTimeBtn, true);
    SetShown(boosterTimeActive, false);
    SetShown(boosterHammerTicket, true);
    SetShown(boosterHammerBtn, true);
    SetShown(boosterHammerActive, false);
    // The starting bomb is offered only where the board can burn a plate; extra time then stands alone.
    if (boosterHammerBtn && boosterTimeBtn) {
        // The parent of a buy button is its whole card, so this hides the picture, name and price
        // along with the button. The time card then moves from -CELL_OFFSET to the middle, and
        // goes back if a later opening has the bomb.
        boosterHammerBtn->transform()->parent()->gameObject()->SetActive(static_cast<bool>(checkHammer));
        if (auto* card = engine::RectTransform::Of(boosterTimeBtn->transform()->parent()))
            card->SetAnchoredPosition({checkHammer ? -CELL_OFFSET : 0.0f, card->anchoredPosition().y});
    }
    numbTicket = save ? save->silverTicket : 0;
    if (lblNumbTicket) lblNumbTicket->SetText(std::to_string(numbTicket));
    const UserConfigManager* user = UserConfigManager::Peek();
    const int timeClose = user ? user->boosterConfigData.timeClose : 0;
    // A configured time under 6 falls back to DEFAULT_TIME, which also covers a missing config,
    // read as 0. So 5 gives the default and 6 gives six seconds, and a zero from the config never
    // becomes the divisor of the ring's fill.
    timeCounter = timeClose < 6 ? DEFAULT_TIME : static_cast<float>(timeClose);
    // Comes before the first wait, so a purchase made while the panel animates in is written after
    // the reset and not lost to it.
    BoosterManager::GetInstance().ResetBooster();
    co_await engine::WaitForEndOfFrame();

    if (engine::Transform* panel = transform()->Find("Panel"))
        if (auto* animator = panel->gameObject()->GetComponent<engine::UIAnimator>())
            animator->Play("show_start_booster");
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(SHOW_WAIT);

    _numbCounter = timeCounter;
    if (lblCounterTime) lblCounterTime->gameObject()->SetActive(true);
    SetShown(btnClose, true);
    if (engine::CanvasGroup* group = GroupOf(btnClose)) {
        // Ends the endless pulse of an earlier opening, which would otherwise fight the new fade
        // over the same alpha.
        engine::Tween::Kill(group);
        engine::Ref<engine::CanvasGroup> g(group);
        engine::Tween::To(
            group, [g] { return g ? g->alpha : 1.0f; },
            [g](float a) {
                if (g) g->alpha = a;
            },
            1.0f, 0.3f);
        // The pulse can be started together with the fade-in because it begins with a pause of 0.5
        // s, longer than the fade's 0.3 s, so the two do not change alpha at the same time.
        DofadeCanvansGroup(group);
    }
    // The value is drawn before it is lowered, so the ring starts full, and the loop ends only
    // once the counter is below zero. With 6 seconds the first pass shows a fill of 1 and "(6)";
    // at 3 the fill is 0.5. nearbyint rounds halves to the even number by default, so 2.5 shows as
    // 2 and 1.5 also as 2.
    while (_numbCounter >= 0) {
        if (imgCounter) imgCounter->SetFillAmount(_numbCounter / timeCounter);
        if (lblCounterTime)
            lblCounterTime->SetText(engine::Localization::Get("tap_to_close") + " (" +
                                    std::to_string(static_cast<int>(std::nearbyint(_numbCounter))) + ")");
        _numbCounter -= TICK;
        co_await engine::WaitForSeconds(TICK);
    }
    co_await engine::WaitForEndOfFrame();
    // The handle is dropped before closing so that CloseAction does not try to stop the routine
    // that is calling it.
    loadRoutine = {};
    CloseAction();
}

void PopupBoosterUI::DofadeCanvansGroup(engine::CanvasGroup* group) {
    if (!group) return;
    engine::Ref<engine::CanvasGroup> g(group);
    auto getter = [g] { return g ? g->alpha : 1.0f; };
    auto setter = [g](float a) {
        if (g) g->alpha = a;
    };
    engine::Tween::NewSequence(group)
        .AppendInterval(0.5f)
        .Append(engine::Tween::To(group, getter, setter, 0.5f, 0.4f))
        .Append(engine::Tween::To(group, getter, setter, 1.0f, 0.4f))
        .SetLoops(-1);
}

void PopupBoosterUI::PlayWarningLoop() {
    if (!warningSkeleton) return;
    engine::Tween::Kill(warningSkeleton.get());
    // The tween starts from the current angle, so the flame is set to -8 degrees first; a swing
    // cut off midway would otherwise give a lopsided arc. Yoyo then carries it to 8 and back, 0.6
    // s each way.
    warningSkeleton->SetLocalEulerAngles({0, 0, -8});
    engine::Tween::LocalRotateZ(warningSkeleton.get(), 8, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void PopupBoosterUI::Update() {
    // Until a second of running time has added up, the label keeps the balance IELoadUI wrote.
    // After that the balance is read from the save each frame, so tickets gained elsewhere, as in
    // the ticket shop, show up without a call to this panel.
    if (_checkTime < 1) {
        _checkTime += engine::Time::deltaTime;
        return;
    }
    if (DataManager::Data* save = Save(); save && lblNumbTicket) {
        numbTicket = save->silverTicket;
        lblNumbTicket->SetText(std::to_string(numbTicket));
    }
}

// Ends the automatic closing once the player has pressed a card: the label changes from the
// countdown to "continue", the ring is full again, and the panel stays until the close button is
// pressed.
void PopupBoosterUI::StopOpening() {
    if (loadRoutine) StopCoroutine(loadRoutine);
    loadRoutine = {};
    SetShown(btnClose, true);
    // A card can be pressed before IELoadUI has faded the close button in. With the routine
    // stopped nothing would raise its alpha from 0, so it is set here; a fade already under way is
    // left to finish.
    if (engine::CanvasGroup* group = GroupOf(btnClose); group && group->alpha <= 0) group->alpha = 1;
    if (lblCounterTime) {
        lblCounterTime->gameObject()->SetActive(true);
        lblCounterTime->SetText(engine::Localization::Get("continue"));
    }
    if (imgCounter) imgCounter->SetFillAmount(1);
}

// Buys the booster, or takes the purchase back if it is already bought. Returns true only when the
// flag and the balance have changed, and the callers pass the effect on to BoosterManager only
// then. With a balance of 1, the first press leaves 0 and sets the flag, and the second restores 1
// and clears it.
bool PopupBoosterUI::Toggle(bool& bought, engine::GameObject* button, engine::GameObject* mark) {
    // Comes before the checks, so a press that cannot be paid for also stops the countdown and the
    // panel does not close itself behind the shop.
    StopOpening();
    DataManager::Data* save = Save();
    if (!save) return false;
    if (bought) {
        bought = false;
        save->silverTicket += 1;
    } else if (save->silverTicket < 1) {
        FormGame* form = FormGame::Current();
        // The shop is given this panel before it opens. The press buys nothing, so the player has
        // to press the card again once there are tickets.
        if (form && form->popupShopTicket) form->popupShopTicket->prevGO = gameObject();
        if (form) form->OpenSilverTicketBtn();
        return false;
    } else {
        save->silverTicket -= 1;
        bought = true;
    }
    if (button) button->SetActive(!bought);
    if (mark) mark->SetActive(bought);
    UIFeedback::Click();
    SaveRecord();
    numbTicket = save->silverTicket;
    if (lblNumbTicket) lblNumbTicket->SetText(std::to_string(numbTicket));
    return true;
}

void PopupBoosterUI::BuyTimeAction() {
    if (!Toggle(buyBoosterTime, boosterTimeBtn.get(), boosterTimeActive.get())) return;
    // The bonus is assigned rather than added, so buying, taking back and buying again still gives
    // one bonus, and taking back leaves 0.
    BoosterManager::GetInstance().bonusTime = buyBoosterTime ? BONUS_SECONDS : 0;
    if (FormGame* form = FormGame::Current()) form->SetupTicketStatus();
}

void PopupBoosterUI::BuyHammerAction() {
    // Checked before Toggle, so no ticket is taken for a bomb the board has no callback to carry
    // out.
    if (!checkHammer) return;
    if (!Toggle(buyBoosterHammer, boosterHammerBtn.get(), boosterHammerActive.get())) return;
    BoosterManager::GetInstance().hammerBooster = buyBoosterHammer;
    if (FormGame* form = FormGame::Current()) form->SetupTicketStatus();
}

void PopupBoosterUI::BuyAllAction() {}

// Reached from the close button and from the end of the countdown, so the panel also clicks and
// vibrates when it closes by itself.
void PopupBoosterUI::CloseAction() {
    if (loadRoutine) StopCoroutine(loadRoutine);
    loadRoutine = {};
    gameObject()->SetActive(false);
    FormGame* form = FormGame::Current();
    // Whatever was bought now belongs to the step.
    const bool bomb = buyBoosterHammer && checkHammer;
    buyBoosterTime = buyBoosterHammer = false;
    // Another popup may have opened over the board meanwhile (the skip-ads offer): it lets the board go.
    const bool held = form && form->AnyLevelPopupOpen();
    // With a bomb the board is not unblocked here, and the fire object goes to checkHammer with
    // the board still blocked. Without one the board is freed, unless another popup is open, in
    // which case both block flags stay as they are.
    if (bomb) {
        checkHammer(hammerObj.get());
    } else if (!held) {
        if (GamePlay* play = GamePlay::Peek()) play->blockPlay = false;
        if (form) form->isBlockPlay = false;
    }
    if (form) {
        // The countdown follows the open popup and not the bomb: a bomb with no other popup open
        // still resumes the game.
        if (held)
            form->HoldCountDown();
        else
            form->ResumeGame();
        form->SetupCountTime();
    }
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// ---- The panel as the game screen places it ----

namespace {

// Plain pointers to the parts of a card that change later. Create copies them into the popup's
// references as soon as the card is built.
struct Cell {
    engine::GameObject* tag = nullptr;
    engine::GameObject* buy = nullptr;
    engine::GameObject* active = nullptr;
};

// Builds one card with its picture, name, price and two buttons. An empty badge text leaves the
// badge out, as the bomb does.
Cell BoosterCell(engine::Transform* parent, const std::string& name, engine::Vector2 at, const std::string& icon,
                 const std::string& term, const std::string& badge, Color face) {
    Cell cell;
    engine::Image* card = engine::UIFactory::CreateImage(parent, name, at, {340, 420}, UIStyle::PANEL, 36);
    card->borderColor = UIStyle::PANEL_BORDER;
    card->borderWidth = 4;
    card->shadowColor = UIStyle::Darker(UIStyle::PANEL_BORDER, 0.7f);
    card->shadowOffset = {0, -UIStyle::BUTTON_LIP};
    card->shadowSoftness = 2;
    card->raycastTarget = false;
    engine::Transform* t = card->transform();
    engine::Image* disc = engine::UIFactory::CreateImage(t, "Picture", {0, 95}, {170, 170}, face, 85);
    disc->raycastTarget = false;
    GameUI::Icon(disc->transform(), "Icon", icon, {0, 0}, 100, UIStyle::TEXT_LIGHT);
    if (!badge.empty()) {
        engine::Image* plus = GameUI::Pill(disc->transform(), "Badge", {60, -60}, {110, 54}, UIStyle::ACCENT);
        plus->raycastTarget = false;
        GameUI::Number(plus->transform(), "Value", badge, 32, {0, 0}, {100, 50}, UIStyle::TEXT_LIGHT);
    }
    GameUI::Label(t, "Name", term, 36, {0, -20}, {310, 56}, UIStyle::TEXT_DARK);
    engine::Image* tag = GameUI::Pill(t, "Price", {0, -80}, {150, 56}, GameUI::HUD_DARK);
    tag->raycastTarget = false;
    GameUI::Icon(tag->transform(), "Currency", "ticket", {-34, 0}, 34, GameUI::SILVER_COLOR);
    GameUI::Number(tag->transform(), "Value", "1", 34, {30, 0}, {60, 50}, UIStyle::TEXT_LIGHT);
    cell.tag = tag->gameObject();
    engine::Button* buy = GameUI::Button(t, "Buy", "buy", {0, -160}, {260, 100}, UIStyle::PRIMARY);
    buy->gameObject()->AddComponent<BtnEffect>()->tf = buy->transform();
    cell.buy = buy->gameObject();
    // Takes the same place and size as the buy button, so only one of the two may be shown at a
    // time. It starts hidden, matching a booster not yet bought, and Toggle swaps them.
    engine::Button* active = GameUI::Button(t, "Active", "bought", {0, -160}, {260, 100}, UIStyle::SECONDARY, "check");
    cell.active = active->gameObject();
    active->gameObject()->SetActive(false);
    return cell;
}

}  // namespace

PopupBoosterUI* PopupBoosterUI::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupStartBooster", {880, 1240}, "hard_level");
    auto* popup = frame.root->AddComponent<PopupBoosterUI>();
    engine::Transform* panel = frame.panel->transform();
    if (auto* animator = frame.panel->gameObject()->GetComponent<engine::UIAnimator>())
        animator->AddState("show_start_booster", engine::UIMotion::PopIn, 0.4f);
    engine::Ref<PopupBoosterUI> self(popup);
    auto bind = [self](engine::GameObject* go, void (PopupBoosterUI::*action)()) {
        GameUI::OnClick(go->GetComponent<engine::Button>(), self, action);
    };

    // The warning: a swaying flame over a ticker that says what the panel offers.
    engine::Text* flame = GameUI::Icon(panel, "Warning", "fire", {0, 462}, 110, UIStyle::DANGER);
    popup->warningSkeleton = flame->transform();
    popup->warningObj = flame->transform();
    engine::RectTransform* strip = engine::UIFactory::CreateRect(panel, "Ticker", {0, 335}, {800, 64});
    engine::Image* stripe =
        engine::UIFactory::CreateImage(strip->transform(), "Stripe", {0, 0}, {800, 64}, Color(1, 1, 1, 1), 32);
    stripe->SetSprite(StripesTexture());
    // Half the texture is 64 texels, one stripe period. A scroll of up to 0.5 therefore stays
    // inside the texture, and at 0.5 the picture looks the same as at 0, so starting the scroll
    // over leaves no visible jump.
    stripe->uvRect = engine::Rect(0, 0, 0.5f, 1);
    stripe->raycastTarget = false;
    auto* scroll = strip->gameObject()->AddComponent<ScrollTex>();
    scroll->img = stripe;
    scroll->speed = {0.1f, 0};
    scroll->period = {0.5f, 1};
    // The text box is 1400 wide in a strip of 800, so the mask cuts off what runs past the ends.
    strip->gameObject()->AddComponent<engine::RectMask2D>();
    engine::Text* ticker = GameUI::Label(strip->transform(), "Text", "start_booster_ticker", 34, {0, 0}, {1400, 60},
                                         UIStyle::TEXT_DARK, true);
    ticker->bestFit = false;
    // Best fit and wrapping are turned off to keep the message on one line at its full size while
    // it moves.
    ticker->wrap = false;
    engine::RectTransform::Of(ticker->transform())->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {1400, 60});
    ticker->alignment = engine::TextAnchor::MiddleLeft;
    ticker->gameObject()->AddComponent<MoveText>()->speed = 120;

    engine::Image* balance = GameUI::Pill(panel, "Balance", {-270, 240}, {250, 76}, GameUI::HUD_DARK);
    GameUI::Icon(balance->transform(), "Icon", "ticket", {-78, 0}, 42, GameUI::SILVER_COLOR);
    popup->lblNumbTicket =
        GameUI::Number(balance->transform(), "Value", "0", 40, {24, 0}, {150, 70}, UIStyle::TEXT_LIGHT);

    engine::RectTransform* boosters = engine::UIFactory::CreateRect(panel, "Boosters", {0, -30}, {800, 440});
    popup->boosterObj = boosters->transform();
    // The "+30s" badge is plain text and does not follow BONUS_SECONDS, so the two have to be
    // changed together.
    Cell time = BoosterCell(boosters->transform(), "BoosterTime", {-CELL_OFFSET, 0}, "clock", "booster_time", "+30s",
                            UIStyle::SECONDARY);
    popup->boosterTimeTicket = time.tag;
    popup->boosterTimeBtn = time.buy;
    popup->boosterTimeActive = time.active;
    // Both buttons of a card run the same action, since Toggle decides from the flag whether the
    // press buys or takes back.
    bind(time.buy, &PopupBoosterUI::BuyTimeAction);
    bind(time.active, &PopupBoosterUI::BuyTimeAction);
    Cell bomb = BoosterCell(boosters->transform(), "BoosterHammer", {CELL_OFFSET, 0}, "bomb", "starting_bomb", "",
                            UIStyle::DANGER);
    popup->boosterHammerTicket = bomb.tag;
    popup->boosterHammerBtn = bomb.buy;
    popup->boosterHammerActive = bomb.active;
    bind(bomb.buy, &PopupBoosterUI::BuyHammerAction);
    bind(bomb.active, &PopupBoosterUI::BuyHammerAction);
    // The fire the starting bomb throws at its plate.
    engine::GameObject* fire = engine::GameObject::Create("Fire");
    fire->SetActive(false);
    popup->hammerObj = fire;

    // The close button with the ring that counts down to the panel closing by itself.
    engine::Button* close = GameUI::Button(panel, "BtnClose", "", {0, -420}, {600, 130}, UIStyle::PRIMARY);
    auto* group = close->gameObject()->AddComponent<engine::CanvasGroup>();
    // Starts fully transparent and hidden; IELoadUI shows it after the opening wait and fades it
    // in.
    group->alpha = 0;
    popup->btnClose = close->gameObject();
    if (engine::Transform* label = close->transform()->Find("Label")) {
        // The label's text is written by the countdown and by StopOpening, so the component that
        // would fill it from a fixed term is removed.
        if (auto* formatter = label->gameObject()->GetComponent<LocalizeStringFormatter>()) engine::Destroy(formatter);
        popup->lblCounterTime = label->gameObject()->GetComponent<engine::Text>();
        engine::RectTransform* rect = engine::RectTransform::Of(label);
        // Makes room for the ring: about the button's middle the ring covers x from -282 to -194,
        // and a label 460 wide centred on 46 begins at -184.
        rect->SetAnchoredPosition({46, 2});
        rect->SetSizeDelta({460, 110});
    }
    engine::Image* ring =
        engine::UIFactory::CreateImage(close->transform(), "Ring", {-238, 0}, {88, 88}, UIStyle::ACCENT);
    ring->SetSprite("ring");
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = static_cast<int>(engine::Image::RadialOrigin::Top);
    ring->raycastTarget = false;
    popup->imgCounter = ring;
    bind(close->gameObject(), &PopupBoosterUI::CloseAction);
    close->gameObject()->SetActive(false);
    // Hidden last, once everything is wired; showing the root later runs OnEnable and starts the
    // offer.
    frame.root->SetActive(false);
    return popup;
}
