/*
 * Checks where horizontal, vertical and grid layout groups put their children and how large they
 * make them, and how those groups work with LayoutElement, ContentSizeFitter and Text. The
 * table-driven part builds one fixed group per LayoutCase, forces a canvas update and compares the
 * child rectangles with numbers worked out by hand. The later tests build small hierarchies of
 * their own for skipped children, growing lists, preferred and flexible sizes, and wrapped text.
 * In all of them Canvas::ForceUpdateCanvases has to come after the setup and before the asserts,
 * since no frame is stepped that would run the layout.
 */
#include <array>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

// Grid and GridFlexible build the same component and differ just in its constraint: two fixed
// columns, or as many columns as fit the width.
enum class Kind { Horizontal, Vertical, Grid, GridFlexible };

// One row of the table: the inputs for Build and the rectangles expected after layout. The control
// and expand flags reach rows and columns only; Build does not read them for the two grid kinds.
struct LayoutCase {
    const char* name;
    Kind kind;
    TextAnchor alignment;
    bool control;  // control child width and height
    bool expand;   // force expand both axes
    std::array<Vector2, 3> topLeft;  // from the group's top-left corner, x right, y down
    std::array<Vector2, 3> size;
};

// Runs one test body over the table. Build turns a case into live objects and TopLeftIn converts
// the results into the coordinates the table uses.
class LayoutGroupTest : public UiTest, public testing::WithParamInterface<LayoutCase> {
protected:
    // A 600x200 group with padding left 10, right 20, top 30, bottom 40, spacing 5 and three children
    // of 100x50, 80x60 and 120x40.
    RectTransform* Build(const LayoutCase& c) {
        // The inner area left by the padding is 570x130 (600 - 10 - 20 by 200 - 30 - 40). The
        // expected numbers in the table come from this area, so changing a size, a padding or the
        // spacing here means recomputing them.
        Canvas* canvas = MakeCanvas("Canvas");
        RectTransform* group = MakeRect(canvas->transform(), "Group", {0, 0}, {600, 200});
        LayoutGroup* layout = nullptr;
        if (c.kind == Kind::Horizontal || c.kind == Kind::Vertical) {
            // Spacing and the child flags are set through the base class shared by rows and
            // columns, so both kinds get identical settings.
            HorizontalOrVerticalLayoutGroup* row = nullptr;
            if (c.kind == Kind::Horizontal)
                row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
            else
                row = group->gameObject()->AddComponent<VerticalLayoutGroup>();
            row->spacing = 5;
            row->childControlWidth = row->childControlHeight = c.control;
            row->childForceExpandWidth = row->childForceExpandHeight = c.expand;
            layout = row;
        } else {
            auto* grid = group->gameObject()->AddComponent<GridLayoutGroup>();
            grid->cellSize = {100, 50};
            grid->spacing = {5, 5};
            grid->constraint = c.kind == Kind::Grid ? GridLayoutGroup::Constraint::FixedColumnCount
                                                    : GridLayoutGroup::Constraint::Flexible;
            // Set for both grid kinds, but the flexible case expects three cells in one row, so
            // the count must have no effect there.
            grid->constraintCount = 2;
            layout = grid;
        }
        // The four sides all differ, so a layout that swaps two of them gives wrong positions
        // instead of passing by luck.
        layout->padding = RectOffset(10, 20, 30, 40);
        layout->childAlignment = c.alignment;
        const Vector2 sizes[3] = {{100, 50}, {80, 60}, {120, 40}};
        // Each child starts at (0, 0), so the different positions in the table can only come from
        // the group. GetChild(i) in the test relies on this creation order.
        for (int i = 0; i < 3; ++i) MakeImage(group->transform(), "Child" + std::to_string(i), {0, 0}, sizes[i]);
        return group;
    }
    // Corner 1 is the top-left one. World y grows upwards while the table counts down from the
    // group's top, hence g.y - p.y. The result is in world units and is not divided by the canvas
    // scale, so it matches the table only at scale 1.
    static Vector2 TopLeftIn(RectTransform* group, RectTransform* child) {
        Vector2 g = group->GetWorldCorners()[1], p = child->GetWorldCorners()[1];
        return {p.x - g.x, g.y - p.y};
    }
};

TEST_P(LayoutGroupTest, ChildrenArePlacedAndSized) {
    const LayoutCase& c = GetParam();
    RectTransform* group = Build(c);
    // Runs the layout at once; before this call the children still have the positions and sizes
    // given in Build.
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 3; ++i) {
        auto* child = group->transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>();
        Vector2 at = TopLeftIn(group, child);
        EXPECT_NEAR(at.x, c.topLeft[static_cast<size_t>(i)].x, 0.01f) << "child " << i;
        EXPECT_NEAR(at.y, c.topLeft[static_cast<size_t>(i)].y, 0.01f) << "child " << i;
        EXPECT_NEAR(child->Size().x, c.size[static_cast<size_t>(i)].x, 0.01f) << "child " << i;
        EXPECT_NEAR(child->Size().y, c.size[static_cast<size_t>(i)].y, 0.01f) << "child " << i;
    }
}

// Expected sizes when the group does not control its children: they keep their own. The values
// must stay equal to the sizes array in Build.
constexpr std::array<Vector2, 3> OWN_SIZES = {Vector2{100, 50}, Vector2{80, 60}, Vector2{120, 40}};
// Width of a controlled and expanded child: 570 of inner width less two gaps of 5 leaves 560,
// shared equally by three, about 186.67 each.
constexpr float THIRD = 560.0f / 3.0f;

// Worked examples: the centred row needs 100 + 5 + 80 + 5 + 120 = 310 of 570, so it starts at 10 +
// 260 / 2 = 140, and its 50-tall child at 30 + 80 / 2 = 70. The overflowing column needs 160 of
// 130 but still aligns right: 580 - 100 = 480. The centred grid is 205x105, giving 10 + 182.5 and
// 30 + 12.5. The name of each case becomes part of the test name, so it must be unique and hold
// just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Groups, LayoutGroupTest,
    testing::Values(
        LayoutCase{"RowUpperLeft", Kind::Horizontal, TextAnchor::UpperLeft, false, false,
                   {Vector2{10, 30}, Vector2{115, 30}, Vector2{200, 30}}, OWN_SIZES},
        LayoutCase{"RowMiddleCenter", Kind::Horizontal, TextAnchor::MiddleCenter, false, false,
                   {Vector2{140, 70}, Vector2{245, 65}, Vector2{330, 75}}, OWN_SIZES},
        LayoutCase{"RowControlledAndExpanded", Kind::Horizontal, TextAnchor::UpperLeft, true, true,
                   {Vector2{10, 30}, Vector2{10 + THIRD + 5, 30}, Vector2{10 + 2 * (THIRD + 5), 30}},
                   {Vector2{THIRD, 130}, Vector2{THIRD, 130}, Vector2{THIRD, 130}}},
        LayoutCase{"ColumnUpperLeft", Kind::Vertical, TextAnchor::UpperLeft, false, false,
                   {Vector2{10, 30}, Vector2{10, 85}, Vector2{10, 150}}, OWN_SIZES},
        // Too tall for the group: the column starts at the top padding whatever the alignment.
        LayoutCase{"ColumnLowerRightOverflowing", Kind::Vertical, TextAnchor::LowerRight, false, false,
                   {Vector2{480, 30}, Vector2{500, 85}, Vector2{460, 150}}, OWN_SIZES},
        LayoutCase{"GridTwoColumns", Kind::Grid, TextAnchor::UpperLeft, false, false,
                   {Vector2{10, 30}, Vector2{115, 30}, Vector2{10, 85}},
                   {Vector2{100, 50}, Vector2{100, 50}, Vector2{100, 50}}},
        LayoutCase{"GridTwoColumnsCentred", Kind::Grid, TextAnchor::MiddleCenter, false, false,
                   {Vector2{192.5f, 42.5f}, Vector2{297.5f, 42.5f}, Vector2{192.5f, 97.5f}},
                   {Vector2{100, 50}, Vector2{100, 50}, Vector2{100, 50}}},
        LayoutCase{"GridFlexibleFillsARow", Kind::GridFlexible, TextAnchor::UpperLeft, false, false,
                   {Vector2{10, 30}, Vector2{115, 30}, Vector2{220, 30}},
                   {Vector2{100, 50}, Vector2{100, 50}, Vector2{100, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

class LayoutTest : public UiTest {};

// B lands at 110, the width of A plus one gap of 10. Counting the inactive and the ignored child
// would put it at 330, and counting one of them at 220.
TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoRoom) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* group = MakeRect(canvas->transform(), "Row", {0, 0}, {600, 100});
    auto* row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    Image* a = MakeImage(group->transform(), "A", {0, 0}, {100, 100});
    Image* hidden = MakeImage(group->transform(), "Hidden", {0, 0}, {100, 100});
    Image* ignored = MakeImage(group->transform(), "Ignored", {0, 0}, {100, 100});
    Image* b = MakeImage(group->transform(), "B", {0, 0}, {100, 100});
    hidden->gameObject()->SetActive(false);
    ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Canvas::ForceUpdateCanvases();
    float left = group->GetWorldCorners()[0].x;
    EXPECT_NEAR(a->rectTransform()->GetWorldCorners()[0].x - left, 0, 1e-3f);
    EXPECT_NEAR(b->rectTransform()->GetWorldCorners()[0].x - left, 110, 1e-3f);
    // An ignored child is not merely skipped when room is shared out: the group must also leave
    // its position alone.
    EXPECT_EQ(ignored->rectTransform()->anchoredPosition(), (Vector2{0, 0}));
}

// The fitter replaces the starting height of 10 by the column's preferred height: both paddings,
// the items and the gaps between them, 230 in total.
TEST_F(LayoutTest, ContentSizeFitterGrowsAListWithItsItems) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* list = MakeRect(canvas->transform(), "List", {0, 0}, {500, 10});
    // With the pivot on the top edge, the list grows downwards and its top stays in place.
    list->SetPivot({0.5f, 1});
    auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = RectOffset(0, 0, 30, 40);
    column->spacing = 5;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (float h : {50.0f, 60.0f, 40.0f}) MakeImage(list->transform(), "Item", {0, 0}, {500, h});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(list->Size().y, 30 + 50 + 5 + 60 + 5 + 40 + 40, 1e-3f);
    // Adding a child must be enough to get a new layout on the next update, with no explicit
    // request. One more gap and item give 230 + 5 + 100 = 335.
    MakeImage(list->transform(), "Item", {0, 0}, {500, 100});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(list->Size().y, 335, 1e-3f);
}

// With child control on, the images' own 10x10 sizes no longer count. Fixed gets its preferred
// 300x80, and Grow, the one child with a flexible width, takes the remaining 1000 - 300 = 700.
TEST_F(LayoutTest, LayoutElementPreferredSizesDriveControlledChildren) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* group = MakeRect(canvas->transform(), "Row", {0, 0}, {1000, 100});
    auto* row = group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childControlWidth = true;
    row->childControlHeight = true;
    Image* fixed = MakeImage(group->transform(), "Fixed", {0, 0}, {10, 10});
    auto* fe = fixed->gameObject()->AddComponent<LayoutElement>();
    fe->preferredWidth = 300;
    fe->preferredHeight = 80;
    Image* grow = MakeImage(group->transform(), "Grow", {0, 0}, {10, 10});
    grow->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 1;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(fixed->rectTransform()->Size().x, 300, 1e-3f);
    EXPECT_NEAR(fixed->rectTransform()->Size().y, 80, 1e-3f);
    EXPECT_NEAR(grow->rectTransform()->Size().x, 700, 1e-3f);
}

// Height depends on width here, so the order inside the layout pass matters: the column must first
// widen the text from 10 to 300, then ask for its wrapped height, and the fitter then takes over
// that height. Measuring at the old width would give a wrong column height.
TEST_F(LayoutTest, WrappedTextReportsItsHeightAfterItsWidthIsSet) {
    if (!Fonts::Available()) GTEST_SKIP() << "fonts missing";
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* column = MakeRect(canvas->transform(), "Column", {0, 0}, {300, 100});
    auto* layout = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->childControlWidth = true;
    layout->childControlHeight = true;
    layout->childForceExpandWidth = true;
    column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* text = MakeRect(column->transform(), "Text", {0, 0}, {10, 10})->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    text->SetText("one two three four five six seven eight nine ten");
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(text->rectTransform()->Size().x, 300, 1e-3f);
    const TextLayout& l = text->Layout();
    // Makes sure the text really wrapped; on a single line the height check below would prove
    // little.
    EXPECT_GT(l.lines.size(), 2u);
    for (const auto& line : l.lines) EXPECT_LE(line.width, 300.01f);
    // The column has no padding and a single child, so its height must equal that of the text.
    EXPECT_NEAR(column->Size().y, l.height, 1e-3f);
}
