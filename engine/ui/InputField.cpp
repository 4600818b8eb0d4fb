/*
 * Edits one line of UTF-8 text and shows it through a Text component, with an optional placeholder
 * and a blinking caret image. Typing and keys act just while the field is focused; edits pass
 * through Changed, which updates the display before it notifies listeners. The caret is a byte
 * offset that must stay on a character boundary, so movement and deletion use the boundary
 * helpers. Awake finds the text parts and prepares the caret image, which LateUpdate then places
 * each frame. Focus ends through DeactivateInputField or OnDeselect, and both report the final
 * text.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits tell them from the first
// byte of a character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CountCharacters(const std::string& s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// In "aé", which is three bytes long, stepping back from 3 skips the second byte of é and returns
// 1.
size_t PreviousBoundary(const std::string& s, size_t pos) {
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && IsContinuation(s[pos])) --pos;
    return pos;
}

size_t NextBoundary(const std::string& s, size_t pos) {
    if (pos >= s.size()) return s.size();
    ++pos;
    while (pos < s.size() && IsContinuation(s[pos])) ++pos;
    return pos;
}

}  // namespace

// Setting text from code does not raise onValueChanged. The caret goes to the end because its old
// offset may not fit the new text.
void InputField::SetText(const std::string& value) {
    text_ = value;
    caret_ = text_.size();
    Refresh();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem::SetSelectedGameObject(gameObject());
    focused_ = true;
    caret_ = text_.size();
    blink_ = 0;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the selection changes, so an OnDeselect that follows from it returns early
    // and onEndEdit runs once.
    focused_ = false;
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    focused_ = true;
    blink_ = 0;
    Refresh();
}

// Handles selection lost from outside, so it leaves the selection itself alone.
void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::string insert;
    for (char c : utf8)
        if (c != '\n' && c != '\r' && c != '\t') insert.push_back(c);
    if (characterLimit > 0) {
        // The text may already be over the limit, since SetText does not apply it; the test keeps
        // the unsigned subtraction from wrapping around.
        size_t room = CountCharacters(text_) >= static_cast<size_t>(characterLimit)
                          ? 0
                          : static_cast<size_t>(characterLimit) - CountCharacters(text_);
        size_t end = 0, taken = 0;
        // Takes whole characters, so the cut never splits one. With limit 5 and 3 characters
        // present, a paste of 4 keeps its first 2.
        while (end < insert.size() && taken < room) {
            end = NextBoundary(insert, end);
            ++taken;
        }
        insert.resize(end);
    }
    if (insert.empty()) return;
    text_.insert(caret_, insert);
    caret_ += insert.size();
    Changed();
}

void InputField::OnKey(UIKey key) {
    if (!focused_) return;
    switch (key) {
        case UIKey::Backspace:
            // At the start there is nothing to erase, and listeners are not notified.
            if (caret_ > 0) {
                size_t from = PreviousBoundary(text_, caret_);
                text_.erase(from, caret_ - from);
                caret_ = from;
                Changed();
            }
            break;
        case UIKey::Delete:
            if (caret_ < text_.size()) {
                text_.erase(caret_, NextBoundary(text_, caret_) - caret_);
                Changed();
            }
            break;
        case UIKey::Left: caret_ = PreviousBoundary(text_, caret_); break;
        case UIKey::Right: caret_ = NextBoundary(text_, caret_); break;
        case UIKey::Home: caret_ = 0; break;
        case UIKey::End: caret_ = text_.size(); break;
        // Both keys finish editing and keep the text; Escape does not bring back the earlier
        // value.
        case UIKey::Return:
        case UIKey::Escape: DeactivateInputField(); break;
    }
    // Restarts the blink so the caret is visible right after a key press.
    blink_ = 0;
}

void InputField::Changed() {
    blink_ = 0;
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (textComponent) textComponent->SetText(text_);
    if (placeholder) placeholder->gameObject()->SetActive(text_.empty() && !focused_);
}

void InputField::Awake() {
    // The paths are filled in by Clone and looked up here, below this object's own transform. A
    // reference that is already set wins.
    if (!textComponent && !textPath_.empty())
        if (Transform* t = transform()->Find(textPath_)) textComponent = t->gameObject()->GetComponent<Text>();
    if (!placeholder && !placeholderPath_.empty())
        if (Transform* t = transform()->Find(placeholderPath_)) placeholder = t->gameObject()->GetComponent<Text>();
    if (textComponent) {
        // Rich tags in typed text are shown as typed.
        textComponent->richText = false;
        // An existing caret is reused, so a copied hierarchy does not get a second one.
        Transform* existing = textComponent->transform()->Find("Caret");
        GameObject* caret = existing ? existing->gameObject() : GameObject::Create("Caret", textComponent->transform());
        caretImage_ = caret->GetComponent<Image>() ? caret->GetComponent<Image>() : caret->AddComponent<Image>();
        caretImage_->raycastTarget = false;
        caretImage_->color = caretColor;
        caret->SetActive(false);
    }
    Refresh();
}

void InputField::PlaceCaret() {
    if (!caretImage_ || !textComponent) return;
    // One blink lasts twice the rate: at 0.5 the caret shows for half a second, then hides for as
    // long.
    bool show = focused_ && std::fmod(blink_, caretBlinkRate * 2) < caretBlinkRate;
    if (caretImage_->gameObject()->activeSelf() != show) caretImage_->gameObject()->SetActive(show);
    if (!show) return;
    const Text& t = *textComponent;
    Rect r = t.rectTransform()->rect();
    FontFace face = t.bold ? FontFace::Bold : FontFace::Regular;
    float full = Fonts::Measure(text_, face, t.fontSize).x;
    float before = Fonts::Measure(text_.substr(0, caret_), face, t.fontSize).x;
    // Finds the left edge of the aligned text, then adds the width before the caret. With r.x
    // -100, width 200, text 80 wide, alignment 0.5 and 30 before the caret, x is -100 + 60 + 30 =
    // -10.
    float x = r.x + (r.width - full) * HorizontalAlignment(t.alignment) + before;
    float lineHeight = static_cast<float>(std::max(1, Fonts::LineHeight(face, t.fontSize)));
    float top = r.yMax() - (r.height - lineHeight) * VerticalAlignment(t.alignment);
    RectTransform* cr = caretImage_->rectTransform();
    Vector2 c = r.center();
    // The position is given relative to the rect's centre. The width grows with the font but stays
    // at least 3: size 50 gives 4.
    cr->Place({0.5f, 0.5f}, {0, 1}, {x - c.x, top - c.y}, {std::max(3.0f, t.fontSize * 0.08f), lineHeight});
}

void InputField::LateUpdate() {
    // Unscaled time keeps the caret blinking while game time is slowed or stopped.
    blink_ += Time::unscaledDeltaTime;
    PlaceCaret();
}

void InputField::OnDisable() {
    // Ends the edit first, so a field hidden while typing still reports its text.
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

std::unique_ptr<Component> InputField::Clone() const {
    auto c = std::make_unique<InputField>();
    CopySelectableTo(*c);
    c->characterLimit = characterLimit;
    c->caretColor = caretColor;
    c->caretBlinkRate = caretBlinkRate;
    c->text_ = text_;
    c->caret_ = text_.size();
    // A part inside this field is remembered by its path, so the clone finds its own child in
    // Awake instead of writing to the original's. A part outside has no such path and is shared by
    // reference.
    auto keep = [&](const Ref<Text>& ref, Ref<Text>& out, std::string& path) {
        if (!ref) return;
        if (auto p = UITree::RelativePath(transform(), ref->transform()); p && !p->empty())
            path = *p;
        else
            out = ref;
    };
    keep(textComponent, c->textComponent, c->textPath_);
    keep(placeholder, c->placeholder, c->placeholderPath_);
    return c;
}

}  // namespace engine
