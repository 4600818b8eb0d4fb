#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// One pointer gesture as the handlers see it. Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    Vector2 scrollDelta;
    int button = 0;
    GameObject* pointerCurrentRaycast = nullptr;  // topmost hit under the pointer now
    GameObject* pointerPress = nullptr;           // object that took the press
    GameObject* rawPointerPress = nullptr;        // object hit at the press
    GameObject* pointerDrag = nullptr;            // object receiving the drag
    GameObject* pointerEnter = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Keys the UI reacts to while an object is selected (text fields).
enum class UIKey { Backspace = 0, Delete = 1, Return = 2, Escape = 3, Left = 4, Right = 5, Home = 6, End = 7 };

class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKey(UIKey key) = 0;
};

}  // namespace engine
