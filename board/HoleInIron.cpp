/*
 * Lets other code re-parent, layer, scale and straighten a hole picture; trans must be set,
 * normally by Awake, before the transform setters run.
 */
#include "board/HoleInIron.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

void HoleInIron::Awake() {
    if (!trans) trans = transform();
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void HoleInIron::SetParent(engine::Transform* parent) { trans->SetParent(parent, true); }

void HoleInIron::SetOrderInLayer(int layer) {
    if (spriteRenderer) spriteRenderer->sortingOrder = layer;
}

void HoleInIron::SetScale(float x, float y) { trans->SetLocalScale({x, y, 1}); }

void HoleInIron::SetRotation() { trans->SetLocalRotation(engine::Quaternion::identity()); }

// Copies no references: the new component's are null, so its own Awake fills them.
std::unique_ptr<engine::Component> HoleInIron::Clone() const { return std::make_unique<HoleInIron>(); }
