#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Text drawn in the world at its transform; characterSize is the line height in world units.
class TextMesh : public Component, public WorldDrawable {
public:
    ~TextMesh() override;

    std::string text;
    FontFace font = FontFace::Bold;
    float characterSize = 0.6f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    // A soft drop shadow under the text, for legibility over busy boards (alpha 0: none).
    Color shadowColor = Color(0, 0, 0, 0.35f);
    Vector2 shadowOffset = Vector2(0.03f, -0.05f);
    int sortingOrder = 0;
    int sortingLayerID = 0;

    // Size of the text in world units at the current screen density (0 when it draws nothing).
    Vector2 Size() const;

    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

    int SortingLayerValue() const override { return sortingLayerID; }
    int SortingOrderValue() const override { return sortingOrder; }
    int CreationOrder() const override { return GetInstanceID(); }
    void EmitWorld(DrawList& list, const WorldView& view) override;
};

}  // namespace engine
