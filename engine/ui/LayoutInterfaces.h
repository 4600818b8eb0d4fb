#pragma once

namespace engine {

// Something that tells the layout pass its size wishes along an axis (0 = width, 1 = height).
// A negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInput(int /*axis*/) {}
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int axis) const = 0;
    virtual int LayoutPriority() const { return 0; }
};

// Something that sets rectangles during the layout pass (its own, or its children's).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis) = 0;
    // Controllers of the object itself (fitters) run before those that place children.
    virtual bool ControlsSelf() const { return false; }
};

}  // namespace engine
