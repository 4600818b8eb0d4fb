#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Canvas;
class RectTransform;
class Transform;

// What a node of a canvas inherits from above: placement, alpha, interactivity, clipping and the
// visual press state of buttons.
struct UINodeState {
    RectTransform* rect = nullptr;  // null for a plain object under a canvas
    Affine2D world;                 // local to screen pixels (y up), as laid out
    Affine2D drawWorld;             // the same with press scaling, as drawn
    float alpha = 1;
    Color tint = Color::white();
    bool grey = false;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;                      // screen pixels (y up), applies to this node
    bool clipsChildren = false;     // this node has an enabled mask
    Rect childClip;
};

// Walking a canvas tree in draw order (parents before children, siblings in order).
class UITree {
public:
    // The state of a canvas's root node.
    static UINodeState RootState(const Canvas& canvas);
    // The state of a child; false when it is skipped (inactive, or a canvas that draws on its own).
    static bool Enter(const UINodeState& parent, Transform* child, UINodeState& out);
    // The state of any UI object, computed by walking up to its canvas; false when it is not shown.
    static bool StateOf(const RectTransform* rect, UINodeState& out);
    // Applies the object's own canvas group, mask and button look to a state whose placement is set.
    static void ApplyOwn(UINodeState& state);
    // Path of names from `from` down to `to` ("" for itself), none when `to` is not below `from`:
    // clones find their own parts again with Transform::Find.
    static std::optional<std::string> RelativePath(const Transform* from, const Transform* to);
};

}  // namespace engine
