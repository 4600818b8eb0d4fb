/*
 * Builds the challenge screen in code: a canvas carrying the form, a HUD with top and bottom bars,
 * a win banner and the popups. The helpers store in the form the widgets it later updates, and
 * their buttons call back into it. Create then hands the win effect, the picture popup and the
 * canvas to the level manager when one is given. The win popup receives the HUD's canvas group and
 * the same win effect, so these objects are shared and must not be built twice.
 */
#include "challenge/FormChallenge.h"

#include <cmath>

#include "challenge/ChallengeLevelManager.h"
#include "challenge/PopupChallengeBooster.h"
#include "challenge/PopupChallengeLose.h"
#include "challenge/PopupChallengePause.h"
#include "challenge/PopupChallengeSS.h"
#include "challenge/PopupChallengeTut.h"
#include "challenge/PopupChallengeWin.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/Seam.h"
#include "screens/common/GameUI.h"
#include "screens/common/IScreenPopups.h"
#include "screens/common/PopupShopTicketBase.h"

using engine::Color;
using engine::Transform;
using engine::UIFactory;
using engine::UIStyle;

namespace {

// The listener holds a Ref and tests it on each click, so a button that outlives the form does
// nothing. The action gets the form as a reference and needs no null check of its own.
template <class F>
void OnClick(engine::Button* button, engine::Ref<FormChallenge> form, F action) {
    button->onClick.AddListener([form, action] {
        if (form) action(*form);
    });
}

// Fills in timeCountText and silverTicketText. The "00:00" and "0" are placeholders until the
// form's Start writes the real time and balance.
void BuildTopBar(Transform* hud, FormChallenge* form) {
    engine::Ref<FormChallenge> self(form);
    engine::RectTransform* row = UIFactory::CreateRect(hud, "TopBar", {0, 840}, {1040, 130});
    engine::Button* pause = UIFactory::CreateIconButton(row->transform(), "Pause", "pause", {-445, 0}, 116,
                                                        UIStyle::SECONDARY);
    OnClick(pause, self, [](FormChallenge& f) { f.PauseBtn(); });

    engine::Image* caption = GameUI::Pill(row->transform(), "Caption", {-40, 0}, {440, 120}, UIStyle::HEADER);
    caption->borderColor = Color(1, 1, 1, 0.5f);
    GameUI::Icon(caption->transform(), "Icon", "calendar", {-170, 0}, 52, UIStyle::TEXT_LIGHT);
    GameUI::Label(caption->transform(), "Title", "daily_challenge_title", 36, {30, 2}, {350, 100}, UIStyle::TEXT_LIGHT);

    engine::Image* timer = GameUI::Pill(row->transform(), "Timer", {360, 0}, {290, 120}, GameUI::HUD_DARK);
    GameUI::Icon(timer->transform(), "Clock", "clock", {-95, 0}, 58, UIStyle::ACCENT);
    form->timeCountText =
        GameUI::Number(timer->transform(), "TimeCount", "00:00", 54, {30, 0}, {190, 100}, UIStyle::TEXT_LIGHT);

    engine::RectTransform* second = UIFactory::CreateRect(hud, "InfoBar", {0, 700}, {1040, 110});
    engine::Image* silver = GameUI::Pill(second->transform(), "SilverTicket", {-345, 0}, {300, 96}, GameUI::HUD_DARK);
    engine::Image* disc = UIFactory::CreateImage(silver->transform(), "Icon", {-112, 0}, {92, 92}, GameUI::SILVER_COLOR, 46);
    // The disc is decoration, so it is kept out of hit testing and does not take taps.
    disc->raycastTarget = false;
    GameUI::Icon(disc->transform(), "Glyph", "ticket", {0, 0}, 50, UIStyle::TEXT_LIGHT);
    form->silverTicketText =
        GameUI::Number(silver->transform(), "Value", "0", 46, {8, 0}, {150, 80}, UIStyle::TEXT_LIGHT);
    engine::Button* plus = UIFactory::CreateIconButton(silver->transform(), "Plus", "plus", {112, 0}, 64, UIStyle::PRIMARY);
    OnClick(plus, self, [](FormChallenge& f) { f.OpenPopupShopTicket(); });

    engine::Image* goal = GameUI::Pill(second->transform(), "Goal", {170, 0}, {640, 90}, Color(0, 0, 0, 0.35f));
    GameUI::Label(goal->transform(), "Text", "challenge_goal", 36, {0, 0}, {610, 80}, UIStyle::TEXT_LIGHT, false);
}

// The restart button is for everyone; the win button is kept in cheatWinBtn so that the form can
// decide whether it shows.
void BuildBottomBar(Transform* hud, FormChallenge* form) {
    engine::Ref<FormChallenge> self(form);
    engine::RectTransform* bar = UIFactory::CreateRect(hud, "BottomBar", {0, -665}, {1040, 200});
    engine::Button* replay = GameUI::Button(bar->transform(), "Replay", "challenge_restart", {0, 0}, {460, 150},
                                            UIStyle::HEADER, "replay");
    OnClick(replay, self, [](FormChallenge& f) { f.Replay(); });
    engine::Button* cheat = GameUI::Button(bar->transform(), "CheatWin", "challenge_cheat_win", {380, 0}, {240, 120},
                                           UIStyle::ACCENT, "trophy");
    OnClick(cheat, self, [](FormChallenge& f) { f.CheatWin(); });
    form->cheatWinBtn = cheat;
    // Hidden until the form's Start has read the config, so it never shows by default.
    cheat->gameObject()->SetActive(false);
}

// The celebration over the finished picture, before the win popup opens: a banner across its middle.
engine::GameObject* BuildWinEffect(Transform* canvas) {
    engine::RectTransform* win = UIFactory::CreateRect(canvas, "WinEffect", {0, 0}, {0, 0});
    // The rect is created with zero size and takes its extent from this stretch to the parent.
    win->Stretch();
    engine::Image* band = GameUI::Pill(win->transform(), "Band", {0, 0}, {960, 190}, Color(0.1f, 0.12f, 0.22f, 0.72f));
    band->raycastTarget = false;
    GameUI::Label(band->transform(), "Text", "level_clear", 96, {0, 0}, {900, 160}, UIStyle::TEXT_LIGHT);
    for (int i = 0; i < 5; ++i) {
        // Five stars form an arch around the middle one: i = 0 lands at (-340, 130), i = 2 at (0,
        // 190) and i = 4 at (340, 130). The middle star is also larger, 150 against 110.
        float x = (i - 2) * 170.0f;
        float y = 190 - std::abs(i - 2) * 30.0f;
        GameUI::Icon(win->transform(), "Star" + std::to_string(i), "star", {x, y}, i == 2 ? 150.0f : 110.0f, UIStyle::ACCENT);
    }
    // Built hidden; whoever holds the returned object has to activate it.
    win->gameObject()->SetActive(false);
    return win->gameObject();
}

}  // namespace

// Returns the form with its HUD and popups in place. A null manager is allowed: the screen is
// still complete, but nobody receives the picture popup or the canvas.
FormChallenge* FormChallenge::Create(ChallengeLevelManager* manager) {
    engine::Canvas* canvas = UIFactory::CreateCanvas("ChallengeCanvas", 10);
    engine::GameObject* root = canvas->gameObject();
    // The form is added before its widgets exist, because the bar builders need it to store their
    // labels and bind their clicks. Awake therefore must not rely on those fields.
    auto* form = root->AddComponent<FormChallenge>();
    Transform* t = root->transform();

    engine::RectTransform* hud = UIFactory::CreateRect(t, "HUD", {0, 0}, {0, 0});
    hud->Stretch();
    // One group covers the whole HUD, so both bars can be faded or blocked together. The popups
    // are outside it and stay unaffected.
    auto* hudGroup = hud->gameObject()->AddComponent<engine::CanvasGroup>();
    BuildTopBar(hud->transform(), form);
    BuildBottomBar(hud->transform(), form);
    engine::GameObject* winEffect = BuildWinEffect(t);

    // A common parent for the popups, stretched over the canvas and separate from the HUD, so that
    // changes to the HUD's group do not reach them.
    engine::RectTransform* popups = UIFactory::CreateRect(t, "Popups", {0, 0}, {0, 0});
    popups->Stretch();
    Transform* p = popups->transform();
    form->popupChallengeTut = PopupChallengeTut::Create(p);
    form->popupChallengePause = PopupChallengePause::Create(p);
    form->popupChallengeLose = PopupChallengeLose::Create(p);
    form->popupChallengeBooster = PopupChallengeBooster::Create(p);
    form->popupChallengeWin = PopupChallengeWin::Create(p);
    // Needs the popup created just above; the win popup reaches the HUD and the banner only
    // through these two lists.
    form->popupChallengeWin->allCgs.emplace_back(hudGroup);
    form->popupChallengeWin->winEffects.emplace_back(winEffect);
    PopupChallengeSS* picture = PopupChallengeSS::Create(p);
    // The shop popup is built by whichever provider is plugged into the seam. With none plugged,
    // popupShopTicket stays null, which is why its users test it first.
    if (IScreenPopups* shared = Seam<IScreenPopups>::Get()) form->popupShopTicket = shared->CreatePopupShopTicket(p);

    if (manager) {
        manager->winEffect = winEffect;
        manager->popSS = picture;
        manager->screenShotCanvas = canvas;
        // The path is relative to the win popup and must match the object names used there. If
        // either name changes, the lookup finds nothing and btSS is simply not assigned.
        if (engine::Transform* button = form->popupChallengeWin->transform()->Find("Panel/Picture"))
            manager->btSS = button->gameObject()->GetComponent<engine::Button>();
    }
    return form;
}
