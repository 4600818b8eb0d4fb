/*
 * Builds the help popup and plays its timed reveal. Build lays out three step cards with arrows
 * between them and stores both in parallel lists; the coroutine begun by Start then hides them,
 * fits the panel to the screen and fades them in by index, card then arrow. The two close controls
 * stay locked until the sequence ends, and both lead to CloseAction.
 */
#include "battlepass/PopupBattlePassInfo.h"

#include "battlepass/BattlePassLook.h"
#include "battlepass/PopupSystemBattlePass.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/UITween.h"
#include "screens/common/GameUI.h"
#include "screens/popup/PopupController.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

void PopupBattlePassInfo::Start() { StartCoroutine(IEloadData()); }

// The tests run in rising order and the first match wins. An aspect of 0.46 gives 1 and 0.52 gives
// 0.9, while exactly 0.5625 is not below the second limit and falls through to 0.7.
float PopupBattlePassInfo::CenterScale(float aspect) {
    if (aspect <= 0.5f) return 1;
    if (aspect < 0.5625f) return 0.9f;
    if (aspect < PopupSystemBattlePass::TABLET_ASPECT) return 0.7f;
    return 0.6f;
}

void PopupBattlePassInfo::ScaleTransAnim(engine::Transform* tran) { BattlePassLook::PopIn(tran); }

engine::Routine PopupBattlePassInfo::IEloadData() {
    // Build leaves the cards and arrows active, so they are hidden before the first wait;
    // otherwise they would show before their turn.
    for (auto& step : canvasItemInfo)
        if (step) step->gameObject()->SetActive(false);
    for (auto& arrow : imgArrowCanvas)
        if (arrow) arrow->gameObject()->SetActive(false);
    if (btnClose) btnClose->SetActive(false);
    // This button sits on the dim itself. Hiding the object would remove the dark background, so
    // the button is just made unresponsive.
    if (btnCloseBg) btnCloseBg->interactable = false;
    co_await engine::WaitForEndOfFrame();
    if (centerTrans) {
        const float s = CenterScale(BattlePassLook::ScreenAspect());
        centerTrans->SetLocalScale({s, s, 1});
    }
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(0.4f);
    // A step takes 0.7 + 0.4 = 1.1 seconds, even if its card is null. With three steps, 0.4 before
    // and 0.5 after, the close controls come back about 4.2 seconds after the layout frames.
    for (size_t i = 0; i < canvasItemInfo.size(); ++i) {
        if (engine::CanvasGroup* step = canvasItemInfo[i].get()) {
            step->gameObject()->SetActive(true);
            // Alpha is zeroed before the fade starts, so the card begins fully transparent instead
            // of fading from the alpha it was built with.
            step->alpha = 0;
            engine::UITween::Fade(step, 1, 0.4f);
            ScaleTransAnim(step->transform());
        }
        co_await engine::WaitForSeconds(0.7f);
        // There is one arrow fewer than there are cards, so the last card finds no entry at its
        // index and simply waits.
        if (i < imgArrowCanvas.size() && imgArrowCanvas[i]) {
            imgArrowCanvas[i]->gameObject()->SetActive(true);
            imgArrowCanvas[i]->alpha = 0;
            engine::UITween::Fade(imgArrowCanvas[i].get(), 1, 0.3f);
        }
        co_await engine::WaitForSeconds(0.4f);
    }
    co_await engine::WaitForSeconds(0.5f);
    if (btnClose) {
        ScaleTransAnim(btnClose->transform());
        btnClose->SetActive(true);
    }
    if (btnCloseBg) btnCloseBg->interactable = true;
}

// With a popup controller the close goes through it; without one the object just hides itself.
void PopupBattlePassInfo::CloseAction() {
    if (popupController)
        popupController->ClosePopup();
    else
        gameObject()->SetActive(false);
}

void PopupBattlePassInfo::Build(engine::GameObject& root, BaseGame::PopupController* controller) {
    auto* info = root.AddComponent<PopupBattlePassInfo>();
    info->popupController = controller;
    engine::Ref<PopupBattlePassInfo> self(info);
    engine::Image* dim = UIFactory::CreateDim(root.transform(), "Dim");
    // The whole dim acts as a close button, wired to the same action as the button at the bottom.
    auto* backdrop = dim->gameObject()->AddComponent<engine::Button>();
    GameUI::OnClick(backdrop, self, &PopupBattlePassInfo::CloseAction);
    info->btnCloseBg = backdrop;
    engine::Image* panel = UIFactory::CreatePanel(root.transform(), "Panel", {0, 0}, {960, 1500});
    auto* animator = panel->gameObject()->AddComponent<engine::UIAnimator>();
    BaseGame::PopupController::AddDefaultStates(animator);
    controller->_anim = animator;
    info->centerTrans = panel->transform();
    engine::Transform* p = panel->transform();
    engine::Image* ribbon = UIFactory::CreateImage(p, "Ribbon", {0, 740}, {720, 132}, UIStyle::HEADER, 40);
    ribbon->raycastTarget = false;
    GameUI::Label(ribbon->transform(), "Title", "battle_pass_help_title", UIStyle::TITLE_SIZE, {0, 4}, {680, 110},
                  UIStyle::TEXT_LIGHT);
    struct Step {
        const char* term;
        const char* glyph;
        Color face;
    };
    const Step steps[] = {{"battle_pass_help_points", "", BattlePassLook::WOOD},
                          {"battle_pass_help_tiers", "gift", UIStyle::PRIMARY},
                          {"battle_pass_help_master", "crown", BattlePassLook::MASTER}};
    // The cards are centred at 470, 130 and -210. Being 280 high with a pitch of 340, they have
    // gaps of 60 between them.
    float y = 470;
    for (const Step& step : steps) {
        engine::Image* card = UIFactory::CreateImage(p, step.term, {0, y}, {860, 280}, Color(1, 1, 1, 0.7f), 40);
        card->raycastTarget = false;
        auto* group = card->gameObject()->AddComponent<engine::CanvasGroup>();
        engine::Image* disc = BattlePassLook::Disc(card->transform(), "Icon", step.glyph, {-320, 0}, 170, step.face);
        // An empty glyph marks the step whose disc gets the points plate in place of an icon.
        if (!*step.glyph) BattlePassLook::Plate(disc->transform(), "Plate", {0, 0}, 120);
        GameUI::Label(card->transform(), "Text", step.term, 38, {100, 0}, {600, 240}, UIStyle::TEXT_DARK, false);
        info->canvasItemInfo.push_back(group);
        y -= 340;
        // By now y belongs to the next card, so y + 170 is the middle of the gap: 130 + 170 = 300,
        // between the first card's bottom at 330 and the second's top at 270. The size test stops
        // after two arrows, so none points down from the last card.
        if (info->imgArrowCanvas.size() < 2) {
            engine::Text* arrow = GameUI::Icon(p, "Arrow", "down", {0, y + 170}, 60, UIStyle::HEADER);
            info->imgArrowCanvas.push_back(arrow->gameObject()->AddComponent<engine::CanvasGroup>());
        }
    }
    engine::Button* close = GameUI::Button(p, "Close", "ok", {0, -620}, {420, 130}, UIStyle::PRIMARY);
    GameUI::OnClick(close, self, &PopupBattlePassInfo::CloseAction);
    info->btnClose = close->gameObject();
}
