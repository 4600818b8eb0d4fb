#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutController;
class ILayoutElement;
class RectMask2D;
class Selectable;

// What the UI components of one object registered while enabled, and the layout pass's results.
struct UINodeData {
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    Canvas* canvas = nullptr;
    Selectable* selectable = nullptr;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
    float minSize[2] = {0, 0};
    float preferredSize[2] = {0, 0};
    float flexibleSize[2] = {0, 0};
};

// The rectangle of a UI object, placed by anchors in its parent's rectangle, in canvas units (y up).
// Sits beside the object's Transform: scale and z rotation are the Transform's, and the Transform's
// local position follows the anchored position (a write to either one moves the other).
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // Anchors, pivot, position and size in one call (anchors together at `anchor`).
    void Place(Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size);
    // Anchors 0..1 in the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Resizes one axis so the rect measures `size` (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Width and height in canvas units.
    Vector2 Size() const;
    // Local rectangle around the pivot: (-pivot * size, size).
    Rect rect() const;
    // Corners in screen pixels (origin bottom-left, y up): bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetWorldCorners() const;
    Vector2 WorldCenter() const;
    // Canvas-local matrix to screen pixels (y up).
    Affine2D WorldMatrix() const;
    // This rect's local point to its parent's local space.
    Affine2D LocalMatrix() const;
    // True when the screen point (y up) lies inside the rotated, scaled rectangle.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    Vector2 ScreenToLocal(Vector2 screenPoint) const;

    // The parent's RectTransform, or null at a root.
    RectTransform* parentRect() const;
    // Writes the Transform's local position from the anchored position (the layout pass does this).
    void WriteTransform() const;

    std::unique_ptr<Component> Clone() const override;
    void Awake() override;
    ~RectTransform() override;

    // The RectTransform of a transform's object, or null (a quick lookup for the layout and hit walks).
    static RectTransform* Of(const Transform* transform);

    // Bookkeeping of the UI components on this object (engine/ui only).
    UINodeData& ui() { return ui_; }
    const UINodeData& ui() const { return ui_; }

private:
    Vector2 AnchorReference() const;
    void SyncFromTransform() const;
    float LocalAngle() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{0, 0};
    mutable Vector2 written_{0, 0};  // the Transform local position last written here
    mutable bool hasWritten_ = false;
    mutable Transform* cachedParent_ = nullptr;
    mutable Ref<RectTransform> cachedParentRect_;
    UINodeData ui_;
    const Transform* registeredAs_ = nullptr;
};

// The object's RectTransform, added when missing.
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace engine
