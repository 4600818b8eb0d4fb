/*
 * Converts between world units and output pixels for an orthographic view and keeps a list of the
 * enabled cameras. OnEnable and OnDisable maintain that list, and main picks from it. Each
 * conversion builds a fresh WorldView from the current position, orthographic size and renderer
 * dimensions, so moving the camera or resizing the output takes effect at the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

std::vector<Camera*>& Live() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Belongs to no game object, so position gives it (0, 0, -10).
Camera& Fallback() {
    static Camera camera;
    return camera;
}

}  // namespace

Camera* Camera::main() {
    auto& live = Live();
    for (Camera* c : live)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return live.empty() ? &Fallback() : live.front();
}

int Camera::allCamerasCount() { return static_cast<int>(Live().size()); }

void Camera::OnEnable() { Live().push_back(this); }
void Camera::OnDisable() { std::erase(Live(), this); }

// The copy joins the live list only when its own OnEnable runs.
std::unique_ptr<Component> Camera::Clone() const {
    auto c = std::make_unique<Camera>();
    c->orthographicSize = orthographicSize;
    c->backgroundColor = backgroundColor;
    return c;
}

Vector3 Camera::position() const {
    return gameObject() ? transform()->position() : Vector3(0, 0, -10);
}

float Camera::pixelsPerUnit() const {
    // The floor keeps a zero or negative size from dividing by zero; size 5 on a screen 1080
    // pixels high gives 108 pixels per unit.
    float size = orthographicSize > Mathf::Epsilon ? orthographicSize : Mathf::Epsilon;
    return static_cast<float>(Renderer::screenHeight()) / (2.0f * size);
}

WorldView Camera::View() const {
    WorldView v;
    Vector3 p = position();
    v.center = {p.x, p.y};
    v.pixelsPerUnit = pixelsPerUnit();
    v.screenWidth = static_cast<float>(Renderer::screenWidth());
    v.screenHeight = static_cast<float>(Renderer::screenHeight());
    return v;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 w = View().ToWorld({screen.x, screen.y});
    return {w.x, w.y, position().z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 s = View().ToScreen({world.x, world.y});
    return {s.x, s.y, world.z - position().z};
}

Rect Camera::WorldRect() const {
    WorldView v = View();
    float w = v.screenWidth / v.pixelsPerUnit, h = v.screenHeight / v.pixelsPerUnit;
    return Rect(v.center.x - w / 2, v.center.y - h / 2, w, h);
}

}  // namespace engine
