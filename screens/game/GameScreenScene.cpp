#include "screens/game/GameScreenScene.h"

#include "board/GameScene.h"
#include "board/UndoManager.h"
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
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"
#include "screens/game/PopupChestPrize.h"
#include "screens/game/PopupHint.h"
#include "screens/game/PopupLevelChest.h"
#include "screens/game/PopupLose.h"
#include "screens/game/PopupPause.h"
#include "screens/game/PopupRating.h"
#include "screens/game/PopupStartBooster.h"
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

template <class F>
void OnClick(engine::Button* button, engine::Ref<FormGame> form, F action) {
    button->onClick.AddListener([form, action] {
        if (form) action(*form);
    });
}

// A currency pill: coloured icon disc, balance and a small "+" that opens the shop. Returns the balance text.
engine::Text* CurrencyPill(Transform* parent, const std::string& name, const std::string& icon, Color color,
                           Vector2 position, engine::Ref<engine::Transform>& iconTarget, engine::Button*& plus) {
    engine::Image* pill = GameUI::Pill(parent, name, position, {300, 96}, HUD_DARK);
    engine::Image* disc = UIFactory::CreateImage(pill->transform(), "Icon", {-112, 0}, {92, 92}, color, 46);
    disc->shadowColor = UIStyle::Darker(color, 0.65f);
    disc->shadowOffset = {0, -6};
    disc->shadowSoftness = 2;
    disc->raycastTarget = false;
    GameUI::Icon(disc->transform(), "Glyph", icon, {0, 0}, 50, UIStyle::TEXT_LIGHT);
    iconTarget = disc->transform();
    engine::Text* value = GameUI::Number(pill->transform(), "Value", "0", 46, {8, 0}, {150, 80}, UIStyle::TEXT_LIGHT);
    plus = UIFactory::CreateIconButton(pill->transform(), "Plus", "plus", {112, 0}, 64, UIStyle::PRIMARY);
    return value;
}

// A round booster button with its name under it and a price badge on its shoulder.
engine::Button* BoosterButton(Transform* parent, const std::string& name, const std::string& icon,
                              const std::string& term, Color face, float x, Color currency) {
    engine::RectTransform* slot = UIFactory::CreateRect(parent, name + "Slot", {x, 0}, {184, 230});
    engine::Button* button = UIFactory::CreateIconButton(slot->transform(), name, icon, {0, 24}, 156, face);
    engine::Image* badge = GameUI::Pill(button->transform(), "Price", {52, 64}, {96, 56}, UIStyle::DANGER);
    badge->raycastTarget = false;
    GameUI::Icon(badge->transform(), "Currency", "ticket", {-20, 0}, 28, currency);
    GameUI::Number(badge->transform(), "Value", "1", 30, {20, 0}, {44, 50}, UIStyle::TEXT_LIGHT);
    GameUI::Label(slot->transform(), "Name", term, 30, {0, -88}, {190, 44}, UIStyle::TEXT_LIGHT);
    return button;
}

void BuildTopBar(Transform* hud, FormGame* form) {
    engine::Ref<FormGame> self(form);
    engine::RectTransform* bar = UIFactory::CreateRect(hud, "TopBar", {0, 860}, {1040, 110});
    engine::Button* plus = nullptr;
    form->ticketText = CurrencyPill(bar->transform(), "Ticket", "ticket", TICKET_COLOR, {-345, 0}, form->ticketIcon, plus);
    OnClick(plus, self, [](FormGame& f) { f.OpenTicketBtn(); });
    form->silverTicketText =
        CurrencyPill(bar->transform(), "SilverTicket", "ticket", SILVER_COLOR, {0, 0}, form->silverTicketIcon, plus);
    OnClick(plus, self, [](FormGame& f) { f.OpenSilverTicketBtn(); });
    form->goldenScrewText =
        CurrencyPill(bar->transform(), "GoldenScrew", "gear", GOLD_COLOR, {345, 0}, form->goldenScrewIcon, plus);
    OnClick(plus, self, [](FormGame& f) { f.OpenGoldenScrewBtn(); });

    engine::RectTransform* row = UIFactory::CreateRect(hud, "LevelBar", {0, 720}, {1040, 130});
    engine::Button* pause = UIFactory::CreateIconButton(row->transform(), "Pause", "pause", {-445, 0}, 116,
                                                        UIStyle::SECONDARY);
    OnClick(pause, self, [](FormGame& f) { f.Pause(); });

    engine::Image* caption = GameUI::Pill(row->transform(), "Caption", {-40, 0}, {440, 120}, UIStyle::HEADER);
    caption->borderColor = Color(1, 1, 1, 0.5f);
    engine::Text* level = GameUI::Label(caption->transform(), "LevelText", "level_x", 58, {0, 2}, {400, 100},
                                        UIStyle::TEXT_LIGHT, true, "1");
    form->levelText = level->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Text* number = GameUI::Number(caption->transform(), "Number", "1", 20, {0, 0}, {10, 10}, UIStyle::TEXT_LIGHT);
    number->gameObject()->SetActive(false);
    form->testProgressText = number;

    engine::Image* norm = GameUI::Pill(row->transform(), "NormHolder", {-40, -88}, {220, 56}, UIStyle::PRIMARY);
    GameUI::Label(norm->transform(), "Text", "step_normal", 32, {0, 0}, {200, 48}, UIStyle::TEXT_LIGHT);
    form->normHolder = norm->gameObject();
    engine::Image* hard = GameUI::Pill(row->transform(), "HardHolder", {-40, -88}, {220, 56}, UIStyle::DANGER);
    GameUI::Icon(hard->transform(), "Fire", "fire", {-70, 0}, 32, UIStyle::ACCENT);
    GameUI::Label(hard->transform(), "Text", "step_hard", 32, {16, 0}, {150, 48}, UIStyle::TEXT_LIGHT);
    form->hardHolder = hard->gameObject();

    engine::Image* timer = GameUI::Pill(row->transform(), "Timer", {360, 0}, {290, 120}, HUD_DARK);
    GameUI::Icon(timer->transform(), "Clock", "clock", {-95, 0}, 58, UIStyle::ACCENT);
    form->timeCountText = GameUI::Number(timer->transform(), "TimeCount", "01:00", 54, {30, 0}, {190, 100},
                                         UIStyle::TEXT_LIGHT);

    engine::Image* skipAds = GameUI::Pill(hud, "SkipAdsHolder", {360, 560}, {290, 76}, UIStyle::PRIMARY);
    GameUI::Icon(skipAds->transform(), "Icon", "no_ads", {-100, 0}, 40, UIStyle::TEXT_LIGHT);
    form->skipAdsTimeCount = GameUI::Number(skipAds->transform(), "Time", "00:00", 40, {24, 0}, {190, 70},
                                            UIStyle::TEXT_LIGHT);
    form->skipAdsHolder = skipAds->gameObject();
    skipAds->gameObject()->SetActive(false);

    engine::Image* desc = GameUI::Pill(hud, "Desc", {0, 560}, {760, 80}, Color(0, 0, 0, 0.35f));
    form->descText =
        GameUI::Label(desc->transform(), "Text", "level_desc", 36, {0, 0}, {720, 70}, UIStyle::TEXT_LIGHT, false);
    form->descOutline = desc;
    form->descGO = desc->gameObject();
}

void BuildBoosterBar(Transform* hud, FormGame* form) {
    engine::Ref<FormGame> self(form);
    // Above the banner ad; the buttons a step does not offer leave no gap.
    engine::Image* bar = UIFactory::CreateImage(hud, "Boosters", {0, -665}, {1040, 240}, HUD_DARK, 60);
    bar->borderColor = Color(1, 1, 1, 0.15f);
    bar->borderWidth = 4;
    auto* row = bar->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->spacing = 12;
    Transform* t = bar->transform();
    form->replayBtn = BoosterButton(t, "Replay", "replay", "booster_replay", UIStyle::HEADER, -400, SILVER_COLOR);
    OnClick(form->replayBtn, self, [](FormGame& f) { f.Replay(); });
    form->hintBtn = BoosterButton(t, "Hint", "hint", "booster_hint", UIStyle::ACCENT, -200, SILVER_COLOR);
    OnClick(form->hintBtn, self, [](FormGame& f) { f.Hint(); });
    form->screwBtn = BoosterButton(t, "Screw", "wrench", "booster_screw", UIStyle::SECONDARY, 0, TICKET_COLOR);
    OnClick(form->screwBtn, self, [](FormGame& f) { f.Screw(); });
    form->screwGO = form->screwBtn->transform()->parent()->gameObject();
    form->undoBtn = BoosterButton(t, "Undo", "undo", "booster_undo", UIStyle::PRIMARY, 200, SILVER_COLOR);
    OnClick(form->undoBtn, self, [](FormGame& f) { f.Undo(); });
    form->hammerBtn = BoosterButton(t, "Hammer", "hammer", "booster_hammer", UIStyle::DANGER, 400, SILVER_COLOR);
    OnClick(form->hammerBtn, self, [](FormGame& f) { f.HammerBoosterAction(); });
    UndoManager::Ins()->SetUndoButton(form->undoBtn);
}

void BuildWinEffects(Transform* canvas, FormGame* form) {
    engine::RectTransform* win = UIFactory::CreateRect(canvas, "WinEffects", {0, 0}, {0, 0});
    win->Stretch();
    engine::Image* glow = UIFactory::CreateImage(win->transform(), "Glow", {0, 80}, {760, 760},
                                                 Color(1, 0.9f, 0.5f, 0.35f), 380);
    glow->raycastTarget = false;
    for (int i = 0; i < 5; ++i) {
        float x = (i - 2) * 170.0f;
        float y = 300 - std::abs(i - 2) * 50.0f;
        GameUI::Icon(win->transform(), "Star" + std::to_string(i), "star", {x, y}, i == 2 ? 150 : 110, UIStyle::ACCENT);
    }
    GameUI::Label(win->transform(), "Text", "level_clear", 96, {0, 60}, {900, 160}, UIStyle::TEXT_LIGHT);
    form->winGO = win->gameObject();
    form->allWinEffects.push_back(form->winGO);
    win->gameObject()->SetActive(false);
}

}  // namespace

void BuildGameScene() {
    GameScene::Build();

    engine::Canvas* canvas = UIFactory::CreateCanvas("GameCanvas", 10);
    engine::GameObject* root = canvas->gameObject();
    auto* form = root->AddComponent<FormGame>();
    Transform* t = root->transform();

    engine::RectTransform* hud = UIFactory::CreateRect(t, "HUD", {0, 0}, {0, 0});
    hud->Stretch();
    form->allCgs.push_back(hud->gameObject()->AddComponent<engine::CanvasGroup>());
    BuildTopBar(hud->transform(), form);
    BuildBoosterBar(hud->transform(), form);
    BuildWinEffects(t, form);

    engine::RectTransform* popups = UIFactory::CreateRect(t, "Popups", {0, 0}, {0, 0});
    popups->Stretch();
    Transform* p = popups->transform();
    form->popupWarning = PopupWarning::Create(p);
    form->popupStartBooster = PopupStartBooster::Create(p);
    form->popupHint = PopupHint::Create(p);
    form->popupPause = PopupPause::Create(p);
    form->popupLose = PopupLose::Create(p, false);
    form->popupLoseByBomb = PopupLose::Create(p, true);
    form->popupBooster = PopupBooster::Create(p);
    form->popupWin = PopupWin::Create(p);
    form->popupLevelChest = PopupLevelChest::Create(p);
    form->popupChestPrize = PopupChestPrize::Create(p);
    form->popupRating = PopupRating::Create(p);
    if (IScreenPopups* shared = Seam<IScreenPopups>::Get()) {
        form->popupSkipAds = shared->CreatePopupSkipAds(p);
        form->popupShopTicket = shared->CreatePopupShopTicket(p);
    }
}
