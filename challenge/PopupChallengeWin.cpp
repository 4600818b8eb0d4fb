/*
 * Shows the win of a challenge and offers two ways on: the result picture or the home scene.
 * Switching the popup on plays its opening and sound and puts the player's current screw skin on
 * the picture Create left without a sprite. OpenResultPicture hides the popup and leaves itself as
 * prevGO for the picture to show again, while Continue saves and changes scene. Create also fills
 * the lists that CheatUI switches.
 */
#include "challenge/PopupChallengeWin.h"

#include <cstdio>

#include "challenge/ChallengeLevelManager.h"
#include "challenge/PopupChallengeSS.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

using engine::UIStyle;

// Runs on activation, so a return from the result picture plays the opening and the win sound
// again.
void PopupChallengeWin::OnEnable() {
    GameUI::PlayShow(gameObject());
    SoundManager::Play(SOUND_TYPE::GAME_WIN);
    if (!screwSkinAnim) return;
    GameConfig* config = GameConfig::Get();
    const DataManager::Data* save = DataManager::Record();
    if (!config || !save) return;
    const ScrewSkinData& skin = config->GetScrewData(save->currentScrewSkin);
    // An empty sprite name leaves the image as it was.
    if (!skin.screwSpr.empty()) screwSkinAnim->SetSprite(skin.screwSpr);
}

void PopupChallengeWin::Continue() {
    UIManager* ui = UIManager::Peek();
    // Further taps are dropped once a scene change is under way, so the save and the feedback are
    // not repeated.
    if (ui && ui->IsChangingScene()) return;
    if (DataManager* data = DataManager::Peek()) data->SaveData();
    UIFeedback::Vibrate();
    UIFeedback::Click();
    UIManager::GoToScene(static_cast<int>(Scene::Home));
}

// Works only while isMkt is set. The first call finds isUIOn true, so it sets the groups to alpha
// 0 and switches the stars off; the next call reverses both.
void PopupChallengeWin::CheatUI() {
    GameConfig* config = GameConfig::Get();
    if (!config || !config->isMkt) return;
    const bool wasOn = isUIOn;
    isUIOn = !isUIOn;
    for (auto& group : allCgs)
        if (group) group->alpha = wasOn ? 0.0f : 1.0f;
    for (auto& effect : winEffects)
        if (effect) effect->SetActive(isUIOn);
}

void PopupChallengeWin::OpenResultPicture() {
    ChallengeLevelManager* manager = ChallengeLevelManager::Get();
    // Checked before anything is hidden, since without the manager no picture would follow to
    // bring the popup back.
    if (!manager) return;
    UIFeedback::Click();
    // The picture is the finished board itself, without this popup or the celebration over it.
    if (popupGO) popupGO->SetActive(false);
    if (manager->winEffect) manager->winEffect->SetActive(false);
    // Set before the capture is started, so the picture already knows what to show again when it
    // hides.
    if (manager->popSS) manager->popSS->prevGO = popupGO;
    manager->ActiveCreateSS();
}

// Takes seconds and leaves out a part that is zero: 65 gives "01 minute 05 seconds", and 0 gives
// an empty string. Hours are not split off, so 3725 gives "62 minutes 05 seconds".
std::string PopupChallengeWin::ConvertTimeToString(int value) {
    auto twoDigits = [](int v) {
        // 16 bytes hold the longest int, 11 characters with its sign, and the terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%02d", v);
        return std::string(text);
    };
    const int minutes = value / 60;
    const int seconds = value % 60;
    std::string text;
    if (minutes > 0) text += twoDigits(minutes) + (minutes == 1 ? " minute " : " minutes ");
    if (seconds > 0) text += twoDigits(seconds) + " seconds";
    return text;
}

PopupChallengeWin* PopupChallengeWin::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupChallengeWin", {900, 1060}, "challenge_win_title");
    frame.root->SetActive(false);  // hidden before its component, which then wakes when first shown
    auto* popup = frame.root->AddComponent<PopupChallengeWin>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();

    // The middle star is larger and higher: x runs -150, 0, 150, with size 130 at y 645 between
    // two of size 100 at y 615.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* star =
            GameUI::Icon(panel, "Star" + std::to_string(i), "star", {(i - 1) * 150.0f, i == 1 ? 645.0f : 615.0f},
                         i == 1 ? 130.0f : 100.0f, UIStyle::ACCENT)
                ->gameObject();
        popup->winEffects.emplace_back(star);
    }
    engine::Image* glow = engine::UIFactory::CreateImage(panel, "Glow", {0, 220}, {330, 330},
                                                         engine::Color(1, 0.86f, 0.45f, 0.55f), 165);
    glow->raycastTarget = false;
    engine::Image* screw = engine::UIFactory::CreateImage(glow->transform(), "ScrewSkin", {0, 0}, {210, 210},
                                                          engine::Color::white(), 105);
    screw->preserveAspect = true;
    screw->raycastTarget = false;
    popup->screwSkinAnim = screw;
    engine::Text* result = GameUI::Label(panel, "Result", "challenge_win_body", UIStyle::BODY_SIZE, {0, -20},
                                         {760, 100}, UIStyle::TEXT_DARK, false);
    popup->resultText = result;
    // CheatUI hides the panel through this group's alpha; the stars are switched separately
    // through winEffects.
    popup->allCgs.emplace_back(frame.panel->gameObject()->AddComponent<engine::CanvasGroup>());

    engine::Ref<PopupChallengeWin> self(popup);
    GameUI::OnClick(GameUI::Button(panel, "Picture", "challenge_picture", {0, -180}, {520, 130}, UIStyle::SECONDARY,
                                   "star"),
                    self, &PopupChallengeWin::OpenResultPicture);
    GameUI::OnClick(GameUI::Button(panel, "Continue", "continue", {0, -360}, {560, 150}, UIStyle::PRIMARY, "home"),
                    self, &PopupChallengeWin::Continue);
    return popup;
}
