/*
 * Turns each pointer frame into handler calls on UI objects, keeping the gesture in one static
 * EventState between frames. Process lays out the canvases, finds the topmost hit, then handles
 * enter/exit, press, drag, release and scroll in that order. Send refreshes the shared pointer
 * data before a call and logs exceptions from handlers. Objects are kept as Ref because a handler
 * may destroy them. Text and keys go to the selected object, wherever the pointer is.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITree.h"

namespace engine {
namespace {

// rawPress is the object actually hit, while press is the one that handles the press, possibly an
// ancestor. eligible means the press may still become a click.
struct EventState {
    PointerEventData data;
    Ref<GameObject> press, rawPress, drag, enter, selected;
    bool dragging = false;
    bool eligible = false;
    bool over = false;
    bool hasLast = false;
    Vector2 last;
};

EventState& S() {
    static EventState s;
    return s;
}

bool ClipContains(const Rect& r, Vector2 p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

// Collects parents before children, which is back to front, so callers reverse the result. Zero
// alpha or a point outside the clip ends the whole branch, but a node that lets raycasts through
// still has its children tested.
void CollectHits(const UINodeState& s, Transform* t, Vector2 p, std::vector<GameObject*>& out) {
    if (s.alpha <= 0) return;
    if (s.clipped && !ClipContains(s.clip, p)) return;
    if (s.rect && s.blocksRaycasts) {
        Graphic* g = s.rect->ui().graphic;
        if (g && g->enabled() && g->raycastTarget && g->CanBeHit(s.alpha) && g->HitTest(s.world.Inverse().Apply(p)))
            out.push_back(t->gameObject());
    }
    for (Transform* child : t->children()) {
        UINodeState cs;
        if (UITree::Enter(s, child, cs)) CollectHits(cs, child, p, out);
    }
}

// Keeps the pointer data's object fields in step with the live references.
void SyncData() {
    auto& s = S();
    s.data.pointerPress = s.press.get();
    s.data.rawPointerPress = s.rawPress.get();
    s.data.pointerDrag = s.drag.get();
    s.data.pointerEnter = s.enter.get();
    s.data.dragging = s.dragging;
    s.data.eligibleForClick = s.eligible;
}

// An exception counts as handled, since a handler was found. Any remaining components of that
// object miss the event.
template <class T, class F>
bool Send(GameObject* go, F&& f) {
    if (!go) return false;
    SyncData();
    try {
        return EventSystem::Execute<T>(go, std::forward<F>(f));
    } catch (const std::exception& e) {
        Log::Error(std::string("UI: event handler error on '") + go->name + "': " + e.what());
        return true;
    }
}

// From the object itself up to its root; null gives an empty chain.
std::vector<GameObject*> Ancestry(GameObject* go) {
    std::vector<GameObject*> chain;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
    return chain;
}

// Only objects outside the shared ancestry are told. Going from A/B/C to A/D, the common object is
// A: C then B get exit, and D gets enter. Exits run innermost first, enters outermost first.
void UpdateEnterExit(GameObject* hit) {
    auto& s = S();
    GameObject* old = s.enter.get();
    if (old == hit) return;
    std::vector<GameObject*> oldChain = Ancestry(old), newChain = Ancestry(hit);
    GameObject* common = nullptr;
    for (GameObject* g : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end()) {
            common = g;
            break;
        }
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* g : oldChain) {
        if (g == common) break;
        exits.emplace_back(g);
    }
    for (GameObject* g : newChain) {
        if (g == common) break;
        enters.emplace_back(g);
    }
    // Set before the handlers run, so even exit handlers see the new object in pointerEnter.
    s.enter = hit;
    for (auto& g : exits)
        if (g) Send<IPointerExitHandler>(g.get(), [](IPointerExitHandler& h) { h.OnPointerExit(S().data); });
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        if (*it) Send<IPointerEnterHandler>(it->get(), [](IPointerEnterHandler& h) { h.OnPointerEnter(S().data); });
}

void ProcessPress(GameObject* hit) {
    auto& s = S();
    s.data.pressPosition = s.data.position;
    s.data.delta = {0, 0};
    s.eligible = true;
    s.dragging = false;
    GameObject* selectTarget = EventSystem::GetEventHandler<ISelectHandler>(hit);
    // Pressing where nothing is selectable gives null here and clears the selection.
    if (selectTarget != s.selected.get()) EventSystem::SetSelectedGameObject(selectTarget);
    GameObject* newPress = EventSystem::GetEventHandler<IPointerDownHandler>(hit);
    s.press = newPress;
    s.rawPress = hit;
    if (newPress) Send<IPointerDownHandler>(newPress, [](IPointerDownHandler& h) { h.OnPointerDown(S().data); });
    // Without a down handler the click handler takes the press, so a control that only handles
    // clicks can still be clicked.
    if (!newPress) s.press = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    s.drag = EventSystem::GetEventHandler<IDragHandler>(hit);
    ++s.data.clickCount;
}

void ProcessDrag() {
    auto& s = S();
    if (!s.drag) return;
    Vector2 travelled = s.data.position - s.data.pressPosition;
    // Compares squares to avoid a root: with the threshold at 10, moving by (6, 8) gives 100 >=
    // 100 and starts the drag.
    if (!s.dragging && travelled.sqrMagnitude() >= EventSystem::dragThreshold * EventSystem::dragThreshold) {
        s.dragging = true;
        Send<IBeginDragHandler>(s.drag.get(), [](IBeginDragHandler& h) { h.OnBeginDrag(S().data); });
    }
    if (!s.dragging) return;
    // When the same object handles press and drag it keeps its press, so releasing over it still
    // clicks.
    if (s.press && s.press.get() != s.drag.get()) {
        // A drag takes the gesture over: the pressed control lets go and will not be clicked.
        GameObject* pressed = s.press.get();
        s.eligible = false;
        s.press = nullptr;
        s.rawPress = nullptr;
        Send<IPointerUpHandler>(pressed, [](IPointerUpHandler& h) { h.OnPointerUp(S().data); });
    }
    // The drag target is checked again because the handlers above may have destroyed it. A pointer
    // held still sends no OnDrag.
    if (s.data.delta != Vector2{0, 0} && s.drag)
        Send<IDragHandler>(s.drag.get(), [](IDragHandler& h) { h.OnDrag(S().data); });
}

void ProcessRelease(GameObject* hit) {
    auto& s = S();
    // Copied first, so a handler that changes the shared state does not alter the rest of this
    // release.
    Ref<GameObject> press = s.press, drag = s.drag;
    bool eligible = s.eligible, dragging = s.dragging;
    if (press) Send<IPointerUpHandler>(press.get(), [](IPointerUpHandler& h) { h.OnPointerUp(S().data); });
    GameObject* clickHandler = EventSystem::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the release to resolve to the same handler that took the press; letting go
    // elsewhere sends only the up event.
    if (press && eligible && press.get() == clickHandler)
        Send<IPointerClickHandler>(press.get(), [](IPointerClickHandler& h) { h.OnPointerClick(S().data); });
    if (drag && dragging) Send<IEndDragHandler>(drag.get(), [](IEndDragHandler& h) { h.OnEndDrag(S().data); });
    s.press = nullptr;
    s.rawPress = nullptr;
    s.drag = nullptr;
    s.dragging = false;
    s.eligible = false;
    // Drops the finished gesture's raw pointers from the data that pointer() exposes.
    SyncData();
}

}  // namespace

GameObject* EventSystem::Parent(GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) {
    Canvas::ForceUpdateCanvases();
    return RaycastLaidOut(p);
}

// Expects layout to be current, which lets Process lay out once and then query.
std::vector<GameObject*> EventSystem::RaycastLaidOut(Vector2 p) {
    std::vector<GameObject*> result;
    std::vector<Canvas*> canvases = Canvas::DrawnCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        std::vector<GameObject*> hits;
        UINodeState root = UITree::RootState(*canvas);
        CollectHits(root, canvas->transform(), p, hits);
        // Canvases and their hits are both read backwards: panel, button, label in draw order come
        // out as label, button, panel.
        result.insert(result.end(), hits.rbegin(), hits.rend());
    }
    return result;
}

GameObject* EventSystem::Raycast(Vector2 p) {
    std::vector<GameObject*> hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* EventSystem::ClickHandlerFor(GameObject* target) { return GetEventHandler<IPointerClickHandler>(target); }

bool EventSystem::IsPointerOverGameObject() { return S().over; }

void EventSystem::Process(const PointerFrame& frame) {
    auto& s = S();
    s.data.position = frame.position;
    s.data.delta = s.hasLast ? frame.position - s.last : Vector2{0, 0};
    s.data.scrollDelta = frame.scroll;
    bool moved = !s.hasLast || s.data.delta != Vector2{0, 0};
    s.last = frame.position;
    s.hasLast = true;
    bool scrolled = frame.scroll != Vector2{0, 0};
    // With nothing new, layout and raycast are skipped, and the hover state stays as last
    // processed.
    if (!(frame.pressed || frame.released || scrolled || moved)) return;
    Canvas::ForceUpdateCanvases();
    std::vector<GameObject*> hits = RaycastLaidOut(frame.position);
    GameObject* hit = hits.empty() ? nullptr : hits.front();
    s.data.pointerCurrentRaycast = hit;
    s.over = hit != nullptr;
    UpdateEnterExit(hit);
    if (frame.pressed) ProcessPress(hit);
    // Pressed is tested too, as a tap that goes down and up within one frame may not be held.
    // Press runs before release, so such a tap still clicks.
    if (frame.held || frame.pressed) ProcessDrag();
    if (frame.released) ProcessRelease(hit);
    if (scrolled) {
        if (GameObject* handler = GetEventHandler<IScrollHandler>(hit))
            Send<IScrollHandler>(handler, [](IScrollHandler& h) { h.OnScroll(S().data); });
    }
}

// Goes to the selected object alone, not its ancestors, and is dropped when nothing is selected.
void EventSystem::InjectText(const std::string& utf8) {
    if (GameObject* go = S().selected.get())
        Send<ITextInputHandler>(go, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::InjectKey(UIKey key) {
    if (GameObject* go = S().selected.get())
        Send<ITextInputHandler>(go, [&](ITextInputHandler& h) { h.OnKey(key); });
}

GameObject* EventSystem::currentSelectedGameObject() { return S().selected.get(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    auto& s = S();
    if (s.selected.get() == go) return;
    Ref<GameObject> old = s.selected;
    // Changed before either handler runs, so both already see the new selection. Selecting the
    // current object again sends no events.
    s.selected = go;
    if (old) Send<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) Send<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

const PointerEventData& EventSystem::pointer() { return S().data; }

// Forgets the gesture, hover and selection without sending up, exit or deselect events. The next
// frame's delta is zero, and dragThreshold keeps its value.
void EventSystem::Reset() { S() = EventState(); }

}  // namespace engine
