/*
 * Builds a popup that jumps to a typed level or unlocks the skins, and the HUD button that toggles
 * it. Both level buttons end in JumpTo, which checks the text, writes the level, its index and the
 * step into the save record, and goes to the game scene. A refused entry changes only the status
 * line and leaves the save as it was.
 */
#include "screens/game/PopupCheat.h"

#include <charconv>
#include <string>

#include "board/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/UIManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/game/CheatButton.h"
#include "screens/game/FormGame.h"

using engine::UIFactory;
using engine::UIStyle;

std::optional<int> PopupCheat::ParseLevelNumber(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, n);
    // from_chars skips no spaces and takes no plus sign; it does read a minus, which n < 1 then
    // refuses. "12a" fails because reading stops before the end, and a number too large for an int
    // sets error. "012" passes as 12.
    if (text.empty() || error != std::errc() || stop != end || n < 1) return std::nullopt;
    return n;
}

void PopupCheat::NormalLevel() { JumpTo(false); }
void PopupCheat::HardLevel() { JumpTo(true); }

void PopupCheat::JumpTo(bool hardStep) {
    // Without an input field the text is empty and is refused like any other bad entry.
    const std::string typed = levelInput ? levelInput->text() : "";
    const std::optional<int> n = ParseLevelNumber(typed);
    if (!n) {
        engine::Log::Warning("Cheat: '" + typed + "' is not a level number from 1 up; no jump");
        if (statusText) {
            LocalizeStringFormatter::Attach(statusText.get(), "cheat_level_invalid");
            statusText->color = UIStyle::DANGER;
        }
        return;
    }
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    // An open hint belongs to the level being left and must not carry over.
    data->isOpenHint = false;
    // Levels are stored from 0: typing 12 stores 11.
    data->level = *n - 1;
    LevelManager* levels = LevelManager::Get();
    const int count = levels ? levels->levelCount : 0;
    // Takes the new level and the previous index, so it has to follow the line above. Without a
    // level manager the count handed over is 0.
    data->indexLevel = FormGame::PickIndexLevel(data->level, count, data->indexLevel);
    data->isNextLevel = hardStep;
    UIManager::GoToScene(static_cast<int>(Scene::Game));
}

void PopupCheat::UnlockAllItem() {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    // assign keeps each list at its length and sets every flag; an empty list stays empty.
    for (auto* list : {&data->screwSkinUnlockStatus, &data->screwUnlockStatus, &data->baseplateUnlockStatus,
                       &data->backgroundSkinUnlockStatus})
        list->assign(list->size(), true);
}

// form must not be null: its popupCheat is set here without a test.
PopupCheat* PopupCheat::Create(engine::Transform* popups, engine::Transform* hud, FormGame* form) {
    GameUI::Frame frame = GameUI::PopupFrame(popups, "PopupCheat", {860, 900}, "cheat_title");
    auto* popup = frame.root->AddComponent<PopupCheat>();
    engine::Transform* panel = frame.panel->transform();
    engine::Ref<PopupCheat> self(popup);

    GameUI::Label(panel, "Prompt", "cheat_prompt", UIStyle::BODY_SIZE, {0, 250}, {760, 80}, UIStyle::TEXT_DARK, false);
    engine::InputField* input = UIFactory::CreateInputField(panel, "LevelInput", "", {0, 140}, {560, 110});
    // Ten characters hold the largest 32-bit int, 2147483647; larger ten-digit numbers can still
    // be typed and are refused by ParseLevelNumber.
    input->characterLimit = 10;
    popup->levelInput = input;
    popup->statusText =
        GameUI::Label(panel, "Status", "cheat_level_hint", 34, {0, 50}, {760, 60}, UIStyle::TEXT_DARK, false);

    engine::Button* normal =
        GameUI::Button(panel, "NormalLevel", "cheat_normal", {-190, -80}, {340, 130}, UIStyle::PRIMARY);
    GameUI::OnClick(normal, self, &PopupCheat::NormalLevel);
    engine::Button* hard = GameUI::Button(panel, "HardLevel", "cheat_hard", {190, -80}, {340, 130}, UIStyle::DANGER);
    GameUI::OnClick(hard, self, &PopupCheat::HardLevel);
    engine::Button* unlock =
        GameUI::Button(panel, "UnlockAllItem", "cheat_unlock_all", {0, -250}, {560, 130}, UIStyle::SECONDARY, "unlock");
    GameUI::OnClick(unlock, self, &PopupCheat::UnlockAllItem);

    // The close button goes through the form's toggle rather than hiding the popup itself, and the
    // Ref makes a tap do nothing once the form is gone.
    engine::Ref<FormGame> game(form);
    auto toggle = [game] {
        if (game) game->TogglePopupCheat();
    };
    engine::Button* close = UIFactory::CreateIconButton(panel, "Close", "close", {380, 420}, 110, UIStyle::DANGER);
    GameUI::OnClick(close, toggle);
    form->popupCheat = frame.root;
    frame.root->SetActive(false);

    engine::Button* open = UIFactory::CreateIconButton(hud, "CheatButton", "wrench", {0, 0}, 90, UIStyle::ACCENT);
    engine::RectTransform::Of(open->transform())->Place({1, 1}, {0.5f, 0.5f}, {-80, -240}, {90, 90});
    auto* cheat = open->gameObject()->AddComponent<CheatButton>();
    GameUI::OnClick(open, engine::Ref<CheatButton>(cheat), &CheatButton::Toggle);
    return popup;
}
