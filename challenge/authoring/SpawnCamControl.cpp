/*
 * Pans by moving the camera until the grabbed world point is back under the pointer, and zooms
 * through the orthographic size.
 */
#include "challenge/authoring/SpawnCamControl.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

void SpawnCamControl::Update() {
    engine::Camera* camera = mainCam ? mainCam.get() : engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) dragOrigin = camera->ScreenToWorldPoint(pointer);
    if (engine::Input::GetMouseButton(0)) {
        // Grabbed at x = 5 with the pointer now over x = 7, the camera shifts by -2.
        engine::Vector3 difference = dragOrigin - camera->ScreenToWorldPoint(pointer);
        camera->transform()->SetPosition(camera->transform()->position() + difference);
    }
    camera->orthographicSize -= engine::Input::mouseScrollDelta().y * zoom;
}
