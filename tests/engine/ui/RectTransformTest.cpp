/*
 * Checks how anchors, pivot, anchored position and size delta become screen rectangles, and how
 * RectTransform and Transform stay in step. The table covers several screen sizes and canvas scale
 * modes; the tests after it cover stretching inside a moved parent, writes to the Transform, scale
 * and rotation, and cloning. Corners are in screen pixels with the origin at the bottom left,
 * where index 0 is bottom-left, 1 top-left and 2 top-right. A canvas update is forced after a
 * change of screen size, while several later checks read sizes and corners directly after a
 * setter.
 */
#include <cmath>

#include "UiFixture.h"

using namespace engine;

// One placement on one screen. The size field is a size delta, added to the span between the
// anchors: it is the plain size when both anchors coincide, and may be negative when they are
// apart.
struct PlacementCase {
    const char* name;
    int width, height;
    Canvas::ScaleMode mode;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector2 bottomLeft, topRight;  // expected screen pixels (origin bottom-left)
};

class PlacementTest : public UiTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, CornersLandWhereAnchorsAndPivotSay) {
    const PlacementCase& c = GetParam();
    Renderer::SetScreenSize(c.width, c.height);
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->scaleMode = c.mode;
    auto* rt = GameObject::Create("Panel", canvas->transform())->AddComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.position);
    Canvas::ForceUpdateCanvases();
    auto corners = rt->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, c.bottomLeft.x, 0.02f);
    EXPECT_NEAR(corners[0].y, c.bottomLeft.y, 0.02f);
    EXPECT_NEAR(corners[2].x, c.topRight.x, 0.02f);
    EXPECT_NEAR(corners[2].y, c.topRight.y, 0.02f);
    // The Transform follows: its world position is the pivot in screen pixels.
    Vector3 p = rt->transform()->position();
    // The pivot is a fraction of the rectangle, so the expected point lies that far from the
    // bottom-left to the top-right corner. A pivot of (0, 1) gives the top-left corner.
    EXPECT_NEAR(p.x, c.bottomLeft.x + (c.topRight.x - c.bottomLeft.x) * c.pivot.x, 0.05f);
    EXPECT_NEAR(p.y, c.bottomLeft.y + (c.topRight.y - c.bottomLeft.y) * c.pivot.y, 0.05f);
}

constexpr float S = 1.1180340f;  // sqrt(2400 / 1920): match 0.5 on a 1080x2400 screen
// Match 0.5 scales by the geometric mean of the width and height ratios to 1080x1920. On 1920x1080
// these are 16/9 and 9/16, which cancel to 1, so the stretched panel shows its insets of 10, 20,
// 30 and 40 unscaled. Expand takes the smaller ratio, 0.5625, so 1080 units become 607.5 pixels,
// 303.75 on each side of the centre.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementTest,
    testing::Values(
        PlacementCase{"CentreReference", 1080, 1920, Canvas::ScaleMode::MatchWidthOrHeight, {0.5f, 0.5f}, {0.5f, 0.5f},
                      {0.5f, 0.5f}, {100, -200}, {300, 100}, {490, 710}, {790, 810}},
        PlacementCase{"TopLeftHalfSize", 540, 960, Canvas::ScaleMode::MatchWidthOrHeight, {0, 1}, {0, 1}, {0, 1},
                      {20, -30}, {200, 100}, {10, 895}, {110, 945}},
        PlacementCase{"TopLeftTallScreen", 1080, 2400, Canvas::ScaleMode::MatchWidthOrHeight, {0, 1}, {0, 1}, {0, 1},
                      {20, -30}, {200, 100}, {20 * S, 2400 - 130 * S}, {220 * S, 2400 - 30 * S}},
        PlacementCase{"CentreTallScreen", 1080, 2400, Canvas::ScaleMode::MatchWidthOrHeight, {0.5f, 0.5f},
                      {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {540 - 50 * S, 1200 - 50 * S},
                      {540 + 50 * S, 1200 + 50 * S}},
        PlacementCase{"BottomRightHalfSize", 540, 960, Canvas::ScaleMode::MatchWidthOrHeight, {1, 0}, {1, 0}, {1, 0},
                      {-10, 10}, {100, 50}, {485, 5}, {535, 30}},
        PlacementCase{"StretchLandscape", 1920, 1080, Canvas::ScaleMode::MatchWidthOrHeight, {0, 0}, {1, 1},
                      {0.5f, 0.5f}, {(10 - 30) * 0.5f, (20 - 40) * 0.5f}, {-40, -60}, {10, 20}, {1890, 1040}},
        PlacementCase{"ExpandKeepsReferenceVisible", 1920, 1080, Canvas::ScaleMode::Expand, {0.5f, 0.5f},
                      {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920}, {960 - 303.75f, 0}, {960 + 303.75f, 1080}},
        PlacementCase{"TopStretchedBar", 540, 960, Canvas::ScaleMode::MatchWidthOrHeight, {0, 1}, {1, 1}, {0.5f, 1},
                      {0, 0}, {0, 160}, {0, 880}, {540, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, StretchInsetsAndNestedPivots) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect(canvas->transform(), "Panel", {0, 0}, {800, 600});
    panel->SetPivot({0, 0});  // the panel now starts at the centre of the screen
    auto* inner = GameObject::Create("Inner", panel->transform())->AddComponent<RectTransform>();
    // The insets go in the order left, bottom, right, top, as the corner checks show. The size
    // left is 800 - 10 - 30 = 760 by 600 - 20 - 40 = 540.
    inner->Stretch(10, 20, 30, 40);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(inner->Size(), (Vector2{760, 540}));
    auto c = inner->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 540 + 10, 1e-3f);
    EXPECT_NEAR(c[0].y, 960 + 20, 1e-3f);
    EXPECT_NEAR(c[2].x, 540 + 800 - 30, 1e-3f);
    EXPECT_NEAR(c[2].y, 960 + 600 - 40, 1e-3f);
    // Resizing the parent moves a stretched child with it.
    panel->SetSizeDelta({400, 300});
    // No canvas update is forced here, so Size() must follow the parent at once: 400 - 40 by 300 -
    // 60.
    EXPECT_EQ(inner->Size(), (Vector2{360, 240}));
}

TEST_F(RectTransformTest, TransformWritesMoveTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = MakeRect(canvas->transform(), "Page", {0, 0}, {100, 100});
    rt->SetAnchors({0, 1}, {0, 1});  // top-left of a 1080x1920 canvas: local (-540, 960)
    rt->SetAnchoredPosition({50, -50});
    // The local position is the anchor point plus the anchored position: -540 + 50 and 960 - 50.
    EXPECT_EQ(rt->transform()->localPosition(), (Vector3{-490, 910, 0}));
    // A local move (a tween, a pager) is seen as a change of the anchored position.
    rt->transform()->SetLocalPosition({-400, 900, 0});
    // The same sum solved the other way: -400 + 540 = 140 and 900 - 960 = -60.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{140, -60}));
    // A new window size keeps the anchored position, not the local one.
    Renderer::SetScreenSize(540, 960);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{140, -60}));
    auto c = rt->GetWorldCorners();
    // The canvas scale is now 0.5. The centre pivot puts the left edge 140 - 50 = 90 units in, or
    // 45 pixels, and the top edge 60 - 50 = 10 units down, or 5 pixels.
    EXPECT_NEAR(c[1].x, 0.5f * (140 - 50), 1e-3f);
    EXPECT_NEAR(c[1].y, 960 - 0.5f * (60 - 50), 1e-3f);
}

// Scale and rotation act about the centre pivot, and the corners must show them without a forced
// update. Doubling the scale turns the half size of 100x50 into 200x100.
TEST_F(RectTransformTest, ScaleAndRotationComeFromTheTransform) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = MakeRect(canvas->transform(), "Icon", {0, 0}, {200, 100});
    rt->transform()->SetLocalScale({2, 2, 1});
    auto c = rt->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 540 - 200, 1e-3f);
    EXPECT_NEAR(c[2].y, 960 + 100, 1e-3f);
    // Back to scale 1 first, so that the rotation check works with the plain half size: the corner
    // offset (-100, -50) turns into (50, -100).
    rt->transform()->SetLocalScale({1, 1, 1});
    rt->transform()->SetLocalEulerAngles({0, 0, 90});
    c = rt->GetWorldCorners();
    // Rotated a quarter turn anticlockwise: the bottom-left corner goes to the bottom-right.
    EXPECT_NEAR(c[0].x, 540 + 50, 1e-2f);
    EXPECT_NEAR(c[0].y, 960 - 100, 1e-2f);
}

// The copy goes under the same canvas, so equal layout values must also give the same corner on
// screen, compared exactly.
TEST_F(RectTransformTest, CloneKeepsLayoutValues) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = MakeRect(canvas->transform(), "Card", {30, 40}, {120, 80});
    rt->SetPivot({0, 1});
    GameObject* copy = Instantiate(*rt->gameObject(), canvas->transform());
    auto* crt = copy->GetComponent<RectTransform>();
    ASSERT_NE(crt, nullptr);
    EXPECT_EQ(crt->anchoredPosition(), (Vector2{30, 40}));
    EXPECT_EQ(crt->sizeDelta(), (Vector2{120, 80}));
    EXPECT_EQ(crt->pivot(), (Vector2{0, 1}));
    EXPECT_EQ(crt->GetWorldCorners()[0], rt->GetWorldCorners()[0]);
}
