#pragma once

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    std::unique_ptr<Component> Clone() const override;

private:
    void SetCells();
};

}  // namespace engine
