#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

// One primary pointer (mouse or first touch), the wheel and the keyboard, as seen this frame.
// Positions are screen pixels of the output, origin top-left, y down (as the draw list and the camera).
// Events (from the window or injected by tests) queue up and apply at the next frame's input step; a
// press always lasts at least one frame, so a tap injected down-then-up is seen down, then up.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // 1 while the primary pointer is pressed (touch-style reading of the mouse), else 0.
    static int touchCount();

    static void InjectPointerDown(float x, float y, int button = 0);
    static void InjectPointerUp(float x, float y, int button = 0);
    static void InjectPointerMove(float x, float y);
    static void InjectWheel(float dx, float dy);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);

    // The input step: applies the queued events. InputModule calls it.
    static void BeginFrame();
    // Drops all state and queued events.
    static void Reset();
};

}  // namespace engine
