/*
 * Turns one frame of raw input into UI events. The pointer state goes to the EventSystem first, in
 * the UI's y-up coordinates; then, if an object is selected, the characters typed this frame
 * follow, and after them the editing keys from a fixed table. No state is kept here between
 * frames, so a reset just passes on to the EventSystem.
 */
#include "engine/ui/UIModule.h"

#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

struct KeyMap {
    KeyCode key;
    UIKey ui;
};
const KeyMap EDIT_KEYS[] = {{KeyCode::Backspace, UIKey::Backspace}, {KeyCode::Delete, UIKey::Delete},
                            {KeyCode::Return, UIKey::Return},       {KeyCode::Escape, UIKey::Escape},
                            {KeyCode::LeftArrow, UIKey::Left},      {KeyCode::RightArrow, UIKey::Right}};

// Letters, digits and space typed this frame, as text for a focused field.
std::string TypedText() {
    // Characters come out in key order, not typing order: B then A pressed in one frame give "ab".
    // Shift changes letters alone, so Shift+1 still yields "1".
    std::string out;
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k)))
            out.push_back(static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A))));
    for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(k))) out.push_back(static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
    if (Input::GetKeyDown(KeyCode::Space)) out.push_back(' ');
    return out;
}

}  // namespace

void UIModule::OnInput() {
    PointerFrame frame;
    Vector3 p = Input::mousePosition();
    // Input reads top-left, y down; the UI works bottom-left, y up.
    frame.position = {p.x, static_cast<float>(Renderer::screenHeight()) - p.y};
    frame.pressed = Input::GetMouseButtonDown(0);
    frame.released = Input::GetMouseButtonUp(0);
    frame.held = Input::GetMouseButton(0);
    frame.scroll = Input::mouseScrollDelta();
    EventSystem::Process(frame);
    // Read after Process, so the selection that counts is the one left by this frame's pointer
    // handling.
    if (!EventSystem::currentSelectedGameObject()) return;
    std::string typed = TypedText();
    if (!typed.empty()) EventSystem::InjectText(typed);
    for (const KeyMap& k : EDIT_KEYS)
        if (Input::GetKeyDown(k.key)) EventSystem::InjectKey(k.ui);
}

void UIModule::OnReset() { EventSystem::Reset(); }

UIModule* UIModule::Install() {
    // A second call returns the module already there, so the EventSystem is not fed twice a frame.
    if (auto* existing = Application::GetModule<UIModule>()) return existing;
    auto module = std::make_shared<UIModule>();
    UIModule* raw = module.get();
    Application::AddModule(module);
    return raw;
}

}  // namespace engine
