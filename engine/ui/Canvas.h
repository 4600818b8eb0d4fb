#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class RectTransform;

// The root of a UI tree: a 1080x1920 reference layout scaled to the window and drawn above the world.
// Canvas units map to screen pixels by scaleFactor(); the canvas always spans the whole window. By
// default it matches the window's width when the window is narrower than the reference and its height
// when it is wider, so the whole reference area shows in a window of any shape.
// A canvas inside another one is part of it, unless overrideSorting gives it its own sorting order.
class Canvas : public Component, public DrawSource {
public:
    enum class ScaleMode {
        MatchWidthOrHeight = 0,  // blend of width and height ratios (matchWidthOrHeight 0 = width, 1 = height)
        Expand = 1,              // the reference area always fits in the window
        Shrink = 2,              // the reference area always covers the window
        ConstantPixelSize = 3    // constantScale pixels per unit
    };
    // World sprites draw below this order; canvases draw at it plus their sorting order.
    static constexpr int DRAW_ORDER_BASE = 1 << 28;
    ~Canvas() override;

    Vector2 referenceResolution{1080, 1920};
    ScaleMode scaleMode = ScaleMode::Expand;
    float matchWidthOrHeight = 0.5f;
    float constantScale = 1;
    int sortingOrder = 0;
    bool overrideSorting = false;

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Draws with its own order: a root canvas, or a nested one with overrideSorting.
    bool DrawsOnItsOwn() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas in canvas units (the window divided by the scale).
    Vector2 canvasSize() const;
    // Root canvas units (origin at the canvas centre) to screen pixels (origin bottom-left, y up).
    Affine2D RootMatrix() const;
    // Screen pixels (y up) to this canvas's units (origin at the bottom-left corner of the canvas).
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

    // Sizes the root rect to the window and runs the layout pass over the tree.
    void UpdateLayout();
    static void ForceUpdateCanvases();
    // Canvases that draw on their own, bottom first (the order the renderer draws them).
    static std::vector<Canvas*> DrawnCanvases();

    int DrawOrder() const override;
    void Emit(DrawList& list, int screenWidth, int screenHeight) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::unique_ptr<Component> Clone() const override;

private:
    void Unregister();
    bool registered_ = false;
    mutable int scaleW_ = -1, scaleH_ = -1;
    mutable float scaleKey_[4] = {0, 0, 0, 0};
    mutable float scale_ = 1;
    mutable Ref<RectTransform> rect_;
};

}  // namespace engine
