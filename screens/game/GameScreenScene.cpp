/*
 * Builds the game scene in code: the board first, then one canvas that holds the HUD, the win
 * effects, the praise, the no-move warning and the popups. BuildGameScene adds a FormGame to the
 * canvas and hands it to the builders that have something to store. They write widgets into its
 * public fields, which is how the form later reaches them, and they bind the buttons to its
 * methods. The praise and the no-move warning are wired to their own components instead. Most
 * positions are offsets worked out from the sizes of neighbouring parts, so a changed size often
 * means a changed offset elsewhere.
 */
#include "screens/game/GameScreenScene.h"

#include "board/GameScene.h"
#include "board/UndoManager.h"
#include "board/WarningNoMoveControl.h"
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/Seam.h"
#include "screens/common/IScreenPopups.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/VFX_txt.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"
#include "screens/game/PopupCheat.h"
#include "screens/game/PopupChestPrize.h"
#include "screens/game/PopupHint.h"
#include "screens/game/PopupLevelChest.h"
#include "screens/game/PopupLose.h"
#include "screens/game/PopupPause.h"
#include "screens/game/PopupRating.h"
#include "screens/game/PopupBoosterUI.h"
#include "screens/game/PopupWarning.h"
#include "screens/game/PopupWin.h"

using engine::Color;
using engine::Transform;
using engine::UIFactory;
using engine::UIStyle;
using engine::Vector2;

namespace {

constexpr Color HUD_DARK = GameUI::HUD_DARK;
constexpr Color TICKET_COLOR = GameUI::TICKET_COLOR;
constexpr Color SILVER_COLOR = GameUI::SILVER_COLOR;
constexpr Color GOLD_COLOR = GameUI::GOLD_COLOR;

// Binds a click to an action on the form. The handler keeps its own copy of the action, so an
// action must not capture locals of the builder by reference. It tests the form at click time, so
// a click that comes when the form is gone does nothing.
template <class F>
void OnClick(engine::Button* button, engine::Ref<FormGame> form, F action) {
    button->onClick.AddListener([form, action] {
        if (form) action(*form);
    });
}

// Anchors a rect to the top (edge 1) or bottom (edge 0) middle of its parent, its own top (bottom) edge
// `offset` units from the parent's and `x` from the middle: the HUD keeps to the window's edges whatever
// its shape.
engine::RectTransform* ToEdge(engine::RectTransform* rect, float edge, float offset, float x = 0) {
    // Anchor and pivot are the same point, so the offset is measured from edge to edge. The sign
    // turns at the top because y grows upwards: an offset of 24 gives y = -24 for edge 1 and y =
    // 24 for edge 0. The rect keeps its present size.
    rect->Place({0.5f, edge}, {0.5f, edge}, {x, edge > 0 ? -offset : offset}, rect->sizeDelta());
    return rect;
}

// The size has to be given at creation, because ToEdge reads it back from the rect. The zero
// position is only a start value that ToEdge replaces.
engine::RectTransform* EdgeRect(Transform* parent, const std::string& name, float edge, float offset, Vector2 size) {
    return ToEdge(UIFactory::CreateRect(parent, name, {0, 0}, size), edge, offset);
}

// A currency pill: coloured icon disc, balance and a small "+" that opens the shop. Returns the balance text.
engine::Text* CurrencyPill(Transform* parent, const std::string& name, const std::string& icon, Color color,
                           Vector2 position, engine::Ref<engine::Transform>& iconTarget, engine::Button*& plus) {
    // The inner positions follow from this size. At a width of 276 the disc's centre is at x =
    // -94, which leaves 2 units between its 84-unit circle and the pill's left end, and the plus
    // button's centre is at x = 100.
    constexpr Vector2 SIZE{276, 92};
    engine::Image* pill = GameUI::Pill(parent, name, position, SIZE, HUD_DARK);
    engine::Image* disc = UIFactory::CreateImage(pill->transform(), "Icon", {-SIZE.x / 2 + 44, 0}, {84, 84}, color, 42);
    disc->shadowColor = UIStyle::Darker(color, 0.65f);
    disc->shadowOffset = {0, -6};
    disc->shadowSoftness = 2;
    disc->raycastTarget = false;
    GameUI::Icon(disc->transform(), "Glyph", icon, {0, 0}, 46, UIStyle::TEXT_LIGHT);
    // Goes straight into the caller's field, so the form can find the place of this currency's
    // icon on the screen.
    iconTarget = disc->transform();
    engine::Text* value = GameUI::Number(pill->transform(), "Value", "0", 44, {4, 0}, {130, 80}, UIStyle::TEXT_LIGHT);
    plus = UIFactory::CreateIconButton(pill->transform(), "Plus", "plus", {SIZE.x / 2 - 38, 0}, 62, UIStyle::PRIMARY);
    return value;
}

// A booster card: a cream card with the booster's glyph, a price badge on its lower edge, and its name
// under it on the backdrop (one of the labels that dark-bottomed backdrops whiten).
engine::Button* BoosterButton(Transform* parent, FormGame* form, const std::string& name, const std::string& icon,
                              const std::string& term, Color face, Color currency) {
    // The slot is what the row lays out. Card and name are both children of it, so the pair moves
    // together and hiding the slot removes both.
    engine::RectTransform* slot = UIFactory::CreateRect(parent, name + "Slot", {0, 0}, GameUI::BOOSTER_SLOT);
    // Puts the card's top edge on the slot's top edge and leaves the rest of the height for the
    // name. With a slot 200 high and a card of 150, for example, the centre would be at 25 and the
    // top edge at 100.
    const float cardY = GameUI::BOOSTER_SLOT.y / 2 - GameUI::BOOSTER_CARD / 2;
    engine::Image* card = UIFactory::CreateImage(slot->transform(), name, {0, cardY},
                                                 {GameUI::BOOSTER_CARD, GameUI::BOOSTER_CARD}, UIStyle::PANEL, 40);
    card->borderColor = UIStyle::PANEL_BORDER;
    card->borderWidth = 4;
    card->shadowColor = UIStyle::Darker(UIStyle::PANEL_BORDER, 0.7f);
    card->shadowOffset = {0, -UIStyle::BUTTON_LIP};
    card->shadowSoftness = 2;
    auto* button = card->gameObject()->AddComponent<engine::Button>();
    GameUI::Icon(card->transform(), "Icon", icon, {0, 14}, 84, face);
    // The badge's centre lies 8 units above the card's lower edge. Being 54 high, it hangs 19
    // units below the card.
    engine::Image* badge =
        GameUI::Pill(card->transform(), "Price", {0, -GameUI::BOOSTER_CARD / 2 + 8}, {112, 54}, UIStyle::PRIMARY);
    badge->raycastTarget = false;
    GameUI::Icon(badge->transform(), "Currency", "ticket", {-24, 0}, 28, currency);
    GameUI::Number(badge->transform(), "Value", "1", 32, {20, 0}, {50, 50}, UIStyle::TEXT_LIGHT);
    engine::Text* label = GameUI::Label(slot->transform(), "Name", term, 30, {0, -GameUI::BOOSTER_SLOT.y / 2 + 22},
                                        {GameUI::BOOSTER_SLOT.x, 44}, UIStyle::TEXT_DARK);
    // The labels are collected in the order of the calls, which is replay, hint, screw, undo,
    // hammer.
    form->boosterTexts.push_back(label);
    return button;
}

// Stacks the upper HUD by distance from the window's top edge: the currency bar takes 24 to 124,
// the level block 144 to 400, and the description starts at 410. Making one of them taller means
// moving those below it.
void BuildTopBar(Transform* hud, FormGame* form) {
    engine::Ref<FormGame> self(form);
    engine::RectTransform* bar = EdgeRect(hud, "TopBar", 1, 24, {1040, 100});
    // One variable serves the three pills. CurrencyPill overwrites it on each call, so a button
    // must be bound before the next pill is made.
    engine::Button* plus = nullptr;
    form->ticketText =
        CurrencyPill(bar->transform(), "Ticket", "ticket", TICKET_COLOR, {-372, 0}, form->ticketIcon, plus);
    OnClick(plus, self, [](FormGame& f) { f.OpenTicketBtn(); });
    form->silverTicketText =
        CurrencyPill(bar->transform(), "SilverTicket", "ticket", SILVER_COLOR, {-86, 0}, form->silverTicketIcon, plus);
    OnClick(plus, self, [](FormGame& f) { f.OpenSilverTicketBtn(); });
    form->goldenScrewText =
        CurrencyPill(bar->transform(), "GoldenScrew", "gear", GOLD_COLOR, {200, 0}, form->goldenScrewIcon, plus);
    OnClick(plus, self, [](FormGame& f) { f.OpenGoldenScrewBtn(); });
    engine::Button* pause =
        UIFactory::CreateIconButton(bar->transform(), "Pause", "pause", {460, 0}, 100, UIStyle::SECONDARY);
    OnClick(pause, self, [](FormGame& f) { f.Pause(); });

    // The level caption over the board's middle, its step under it and the count-down below.
    engine::RectTransform* row = EdgeRect(hud, "LevelBar", 1, 144, {1040, 256});
    // The row is 256 high, so its top is at y = 128, and the caption spans 18 to 128, flush with
    // it. The step pill spans -10 to 42 and so overlaps the caption's lower edge by 24. The timer
    // spans -126 to -30, which leaves a gap of 20 under the step pill.
    engine::Image* caption = GameUI::Pill(row->transform(), "Caption", {0, 73}, {440, 110}, UIStyle::HEADER);
    caption->borderColor = Color(1, 1, 1, 0.5f);
    engine::Text* level = GameUI::Label(caption->transform(), "LevelText", "level_x", 56, {0, 4}, {400, 92},
                                        UIStyle::TEXT_LIGHT, true, "1");
    // The form keeps the formatter and not the text, because the caption is a localised term with
    // the level number as its parameter.
    form->levelText = level->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Text* number = GameUI::Number(caption->transform(), "Number", "1", 20, {0, 0}, {10, 10}, UIStyle::TEXT_LIGHT);
    // The form gets a real text object to write to, but the object is inactive, so what is written
    // stays out of sight until something activates it.
    number->gameObject()->SetActive(false);
    form->testProgressText = number;

    // Both step pills have the same place and size, so only one of them should be active at a
    // time. The build leaves both on; the choice is made through normHolder and hardHolder.
    engine::Image* norm = GameUI::Pill(row->transform(), "NormHolder", {0, 16}, {200, 52}, UIStyle::PRIMARY);
    GameUI::Label(norm->transform(), "Text", "step_normal", 30, {0, 0}, {180, 46}, UIStyle::TEXT_LIGHT);
    form->normHolder = norm->gameObject();
    engine::Image* hard = GameUI::Pill(row->transform(), "HardHolder", {0, 16}, {200, 52}, UIStyle::DANGER);
    GameUI::Icon(hard->transform(), "Fire", "fire", {-64, 0}, 30, UIStyle::ACCENT);
    GameUI::Label(hard->transform(), "Text", "step_hard", 30, {14, 0}, {136, 46}, UIStyle::TEXT_LIGHT);
    form->hardHolder = hard->gameObject();

    engine::Image* timer = GameUI::Pill(row->transform(), "Timer", {0, -78}, {280, 96}, HUD_DARK);
    GameUI::Icon(timer->transform(), "Clock", "clock", {-92, 0}, 50, UIStyle::ACCENT);
    form->timeCountText =
        GameUI::Number(timer->transform(), "TimeCount", "01:00", 50, {28, 0}, {180, 86}, UIStyle::TEXT_LIGHT);

    // A child of the HUD and not of the level row. Placed at x = 340 with a width of 250, it
    // starts at x = 215, clear of the timer, whose right end is at 140, and level with it in
    // height.
    engine::Image* skipAds = GameUI::Pill(hud, "SkipAdsHolder", {0, 0}, {250, 76}, UIStyle::PRIMARY);
    ToEdge(skipAds->rectTransform(), 1, 306, 340);
    GameUI::Icon(skipAds->transform(), "Icon", "no_ads", {-88, 0}, 38, UIStyle::TEXT_LIGHT);
    form->skipAdsTimeCount =
        GameUI::Number(skipAds->transform(), "Time", "00:00", 38, {22, 0}, {170, 70}, UIStyle::TEXT_LIGHT);
    form->skipAdsHolder = skipAds->gameObject();
    skipAds->gameObject()->SetActive(false);

    engine::Image* desc = GameUI::Pill(hud, "Desc", {0, 0}, {760, 76}, Color(0, 0, 0, 0.35f));
    ToEdge(desc->rectTransform(), 1, 410);
    form->descText =
        GameUI::Label(desc->transform(), "Text", "level_desc", 34, {0, 0}, {720, 66}, UIStyle::TEXT_LIGHT, false);
    // The image and the object are two handles on the same pill: one reaches its look, the other
    // shows or hides it together with its text.
    form->descOutline = desc;
    form->descGO = desc->gameObject();
}

// The order of creation is the order of the cards in the row and also that of the entries in
// boosterTexts, so moving a button here changes both.
void BuildBoosterBar(Transform* hud, FormGame* form) {
    engine::Ref<FormGame> self(form);
    // Above the banner ad; the buttons a step does not offer leave no gap.
    engine::RectTransform* bar = EdgeRect(hud, "Boosters", 0, GameUI::BANNER_SPACE, {1040, GameUI::BOOSTER_SLOT.y});
    auto* row = bar->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->spacing = 16;
    Transform* t = bar->transform();
    form->replayBtn = BoosterButton(t, form, "Replay", "replay", "booster_replay", UIStyle::HEADER, SILVER_COLOR);
    OnClick(form->replayBtn, self, [](FormGame& f) { f.Replay(); });
    form->hintBtn = BoosterButton(t, form, "Hint", "hint", "booster_hint", UIStyle::ACCENT, SILVER_COLOR);
    OnClick(form->hintBtn, self, [](FormGame& f) { f.Hint(); });
    form->screwBtn = BoosterButton(t, form, "Screw", "wrench", "booster_screw", UIStyle::SECONDARY, TICKET_COLOR);
    OnClick(form->screwBtn, self, [](FormGame& f) { f.Screw(); });
    // The slot is the card's parent. Switching it off takes the name away with the card and lets
    // the row close up, while switching off the button alone would leave the name standing.
    form->screwGO = form->screwBtn->transform()->parent()->gameObject();
    form->undoBtn = BoosterButton(t, form, "Undo", "undo", "booster_undo", UIStyle::PRIMARY, SILVER_COLOR);
    OnClick(form->undoBtn, self, [](FormGame& f) { f.Undo(); });
    form->hammerBtn = BoosterButton(t, form, "Hammer", "hammer", "booster_hammer", UIStyle::DANGER, SILVER_COLOR);
    OnClick(form->hammerBtn, self, [](FormGame& f) { f.HammerBoosterAction(); });
    // Has to come after the undo button is made. Ins() is used without a test, so the manager must
    // be available by now.
    UndoManager::Ins()->SetUndoButton(form->undoBtn);
}

// Glow, stars and text hang under one stretched root, so the form can switch the whole effect on
// or off with a single object. The root starts inactive.
void BuildWinEffects(Transform* canvas, FormGame* form) {
    engine::RectTransform* win = UIFactory::CreateRect(canvas, "WinEffects", {0, 0}, {0, 0});
    win->Stretch();
    engine::Image* glow = UIFactory::CreateImage(win->transform(), "Glow", {0, 80}, {760, 760},
                                                 Color(1, 0.9f, 0.5f, 0.35f), 380);
    glow->raycastTarget = false;
    // Sets the stars in an arc: x runs -340, -170, 0, 170, 340 and y runs 200, 250, 300, 250, 200.
    // The middle star is also larger, 150 against 110.
    for (int i = 0; i < 5; ++i) {
        float x = (i - 2) * 170.0f;
        float y = 300 - std::abs(i - 2) * 50.0f;
        GameUI::Icon(win->transform(), "Star" + std::to_string(i), "star", {x, y}, i == 2 ? 150 : 110, UIStyle::ACCENT);
    }
    GameUI::Label(win->transform(), "Text", "level_clear", 96, {0, 60}, {900, 160}, UIStyle::TEXT_LIGHT);
    form->winGO = win->gameObject();
    // The same object as winGO, so hiding the list's entries hides this one too.
    form->allWinEffects.push_back(form->winGO);
    win->gameObject()->SetActive(false);
}

// The praise that flies off when the player makes the move a hint showed.
void BuildPraise(Transform* canvas) {
    engine::RectTransform* praise = UIFactory::CreateRect(canvas, "Praise", {0, 260}, {900, 300});
    // Receives the glow and the texts through its public fields. The root stays active while its
    // children start hidden, which leaves the component to decide what to show.
    auto* vfx = praise->gameObject()->AddComponent<VFX_txt>();
    engine::Image* glow = UIFactory::CreateImage(praise->transform(), "HighLight", {0, 0}, {520, 220},
                                                 Color(1, 0.92f, 0.55f, 0.45f), 110);
    glow->raycastTarget = false;
    glow->gameObject()->SetActive(false);
    vfx->obj_fxHighLight = glow->gameObject();
    // The three words lie on the same spot, so they are meant to be shown one at a time. A further
    // word needs only a new term here.
    for (const char* term : {"praise_great", "praise_nice", "praise_perfect"}) {
        engine::Text* text = GameUI::Label(praise->transform(), term, term, 96, {0, 0}, {800, 160}, UIStyle::ACCENT);
        text->raycastTarget = false;
        text->gameObject()->SetActive(false);
        vfx->list_text.emplace_back(text->gameObject());
    }
}

// The no-move warning: a banner that slides across the board's middle and a lasting note over the
// booster bar pointing at the way out.
void BuildNoMoveWarning(Transform* canvas) {
    engine::RectTransform* root = UIFactory::CreateRect(canvas, "NoMoveWarning", {0, 0}, {0, 0});
    root->Stretch();
    auto* warning = root->gameObject()->AddComponent<WarningNoMoveControl>();
    engine::Image* banner = GameUI::Pill(root->transform(), "WarningText", {0, 120}, {900, 130}, UIStyle::DANGER);
    banner->raycastTarget = false;
    banner->borderColor = Color(1, 1, 1, 0.6f);
    banner->borderWidth = 4;
    GameUI::Label(banner->transform(), "Text", "no_move_warning", 60, {0, 4}, {860, 110}, UIStyle::TEXT_LIGHT);
    warning->warningText = banner->rectTransform();
    // Banner and note have a group each, so the warning can fade them independently.
    warning->warningTextGroup = banner->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* note = GameUI::Pill(root->transform(), "Notification", {0, 0}, {820, 76}, HUD_DARK);
    // The booster bar starts at BANNER_SPACE and is one slot high, so the note's lower edge sits
    // 16 units above the bar and follows if either constant changes.
    ToEdge(note->rectTransform(), 0, GameUI::BANNER_SPACE + GameUI::BOOSTER_SLOT.y + 16);
    note->raycastTarget = false;
    GameUI::Label(note->transform(), "Text", "no_move_notification", 34, {0, 0}, {780, 66}, UIStyle::TEXT_LIGHT);
    warning->notifiObj = note->gameObject();
    warning->notifiGroup = note->gameObject()->AddComponent<engine::CanvasGroup>();
}

}  // namespace

// Expects to build a whole new scene: it creates its own canvas and form and returns nothing. The
// form comes before the HUD because the builders write into its fields.
void BuildGameScene() {
    GameScene::Build();

    engine::Canvas* canvas = UIFactory::CreateCanvas("GameCanvas", 10);
    engine::GameObject* root = canvas->gameObject();
    auto* form = root->AddComponent<FormGame>();
    Transform* t = root->transform();

    engine::RectTransform* hud = UIFactory::CreateRect(t, "HUD", {0, 0}, {0, 0});
    hud->Stretch();
    // This group covers the top bar and the booster bar. Win effects, praise, warning and popups
    // are children of the canvas, so fading the HUD leaves them as they are.
    form->allCgs.push_back(hud->gameObject()->AddComponent<engine::CanvasGroup>());
    BuildTopBar(hud->transform(), form);
    BuildBoosterBar(hud->transform(), form);
    BuildWinEffects(t, form);
    BuildPraise(t);
    BuildNoMoveWarning(t);

    engine::RectTransform* popups = UIFactory::CreateRect(t, "Popups", {0, 0}, {0, 0});
    popups->Stretch();
    Transform* p = popups->transform();
    form->popupWarning = PopupWarning::Create(p);
    form->popupStartBooster = PopupBoosterUI::Create(p);
    form->popupHint = PopupHint::Create(p);
    form->popupPause = PopupPause::Create(p);
    // One class serves both defeats; the flag marks the instance used for a bomb.
    form->popupLose = PopupLose::Create(p, false);
    form->popupLoseByBomb = PopupLose::Create(p, true);
    form->popupBooster = PopupBooster::Create(p);
    form->popupWin = PopupWin::Create(p);
    form->popupLevelChest = PopupLevelChest::Create(p);
    form->popupChestPrize = PopupChestPrize::Create(p);
    form->popupRating = PopupRating::Create(p);
    // Also gets the HUD's transform and the form. The result is not kept, so the form has no field
    // for this popup.
    PopupCheat::Create(p, hud->transform(), form);
    // These two popups come from whatever is registered for the interface. With nothing registered
    // both fields stay unset, so code that opens them has to allow for that.
    if (IScreenPopups* shared = Seam<IScreenPopups>::Get()) {
        form->popupSkipAds = shared->CreatePopupSkipAds(p);
        form->popupShopTicket = shared->CreatePopupShopTicket(p);
    }
}
