#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How world units map to the screen this frame: y up in the world, y down on screen.
struct WorldView {
    Vector2 center;             // world point at the screen centre
    float pixelsPerUnit = 1;
    float screenWidth = 1, screenHeight = 1;
    Vector2 ToScreen(Vector2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + screenWidth * 0.5f,
                screenHeight * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    Vector2 ToWorld(Vector2 screen) const {
        return {(screen.x - screenWidth * 0.5f) / pixelsPerUnit + center.x,
                (screenHeight * 0.5f - screen.y) / pixelsPerUnit + center.y};
    }
};

// Orthographic camera: orthographicSize is half the visible height in world units.
// Screen points are in pixels of the output, origin top-left, y down (as the draw list and Input).
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor = Color(0.19f, 0.24f, 0.31f, 1);

    // The camera tagged "MainCamera", else the first live camera, else a built-in one at the origin.
    static Camera* main();
    static int allCamerasCount();

    Vector3 position() const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    float pixelsPerUnit() const;
    // Visible world rectangle (x, y at the bottom-left).
    Rect WorldRect() const;
    WorldView View() const;

    std::unique_ptr<Component> Clone() const override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
