/*
 * Drives a ScrollRect through drags, wheel steps, taps and direct calls, and reads the result from
 * the anchored position of its content. Build makes a viewport over a column of buttons whose
 * height is set by a ContentSizeFitter, so the scroll range follows from the number of items. Ten
 * items make 2000 units, which leaves 1200 to scroll in the 800-tall view; two items leave
 * nothing. Other tests check that hits and drawing are limited to the viewport and that a cloned
 * view scrolls its own content.
 */
#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

// A 600x800 viewport in the middle of the screen over a column of 200-tall items.
class ScrollRectTest : public UiTest {
protected:
    void Build(int items) {
        canvas = MakeCanvas("Canvas");
        Image* view = MakeImage(canvas->transform(), "Scroll", {0, 0}, {600, 800}, Color(0.9f, 0.9f, 0.9f));
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = GameObject::Create("Content", view->transform())->AddComponent<RectTransform>();
        // Anchored to the whole top edge with the pivot at the top, the content is as wide as the
        // view and hangs down from it. Its height delta starts at 0 and is filled in by the
        // fitter.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        content->gameObject()->AddComponent<VerticalLayoutGroup>();
        content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
            ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < items; ++i) {
            Button* b = MakeButton(content->transform(), "Item" + std::to_string(i), {0, 0}, {600, 200}, &clicks);
            // The index is captured by value, so each item reports its own number and not the
            // final loop value.
            b->onClick.AddListener([this, i] { lastClicked = i; });
        }
        scroll->content = content;
        // The content has no height until the layout has run, so without this update there would
        // be no range to scroll.
        Canvas::ForceUpdateCanvases();
    }
    // Distance scrolled from the top: 0 shows the first item, and the value grows as the content
    // moves up.
    float Y() const { return content->anchoredPosition().y; }

    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;
    int lastClicked = -1;
};

// Normalized position 1 is the top and 0 the bottom. The offsets run 0 + 500 = 500, then + 700 =
// 1200, the full range, then - 1000 = 200, then + 500 = 700, and the last drag of -1100 stops at
// 0. Presses start inside the viewport, but a drag may end outside it and still counts in full.
TEST_F(ScrollRectTest, DragMovesContentWithTheFingerAndClampsAtBothEnds) {
    Build(10);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    Drag({540, 700}, {540, 1200});
    EXPECT_NEAR(Y(), 500, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 500.0f / 1200.0f, 1e-4f);
    Drag({540, 600}, {540, 1300});
    EXPECT_NEAR(Y(), 1200, 1e-3f);  // 2000 of content in an 800 view
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    Drag({540, 1300}, {540, 300});
    EXPECT_NEAR(Y(), 200, 1e-3f);
    Drag({540, 800}, {540, 1300}, 3);
    Drag({540, 1300}, {540, 200}, 3);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    EXPECT_EQ(clicks, 0);  // drags never click the items they start on
}

// A wheel step of -1 moves down by scrollSensitivity. Two steps back would overshoot the top and
// stop at 0. The 30 steps reach the end at 1200 only while the sensitivity is at least 40.
TEST_F(ScrollRectTest, WheelScrollsBySensitivityWithinTheEnds) {
    Build(10);
    EventSystem::Process({{540, 960}, false, false, false, {0, -1}});
    EXPECT_NEAR(Y(), scroll->scrollSensitivity, 1e-3f);
    EventSystem::Process({{540, 960}, false, false, false, {0, 2}});
    EXPECT_NEAR(Y(), 0, 1e-3f);
    for (int i = 0; i < 30; ++i) EventSystem::Process({{540, 960}, false, false, false, {0, -1}});
    EXPECT_NEAR(Y(), 1200, 1e-3f);
}

TEST_F(ScrollRectTest, ScrollToOffsetAndNormalizedPosition) {
    Build(10);
    scroll->ScrollToOffset({0, 300});
    EXPECT_NEAR(Y(), 300, 1e-3f);
    EXPECT_NEAR(scroll->contentOffset().y, 300, 1e-3f);
    scroll->ScrollToOffset({0, 5000});
    EXPECT_NEAR(Y(), 1200, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(Y(), 600, 1e-3f);
    // Out-of-range input is clamped: 2 acts as 1, the top.
    scroll->SetVerticalNormalizedPosition(2);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    int changes = 0;
    // Added after the earlier moves, so the count covers just the one jump below, which must
    // notify once.
    scroll->onValueChanged.AddListener([&](Vector2) { ++changes; });
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 1200, 1e-3f);
    EXPECT_EQ(changes, 1);
}

// Two items make 400 units in an 800 view. With no range to scroll, both a drag and a direct
// offset must leave the content at the top.
TEST_F(ScrollRectTest, ShortContentStaysAtItsPivotSide) {
    Build(2);
    Drag({540, 700}, {540, 1100});
    EXPECT_NEAR(Y(), 0, 1e-3f);
    scroll->ScrollToOffset({0, 100});
    EXPECT_NEAR(Y(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, TapsClickItemsAndClippedItemsCannotBeHit) {
    Build(10);
    // The viewport spans y 560..1360 on screen; item 0 sits at the top of it.
    Tap({540, 1300});
    EXPECT_EQ(lastClicked, 0);
    scroll->ScrollToOffset({0, 400});
    // The tap is 60 below the viewport's top edge. With 400 scrolled away it falls 460 into the
    // content, inside item 2, which spans 400 to 600.
    Tap({540, 1300});
    EXPECT_EQ(lastClicked, 2);
    // Item 7 lies below the viewport (laid out at y 160..360): masked out.
    EXPECT_EQ(EventSystem::Raycast({540, 300}), nullptr);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollRectTest, ContentIsDrawnInsideTheViewportClip) {
    Build(10);
    const DrawList& list = Renderer::BuildFrame();
    bool sawClipped = false;
    for (const DrawBatch& b : list.batches()) {
        if (!b.clipped) continue;
        sawClipped = true;
        // Draw-list pixels run top-down: the viewport is 560..1360 from the top too (centred).
        EXPECT_NEAR(b.clip.x, 240, 1e-3f);
        EXPECT_NEAR(b.clip.y, 560, 1e-3f);
        EXPECT_NEAR(b.clip.width, 600, 1e-3f);
        EXPECT_NEAR(b.clip.height, 800, 1e-3f);
    }
    // Guards against a loop that passes because no batch was clipped at all.
    EXPECT_TRUE(sawClipped);
}

TEST_F(ScrollRectTest, ClonedScrollViewScrollsItsOwnContent) {
    Build(10);
    GameObject* copy = Instantiate(*scroll->gameObject(), canvas->transform());
    auto* copyScroll = copy->GetComponent<ScrollRect>();
    ASSERT_NE(copyScroll->content.get(), nullptr);
    // The copied reference must point at the clone's own Content. If it still pointed at the
    // original, scrolling the copy would move Y() as well.
    EXPECT_NE(copyScroll->content.get(), content);
    EXPECT_EQ(copyScroll->content->gameObject()->name, "Content");
    copyScroll->ScrollToOffset({0, 250});
    EXPECT_NEAR(copyScroll->content->anchoredPosition().y, 250, 1e-3f);
    EXPECT_NEAR(Y(), 0, 1e-3f);
}
