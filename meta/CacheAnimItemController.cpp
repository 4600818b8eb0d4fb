/*
 * Makes a graphic mirror another image, copying its sprite name once and its colour, scale and
 * rotation each frame.
 */
#include "meta/CacheAnimItemController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

void CacheAnimItemController::InitData(CacheAnimModel model) {
    // An incomplete model is ignored, so an earlier valid one stays in use.
    if (!model.mesh || model.texture.empty()) return;
    cacheAnimModel = std::move(model);
    if (graphic) graphic->SetSprite(cacheAnimModel.texture);
    m_IsInit = true;
    Redraw();
}

void CacheAnimItemController::LateUpdate() {
    if (m_IsInit) Redraw();
}

// Stops copying if the source image or the graphic is gone.
void CacheAnimItemController::Redraw() {
    engine::Image* source = cacheAnimModel.mesh.get();
    if (!source || !graphic) return;
    graphic->color = source->color;
    graphic->transform()->SetLocalScale(source->transform()->localScale());
    graphic->transform()->SetLocalEulerAngles(source->transform()->localEulerAngles());
}
