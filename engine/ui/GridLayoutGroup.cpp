/*
 * Places children in equal cells and reports the space the grid wants. The width pass collects the
 * children and must run first, since the height pass counts the same list and, without a fixed
 * count, reads the rect's width to find how many columns fit. Placement then waits for the
 * vertical SetLayout call and sets both axes of each child together. Fixed column or row counts
 * below 1 are treated as 1.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    // Used by the height pass alone; the width pass counts again after it has refreshed the list.
    const int count = static_cast<int>(rectChildren().size());
    const int n = std::max(1, constraintCount);
    if (axis == 0) {
        CollectChildren();
        const int children = static_cast<int>(rectChildren().size());
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = n;
        } else if (constraint == Constraint::FixedRowCount) {
            // Rounds up, so 7 children in 3 rows need 3 columns. The 0.001 keeps a quotient that
            // lands a hair above a whole number from adding an empty column.
            minColumns = preferredColumns = static_cast<int>(std::ceil(children / static_cast<float>(n) - 0.001f));
        } else {
            // With no fixed count the grid prefers to be about square: 10 children ask for 4
            // columns, while the minimum stays at 1.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(children))));
        }
        // Each column is counted with a gap after it, and the last gap is taken off again: 3
        // columns of 100 with spacing 10 give 330 - 10 = 320, plus padding.
        SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                              padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
        return;
    }
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(n) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = n;
    } else {
        // This is the width already given to the rect, so the width must be settled before the
        // height is calculated.
        float width = rect()->Size().x;
        // One spacing is added because n cells have n - 1 gaps. An inner width of 320 with cells
        // of 100 and spacing 10 gives 330 / 110 = 3 columns; without it the result would be 2.
        int cellsX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                             (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellsX)));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis) {
    // Both axes are placed at once, after the height pass, when the rect's final size is known.
    if (axis == 1) SetCells();
}

void GridLayoutGroup::SetCells() {
    const auto& children = rectChildren();
    const int count = static_cast<int>(children.size());
    // The clamps below need an upper bound of at least 1, which an empty grid would not give.
    if (count == 0) return;
    Vector2 size = rect()->Size();
    int cellsX = 1, cellsY = 1;
    const int n = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = n;
        cellsY = static_cast<int>(std::ceil(count / static_cast<float>(cellsX) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = n;
        cellsX = static_cast<int>(std::ceil(count / static_cast<float>(cellsY) - 0.001f));
    } else {
        // A step of zero or less would make the division meaningless, so the axis counts as
        // practically unlimited; the clamps below bring the number back to what the children need.
        cellsX = cellSize.x + spacing.x <= 0
                     ? 1000000
                     : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
        cellsY = cellSize.y + spacing.y <= 0
                     ? 1000000
                     : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
    }
    // The corner value holds two flags, right in the low bit and lower in the next: LowerRight is
    // 3, which sets both.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellsX;
        // Cells in use rather than cells that fit, so a part-filled grid is aligned by its real
        // extent. With room for 5 columns and 3 children, actualX is 3.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // With 3 cells per row, child 5 lands in column 2 of row 1.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Starting from the right or the bottom mirrors the index within the used cells: with 3
        // columns, column 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

std::unique_ptr<Component> GridLayoutGroup::Clone() const {
    auto c = std::make_unique<GridLayoutGroup>();
    CopyLayoutGroupTo(*c);
    c->cellSize = cellSize;
    c->spacing = spacing;
    c->startCorner = startCorner;
    c->startAxis = startAxis;
    c->constraint = constraint;
    c->constraintCount = constraintCount;
    return c;
}

}  // namespace engine
