#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Canvas;
class SpriteRenderer;
}  // namespace engine

class Iron;

// A plate cut in two, as the cutting experiment would record it (nothing fills the list yet).
struct IronCutOffModel {
    engine::Ref<Iron> parentIron;
    int undoStep = 0;
    engine::Ref<engine::GameObject> ironChild1;
    engine::Ref<engine::GameObject> ironChild2;
};

// Plate-cutting experiment: highlights the plates of the board in play and splits a plate's picture
// (in halves, along a line, or at a point) into new objects. Acts only when triggered by hand.
class IronCutOffControl : public engine::Component {
public:
    static inline engine::Ref<IronCutOffControl> Instance;

    engine::Ref<engine::Canvas> UICanvas;
    engine::Ref<engine::GameObject> popupCutOff;
    engine::Vector2 pointA = engine::Vector2(-1.5f, 4);
    engine::Vector2 pointB = engine::Vector2(1.5f, -4);
    std::vector<IronCutOffModel> listIronCutOff;
    engine::Ref<engine::GameObject> objectToCut;

    void Awake() override;
    void OnDestroy() override;

    void ShowHighlightIron();
    void OffHighlightIron();
    void TestCutIron();
    // The two halves side by side ("Object1", "Object2"); none without an object or a sprite.
    std::pair<engine::GameObject*, engine::GameObject*> CutVertical(engine::GameObject* object);
    // The bottom and top halves ("Object_X_1", "Object_X_2").
    std::pair<engine::GameObject*, engine::GameObject*> CutHorizontal(engine::GameObject* object);
    void CutLine(engine::GameObject* object);
    // Two copies ("CutObject1", "CutObject2") at the first collider hit from A towards B; none on no hit.
    std::pair<engine::GameObject*, engine::GameObject*> CutObjectAlongLine(engine::GameObject* object,
                                                                            engine::Vector2 a, engine::Vector2 b);
    void CutOffIron(Iron* plate, engine::Vector2 pointer);
    void CutAndRotateObject();
    // The picture split at the cut point's x into "LeftPart" and "RightPart" (widths rounded half to even).
    std::pair<engine::GameObject*, engine::GameObject*> CutSprite(engine::SpriteRenderer* renderer,
                                                                   engine::Vector2 cutPoint);
    // The pixel widths CutSprite gives a texture of that width cut at x.
    static std::pair<int, int> CutWidths(int textureWidth, float cutX);

private:
    std::pair<engine::GameObject*, engine::GameObject*> CutHalves(engine::GameObject* object, bool vertical);
};
