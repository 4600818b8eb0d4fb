#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;

// The primary pointer in one frame: screen pixels, origin bottom-left, y up.
struct PointerFrame {
    Vector2 position;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    bool held = false;      // down now
    Vector2 scroll;         // wheel notches this frame (y > 0: away from the player)
};

// Routes the pointer to the topmost UI object under it, in draw order across canvases: press, release,
// click, drag begin/drag/end, scroll, enter/exit; and typed text to the selected object.
class EventSystem {
public:
    // Handles one frame of the pointer (the UI module feeds it from engine::Input).
    static void Process(const PointerFrame& frame);
    static void InjectText(const std::string& utf8);
    static void InjectKey(UIKey key);

    // Every raycast target under the screen point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPoint);
    static GameObject* Raycast(Vector2 screenPoint);
    // The object that would take a click from a hit on `target` (itself or an ancestor), or null.
    static GameObject* ClickHandlerFor(GameObject* target);
    // Whether the pointer, as last processed, is over a UI raycast target (board taps ignore it then).
    static bool IsPointerOverGameObject();

    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* go);
    static const PointerEventData& pointer();

    // Pixels the pointer must travel before a press turns into a drag.
    static inline float dragThreshold = 10;

    static void Reset();

    // The first object from `go` upwards with an enabled component implementing T.
    template <class T>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = Parent(g))
            if (FirstHandler<T>(g)) return g;
        return nullptr;
    }
    // Calls f on every enabled component of `go` implementing T; returns whether there was one.
    template <class T, class F>
    static bool Execute(GameObject* go, F&& f) {
        if (!go) return false;
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components())
            if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
        for (auto& ref : targets)
            if (ref && ref->isActiveAndEnabled()) f(*dynamic_cast<T*>(ref.get()));
        return !targets.empty();
    }

private:
    static GameObject* Parent(GameObject* go);
    static std::vector<GameObject*> RaycastLaidOut(Vector2 screenPoint);
    template <class T>
    static T* FirstHandler(GameObject* go) {
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) return t;
        return nullptr;
    }
};

}  // namespace engine
