#pragma once

#include <string>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Image;
class Text;

// A one-line text entry: a tap focuses it, typed text and keys edit it at a blinking caret, Return
// ends the edit. The placeholder shows while the text is empty.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
    Color caretColor{0.2f, 0.25f, 0.35f, 1};
    float caretBlinkRate = 0.53f;  // seconds per phase
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text without raising onValueChanged; the caret moves to the end.
    void SetText(const std::string& value);
    bool isFocused() const { return focused_; }
    // Byte offset of the caret in the text.
    size_t caretPosition() const { return caret_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnKey(UIKey key) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

private:
    void Changed();
    void Refresh();
    void PlaceCaret();

    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    float blink_ = 0;
    Ref<Image> caretImage_;
    std::string textPath_, placeholderPath_;
};

}  // namespace engine
