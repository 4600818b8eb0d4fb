/*
 * Turns queued input events into the button, key, pointer and wheel state of one frame. The Inject
 * calls only append to the queue. BeginFrame clears the previous frame's edges and replays the
 * queue through Apply, which updates the held state and sets new down and up edges. An event that
 * would clash with an edge set in the same frame waits for the next one. The getters therefore
 * change their answers only at BeginFrame or Reset.
 */
#include "engine/input/Input.h"

#include <array>
#include <deque>

namespace engine {
namespace {

constexpr int BUTTONS = 3;

enum class EventKind { PointerDown, PointerUp, PointerMove, Wheel, KeyDown, KeyUp };

struct Event {
    EventKind kind;
    // A screen position for pointer events, a scroll amount for the wheel.
    float x = 0, y = 0;
    int button = 0;
    KeyCode key = KeyCode::None;
};

struct InputState {
    std::deque<Event> queue;
    Vector3 position;
    Vector2 wheel;
    // held lasts across frames; down and up mark a change and last for one frame.
    std::array<bool, BUTTONS> held{}, down{}, up{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyHeld{}, keyDown{}, keyUp{};
};
InputState& S() {
    static InputState s;
    return s;
}

// Guards the array accesses: getters answer false for a button out of range, and Apply drops its
// events.
bool ValidButton(int b) { return b >= 0 && b < BUTTONS; }
size_t KeyIndex(KeyCode k) { return static_cast<size_t>(k); }
bool ValidKey(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }

void Push(Event e) { S().queue.push_back(e); }

// Applies one event; false when it must wait a frame (it would undo a change made this frame).
bool Apply(const Event& e) {
    auto& s = S();
    switch (e.kind) {
        case EventKind::PointerMove: s.position = {e.x, e.y, 0}; return true;
        // Adds up within a frame: steps of 1 and 2 read as 3.
        case EventKind::Wheel: s.wheel += Vector2(e.x, e.y); return true;
        case EventKind::PointerDown: {
            if (!ValidButton(e.button)) return true;
            size_t b = static_cast<size_t>(e.button);
            // The release must be seen for a frame before the next press. Returning before
            // anything is written lets the retry apply the whole event.
            if (s.up[b]) return false;
            s.position = {e.x, e.y, 0};
            // A repeated press of a held button makes no new down edge.
            if (!s.held[b]) s.down[b] = true;
            s.held[b] = true;
            return true;
        }
        case EventKind::PointerUp: {
            if (!ValidButton(e.button)) return true;
            size_t b = static_cast<size_t>(e.button);
            // For a tap queued as down then up, the first frame shows down and held, the second
            // shows up.
            if (s.down[b]) return false;
            s.position = {e.x, e.y, 0};
            // A release without a press before it makes no up edge.
            if (s.held[b]) s.up[b] = true;
            s.held[b] = false;
            return true;
        }
        case EventKind::KeyDown: {
            if (!ValidKey(e.key)) return true;
            size_t k = KeyIndex(e.key);
            if (s.keyUp[k]) return false;
            // Repeated key-down events for a held key do not count as new presses.
            if (!s.keyHeld[k]) s.keyDown[k] = true;
            s.keyHeld[k] = true;
            return true;
        }
        case EventKind::KeyUp: {
            if (!ValidKey(e.key)) return true;
            size_t k = KeyIndex(e.key);
            if (s.keyDown[k]) return false;
            if (s.keyHeld[k]) s.keyUp[k] = true;
            s.keyHeld[k] = false;
            return true;
        }
    }
    return true;
}

}  // namespace

void Input::BeginFrame() {
    auto& s = S();
    // Edges must be cleared before the replay; a leftover down flag would make Apply hold back the
    // release again in every frame.
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.wheel = {};
    // Events keep their order per device: one that must wait holds back the later ones of its device.
    bool pointerHeld = false, keysHeld = false;
    std::deque<Event> later;
    for (const Event& e : s.queue) {
        bool key = e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp;
        // Wheel and moves share the pointer's flag, so a waiting click delays them but not the
        // keys. Down, up, down, up queued together take four frames.
        bool& held = key ? keysHeld : pointerHeld;
        if (held || !Apply(e)) {
            held = true;
            later.push_back(e);
        }
    }
    // Waiting events go first next frame, because Push appends new ones behind them.
    s.queue = std::move(later);
}

void Input::Reset() { S() = InputState{}; }

bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().down[static_cast<size_t>(b)]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().up[static_cast<size_t>(b)]; }
Vector3 Input::mousePosition() { return S().position; }
Vector2 Input::mouseScrollDelta() { return S().wheel; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && S().keyDown[KeyIndex(k)]; }
bool Input::GetKey(KeyCode k) { return ValidKey(k) && S().keyHeld[KeyIndex(k)]; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && S().keyUp[KeyIndex(k)]; }
int Input::touchCount() { return S().held[0] ? 1 : 0; }

bool Input::anyKeyDown() {
    for (bool d : S().keyDown)
        if (d) return true;
    // Mouse presses count as well as keys, but only in the frame they begin.
    for (bool d : S().down)
        if (d) return true;
    return false;
}

void Input::InjectPointerDown(float x, float y, int button) { Push({EventKind::PointerDown, x, y, button}); }
void Input::InjectPointerUp(float x, float y, int button) { Push({EventKind::PointerUp, x, y, button}); }
void Input::InjectPointerMove(float x, float y) { Push({EventKind::PointerMove, x, y}); }
void Input::InjectWheel(float dx, float dy) { Push({EventKind::Wheel, dx, dy}); }
void Input::InjectKeyDown(KeyCode key) { Push({EventKind::KeyDown, 0, 0, 0, key}); }
void Input::InjectKeyUp(KeyCode key) { Push({EventKind::KeyUp, 0, 0, 0, key}); }

}  // namespace engine
