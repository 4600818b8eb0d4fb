/*
 * Routes each UI pointer event to a replaceable std::function, so a UI object can react to
 * pointers without a handler class of its own. The handler overrides all go through one private
 * helper, which runs the matching callback if there is one. The event data is passed by reference,
 * so what a callback changes in it is seen by the caller. Nothing is queued: a callback runs
 * inside the event call.
 */
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Pointer events as plain callbacks on any UI object; unset callbacks are ignored.
// Callbacks are not copied when the object is cloned.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Callback = std::function<void(PointerEventData&)>;
    Callback onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;
    Callback onBeginDrag, onDrag, onEndDrag;

    void OnPointerDown(PointerEventData& e) override { Call(onPointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Call(onPointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Call(onPointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Call(onPointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Call(onPointerExit, e); }
    void OnBeginDrag(PointerEventData& e) override { Call(onBeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Call(onDrag, e); }
    void OnEndDrag(PointerEventData& e) override { Call(onEndDrag, e); }

private:
    // Calling an empty std::function throws std::bad_function_call, so the test is what lets a
    // trigger set just the callbacks it needs.
    static void Call(const Callback& callback, PointerEventData& e) {
        if (callback) callback(e);
    }
};

}  // namespace engine
