/*
 * Holds the board while the player is paused and offers the ways out. Showing the popup blocks
 * play; continuing resumes the form at once but opens the board's two gates, one on the form and
 * one on GamePlay, only after a short delay. Retry and home instead report a failed level, clear
 * the next-level flag and the bracket count, and leave the screen. The hint path hides the popup
 * without resuming, so the form's Hint takes over with the board still blocked. Create builds the
 * tree, wires the buttons and leaves it hidden.
 */
#include "screens/game/PopupPause.h"

#include "board/GamePlay.h"
#include "board/LevelManager.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "screens/common/GameUI.h"
#include "screens/common/PopupEffect.h"
#include "screens/common/SwipeController.h"
#include "screens/game/BoosterCellUI.h"
#include "screens/game/PopupSugguestBoosterUI.h"
#include "screens/game/FormGame.h"
#include "foundation/UIManager.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGameShared.h"
#include "services/BackendManager.h"

using formgame::IsStep2;
using formgame::LevelIndex;
using formgame::Save;

namespace {

// Sends the fail event with the level index made 1-based, so index 0 goes out as "1". A missing
// form or level sends zeros in its fields; only a missing backend drops the event. The values come
// from the current form and level, so this has to run before the screen is left.
void ReportFail(const char* loseType) {
    FormGame* form = FormGame::Current();
    LevelManager* level = LevelManager::Get();
    if (BackendManager* backend = BackendManager::Get())
        backend->level_fail(std::to_string(LevelIndex() + 1), IsStep2() ? "2" : "1", form ? form->GetTimePlay() : 0,
                            form ? form->GetTimeRetry() : 0, level ? level->timeHit : 0, level ? level->objectLeft : 0,
                            loseType);
}

}  // namespace

void PopupPause::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = true;
    // Without save data the else branch runs, so the hint is offered as if it were not bought yet.
    // The offer event goes out on every show that displays it, not once per level.
    if (DataManager::Data* save = Save(); save && save->isOpenHint) {
        if (hintGO) hintGO->SetActive(false);
    } else {
        if (hintGO) hintGO->SetActive(true);
        if (BackendManager* backend = BackendManager::Get()) backend->ads_reward_offer("hint_pause");
    }
}

void PopupPause::Continue() {
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("continue_game");
    Close();
}

// Resuming and hiding happen at once, while the gates open GATE_DELAY later. Until then blockPlay,
// set in OnEnable, keeps the board closed although the popup is gone.
void PopupPause::Close() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (FormGame* form = FormGame::Current()) form->ResumeGame();
    if (popupGO) popupGO->SetActive(false);
    // The callback captures nothing and looks the form up again when it fires, because the form
    // that is current now may have changed by then.
    engine::Tween::DelayedCall(this, GATE_DELAY, [] {
        FormGame* form = FormGame::Current();
        // Mended: a popup that took the board meanwhile (the lose popup when time ran out) keeps it.
        if (form && form->AnyLevelPopupOpen()) return;
        if (form) form->isBlockPlay = false;
        if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
    });
}

// Input is blocked first so that a second tap cannot start another exit. The flag and the count
// are reset before LeaveTo, so what loads next finds them cleared.
void PopupPause::Retry() {
    UIManager::BlockInput();
    UIFeedback::Click();
    ReportFail("retry");
    if (DataManager::Data* save = Save()) save->isNextLevel = false;
    if (GameConfig* config = GameConfig::Get()) config->eventBracketCount = 0;
    formgame::LeaveTo(2, "retry");
}

// Takes the same steps as Retry, with a button event added and a different target passed to
// LeaveTo.
void PopupPause::BackHome() {
    UIManager::BlockInput();
    if (BackendManager* backend = BackendManager::Get()) backend->button_press("back_home");
    ReportFail("back_home");
    if (DataManager::Data* save = Save()) save->isNextLevel = false;
    if (GameConfig* config = GameConfig::Get()) config->eventBracketCount = 0;
    UIFeedback::Click();
    formgame::LeaveTo(1, "back_home");
}

// Unlike Close, this neither resumes the form nor schedules the gates to open: the booster popup
// comes next and play must stay blocked beneath it.
void PopupPause::CloseHint() {
    if (popupGO) popupGO->SetActive(false);
}

namespace {

constexpr float PAGE_WIDTH = 600;
constexpr int TIP_COUNT = 3;

// The tips, one a page, with arrows either side and a dot per page under them.
SwipeController* BuildTips(engine::Transform* panel) {
    using engine::UIStyle;
    engine::RectTransform* box = engine::UIFactory::CreateRect(panel, "Tips", {0, -470}, {820, 330});
    GameUI::Label(box->transform(), "Title", "tips_title", 40, {0, 135}, {500, 60}, UIStyle::HEADER);
    engine::Image* view = engine::UIFactory::CreateImage(box->transform(), "Pages", {0, 10}, {PAGE_WIDTH, 170},
                                                         engine::Color(0, 0, 0, 0.06f), 30);
    // The mask clips the strip to one page width; without it the neighbouring tips would show
    // beside the current one.
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* pager = view->gameObject()->AddComponent<SwipeController>();
    // The strip's start of -400 and the tips' base of 400 cancel out, so tip 1 sits in the middle
    // of the view. Tip 2 is at 1000 on the strip; one pageStep moves the strip to -1000 and
    // centres it. Tip spacing and pageStep must therefore both stay PAGE_WIDTH.
    engine::RectTransform* strip =
        engine::UIFactory::CreateRect(view->transform(), "Strip", {-400, 0}, {PAGE_WIDTH, 170});
    for (int i = 0; i < TIP_COUNT; ++i)
        GameUI::Label(strip->transform(), "Tip" + std::to_string(i + 1), "tip_" + std::to_string(i + 1), 32,
                      {400 + PAGE_WIDTH * static_cast<float>(i), 0}, {PAGE_WIDTH - 60, 150}, UIStyle::TEXT_DARK, false);
    pager->maxPage = TIP_COUNT;
    pager->levelPagesRect = strip;
    pager->pageStep = {-PAGE_WIDTH, 0, 0};
    pager->tweenTime = 0.3f;
    pager->dotClose = "circle";
    pager->dotOpen = "circle";
    pager->dotCloseColor = engine::Color(0.55f, 0.45f, 0.35f, 0.45f);
    pager->dotOpenColor = UIStyle::HEADER;
    for (int i = 0; i < TIP_COUNT; ++i) {
        // The dots are centred under the view: with three tips they land at x = -44, 0 and 44. The
        // (i - 1) holds for three only, so changing TIP_COUNT means changing it too.
        engine::Image* dot =
            engine::UIFactory::CreateImage(box->transform(), "Dot" + std::to_string(i + 1),
                                           {(static_cast<float>(i) - 1) * 44, -110}, {28, 28}, UIStyle::HEADER);
        dot->raycastTarget = false;
        dot->transform()->SetLocalScale({0.22f, 0.22f, 1});  // the dots take their sprite's size
        pager->dotImages.emplace_back(dot);
    }
    engine::Ref<SwipeController> ref(pager);
    pager->prevBtn =
        engine::UIFactory::CreateIconButton(box->transform(), "Prev", "left", {-365, 10}, 80, UIStyle::SECONDARY);
    GameUI::OnClick(pager->prevBtn.get(), ref, &SwipeController::Prev);
    pager->nextBtn =
        engine::UIFactory::CreateIconButton(box->transform(), "Next", "right", {365, 10}, 80, UIStyle::SECONDARY);
    GameUI::OnClick(pager->nextBtn.get(), ref, &SwipeController::Next);
    // Comes last, once the strip, dots, colours and arrows that the pager works with are all set.
    pager->ResetSwipe();
    return pager;
}

}  // namespace

PopupPause* PopupPause::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupPause", {860, 1500}, "pause");
    auto* popup = frame.root->AddComponent<PopupPause>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    if (auto* effect = frame.panel->gameObject()->AddComponent<PopupEffect>()) {
        effect->popupTf = panel;
        effect->scaleTarget = 1;
    }
    engine::Ref<PopupPause> self(popup);
    auto bind = [self](engine::Button* button, void (PopupPause::*action)()) { GameUI::OnClick(button, self, action); };
    bind(GameUI::Button(panel, "Continue", "resume", {0, 530}, {580, 140}, engine::UIStyle::PRIMARY, "play"),
         &PopupPause::Continue);
    bind(GameUI::Button(panel, "Retry", "retry", {0, 370}, {580, 140}, engine::UIStyle::HEADER, "replay"),
         &PopupPause::Retry);
    bind(GameUI::Button(panel, "Home", "home", {0, 210}, {580, 140}, engine::UIStyle::DANGER, "home"),
         &PopupPause::BackHome);

    // The hint offer: what it gives, and how it may be paid (tapping either opens the booster popup).
    engine::Image* offer =
        engine::UIFactory::CreateImage(panel, "HintOffer", {0, -75}, {780, 340}, engine::Color(1, 1, 1, 0.45f), 36);
    offer->raycastTarget = false;
    popup->hintGO = offer->gameObject();
    GameUI::Icon(offer->transform(), "Bulb", "hint", {-320, 95}, 70, engine::UIStyle::ACCENT);
    PopupSugguestBoosterUI* suggest =
        PopupSugguestBoosterUI::Create(offer->transform(), "Suggest", "hint_offer", "hint_offer_price");
    engine::RectTransform::Of(suggest->transform())->SetAnchoredPosition({30, 80});
    // The popup is hidden before the form opens the booster popup, so the two are not shown
    // together. The Ref check covers a tap arriving after the popup was destroyed.
    auto openHint = [self] {
        if (!self) return;
        self->CloseHint();
        if (FormGame* form = FormGame::Current()) form->Hint();
    };
    popup->hintCell = BoosterCellUI::Create(offer->transform(), "HintCell", openHint);
    engine::RectTransform::Of(popup->hintCell->transform())->SetAnchoredPosition({0, -70});

    popup->tips = BuildTips(panel);
    frame.root->SetActive(false);
    return popup;
}
