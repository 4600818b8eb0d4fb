#pragma once

#include <vector>

namespace engine {

class RectTransform;

// The layout pass: sizes wished bottom-up, then rectangles set top-down, width before height
// (so wrapped text knows its width before it reports its height); then Transforms follow.
class LayoutRebuilder {
public:
    static void Rebuild(RectTransform* root);
    // A rect's layout results from the last pass (0 = width, 1 = height).
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // Active children that take part in their parent's layout group.
    static void LayoutChildren(const RectTransform* rect, std::vector<RectTransform*>& out);
};

}  // namespace engine
