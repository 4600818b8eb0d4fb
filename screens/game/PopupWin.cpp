/*
 * Builds the win popup as a hidden object tree and fills it each time it is enabled. Create wires
 * the label, the skin image and the button into one component; OnEnable then saves the record,
 * reads the duration from the current FormGame and the skin from the record and config, and starts
 * the delayed battle pass check. Continue is the way out, either to the level chest or straight to
 * scene 2. The form, record and config are looked up at each use and may be absent.
 */
#include "screens/game/PopupWin.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/game/FormGame.h"
#include "foundation/IBattlePassManager.h"
#include "foundation/Seam.h"
#include "foundation/UIManager.h"
#include "screens/common/UIFeedback.h"

using engine::UIStyle;

namespace {
constexpr int SCENE_GAME = 2;
// Decimal, with a leading "0" below 10 (callers pass no negative value).
std::string TwoDigits(int value) {
    // Sixteen characters hold the longest int with its sign and terminator, so a minute count
    // above 99 is written in full.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}
}  // namespace

void PopupWin::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
    UIFeedback::PopupClick();
    if (DataManager* data = DataManager::Get()) data->SaveData();
    SetupResult();
    SetupSkinImg();
    StartCoroutine(IECheckBattlePass());
}

void PopupWin::SetupResult() {
    FormGame* form = FormGame::Current();
    // Without a current form the duration counts as 0 and the row reads 00:00.
    if (resultText) resultText->SetAllParam(ConvertTimeToString(form ? form->GetDuration() : 0), "");
}

void PopupWin::SetupSkinImg() {
    if (!screwSkinAnim) return;
    GameConfig* config = GameConfig::Get();
    if (!config) return;
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    const ScrewSkinData& skin = config->GetScrewData(data->currentScrewSkin);
    // A skin without a sprite name leaves the image as it was instead of blanking it.
    if (!skin.screwSpr.empty()) screwSkinAnim->SetSprite(skin.screwSpr);
}

engine::Routine PopupWin::IECheckBattlePass() {
    co_await engine::WaitForSeconds(0.5f);
    // Runs half a second after the popup is enabled; with no battle pass plugged into the seam the
    // routine simply ends.
    if (IBattlePassManager* pass = Seam<IBattlePassManager>::Get()) pass->CheckEndgameClaimPoint();
}

// Minutes are not folded into hours: 125 gives "02:05" and 3725 gives "62:05". Zero or a negative
// value gives "00:00", because both parts replace anything not above zero with fixed text.
std::string PopupWin::ConvertTimeToString(int value) {
    int minutes = static_cast<int>(std::floor(static_cast<float>(value) / 60.0f));
    int seconds = value % 60;
    std::string text = minutes <= 0 ? "00:" : TwoDigits(minutes) + ":";
    text += seconds <= 0 ? "00" : TwoDigits(seconds);
    return text;
}

void PopupWin::Continue() {
    UIFeedback::Click();
    DataManager::Data* data = DataManager::Record();
    int level = data ? data->level : 0;
    FormGame* form = FormGame::Current();
    // A stored level of 3 or more opens the chest on the form still in the scene; level 2 or less,
    // a missing record (read as 0) or a missing form loads the game scene instead.
    if (level > 2 && form) {
        Close();
        form->OpenPopupLevelChest();
    } else {
        UIManager::GoToScene(SCENE_GAME);
    }
}

void PopupWin::Close() {
    if (popupGO) popupGO->SetActive(false);
}

PopupWin* PopupWin::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupWin", {900, 1000}, "level_complete");
    auto* popup = frame.root->AddComponent<PopupWin>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();

    // Stars over the ribbon and the screw of the chosen skin in a glowing disc.
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x -150, 0 and 150; the middle one is 30 units higher and larger, 130
        // against 100.
        float x = (i - 1) * 150.0f;
        float y = i == 1 ? 615 : 585;
        GameUI::Icon(panel, "Star" + std::to_string(i), "star", {x, y}, i == 1 ? 130 : 100, UIStyle::ACCENT);
    }
    engine::Image* glow = engine::UIFactory::CreateImage(panel, "Glow", {0, 190}, {330, 330},
                                                         engine::Color(1, 0.86f, 0.45f, 0.55f), 165);
    glow->raycastTarget = false;
    engine::Image* screw = engine::UIFactory::CreateImage(glow->transform(), "ScrewSkin", {0, 0}, {210, 210},
                                                          engine::Color::white(), 105);
    screw->preserveAspect = true;
    screw->raycastTarget = false;
    // Both fields refer to the same image, and SetupSkinImg writes through screwSkinAnim.
    popup->screwSkinAnim = screw;
    popup->screwSkinImg = screw;

    engine::Image* timeRow = GameUI::Pill(panel, "TimeRow", {0, -60}, {560, 110}, engine::Color(0.2f, 0.22f, 0.33f, 0.9f));
    GameUI::Icon(timeRow->transform(), "Clock", "clock", {-220, 0}, 60, UIStyle::ACCENT);
    engine::Text* result = GameUI::Label(timeRow->transform(), "Result", "win_time_x", 50, {30, 0}, {440, 90},
                                         UIStyle::TEXT_LIGHT, true, "00:00");
    popup->resultText = result->gameObject()->GetComponent<LocalizeStringFormatter>();
    GameUI::Label(panel, "Cheer", "win_cheer", UIStyle::BODY_SIZE, {0, -200}, {760, 80}, UIStyle::TEXT_DARK, false);

    // The handler keeps a Ref and tests it at each click, rather than relying on the raw popup
    // pointer.
    engine::Ref<PopupWin> self(popup);
    auto* next = GameUI::Button(panel, "Continue", "continue", {0, -370}, {560, 150}, UIStyle::PRIMARY, "play");
    next->onClick.AddListener([self] {
        if (self) self->Continue();
    });
    frame.root->SetActive(false);
    return popup;
}
