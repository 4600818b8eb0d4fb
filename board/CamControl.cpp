/*
 * Fits the camera to the board for the current screen shape. Refit chooses a view and Apply turns
 * it into size and position; LateUpdate applies it again only when the screen size changes.
 * SetupRescue widens the size Apply stored, so it relies on Apply having run.
 */
#include "board/CamControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"

CamControl::Fit CamControl::ChooseFit() {
    const GameConfig* config = GameConfig::Peek();
    if (config && config->isCheatArt) return ART_FIT;
    // A board opened on its own (tools, board tests) may have no save record: the opening view then.
    const DataManager* data = DataManager::Peek();
    if (data && (data->dataSaved.level > 1 || data->dataSaved.isNextLevel)) return LEVEL_FIT;
    return OPENING_FIT;
}

float CamControl::SizeFor(const Fit& fit, int width, int height) {
    // A width of 0 counts as 1, which avoids dividing by zero. Taller screens give a larger ratio
    // and so a larger view, within the clamp.
    const float ratio = static_cast<float>(height) / static_cast<float>(std::max(1, width));
    return BOARD_SCALE * std::clamp(fit.a * ratio, fit.b, 100.0f);
}

void CamControl::OnEnable() { Refit(); }

void CamControl::Refit() {
    fit = ChooseFit();
    Apply();
}

void CamControl::LateUpdate() {
    if (engine::Renderer::screenWidth() != fittedWidth || engine::Renderer::screenHeight() != fittedHeight) Apply();
}

void CamControl::Apply() {
    if (!cam) return;
    fittedWidth = engine::Renderer::screenWidth();
    fittedHeight = engine::Renderer::screenHeight();
    camSize = SizeFor(fit, fittedWidth, fittedHeight);
    cam->orthographicSize = camSize;
    cam->transform()->SetPosition({0, BOARD_SCALE * fit.y, -10});
}

void CamControl::SetupRescue() {
    if (!cam) return;
    engine::Transform* t = cam->transform();
    t->SetPosition({0, BOARD_SCALE * 0.5f, t->position().z});
    // Works from the stored size, not the camera's current one, so repeated calls do not keep
    // zooming out.
    cam->orthographicSize = std::clamp(camSize * 1.2f, BOARD_SCALE * 6, BOARD_SCALE * 100);
}

std::unique_ptr<engine::Component> CamControl::Clone() const {
    auto c = std::make_unique<CamControl>();
    // Only the camera is copied; the clone works out its own fit in OnEnable.
    c->cam = cam;
    return c;
}
