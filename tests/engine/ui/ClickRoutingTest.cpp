/*
 * Checks which object a screen point hits and which callbacks run as a result. Each test builds
 * its own canvas, feeds pointer input through the Tap and Drag helpers or frame by frame through
 * EventSystem::Process, then compares counters or event lists filled by the callbacks. Many tests
 * also call EventSystem::Raycast, which separates the object that was hit from the object that
 * handled the click. Creation order matters throughout, because a later sibling lies above an
 * earlier one. Expected positions rely on a 1080x1920 screen whose centre is (540, 960).
 */
#include <vector>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/Text.h"

using namespace engine;

class ClickRoutingTest : public UiTest {};

TEST_F(ClickRoutingTest, ButtonClickRunsListenersInOrderAndOnlyWhenReleasedOverIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    std::vector<int> calls;
    Button* button = MakeButton(canvas->transform(), "Play", {0, 0}, {300, 120}, nullptr);
    button->onClick.AddListener([&] { calls.push_back(1); });
    // The returned id is kept because RemoveListener needs it to drop this one listener.
    int second = button->onClick.AddListener([&] { calls.push_back(2); });
    Tap(Centre(button));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    button->onClick.RemoveListener(second);
    // Pressed on the button, released outside: no click.
    EventSystem::Process({Centre(button), true, false, true, {}});
    // The button spans x 390 to 690 and y 900 to 1020, so (50, 50) is well outside it.
    EventSystem::Process({{50, 50}, false, true, false, {}});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The extra 1 shows that the abandoned press left nothing behind that spoils the next tap, and
    // that removing the second listener kept the first.
    Tap(Centre(button));
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
}

TEST_F(ClickRoutingTest, PopupCoversTheButtonBelowIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    int below = 0, close = 0;
    Button* play = MakeButton(canvas->transform(), "Play", {0, 0}, {300, 120}, &below);
    Image* popup = MakeImage(canvas->transform(), "Popup", {0, 0}, {800, 600});
    MakeButton(popup->transform(), "Close", {300, 200}, {100, 100}, &close);

    // The popup is the later sibling and covers the whole button, while Close sits off to the
    // side. The tap therefore lands on the popup's own image and goes no further, leaving both
    // counters at 0.
    Tap(Centre(play));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(EventSystem::Raycast(Centre(play)), popup->gameObject());

    popup->gameObject()->SetActive(false);
    Tap(Centre(play));
    EXPECT_EQ(below, 1);
}

TEST_F(ClickRoutingTest, LabelInsideAButtonPassesTheClickToTheButton) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton(canvas->transform(), "Play", {0, 0}, {300, 120}, &clicks);
    auto* label = MakeRect(button->transform(), "Label", {0, 0}, {300, 120})->gameObject()->AddComponent<Text>();
    label->SetText("Play");
    // The raycast must return the label, not the button; otherwise the tap below would not prove
    // that a click on a child is handed to its parent.
    ASSERT_EQ(EventSystem::Raycast(Centre(button)), label->gameObject());
    EXPECT_EQ(EventSystem::ClickHandlerFor(label->gameObject()), button->gameObject());
    Tap(Centre(button));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRoutingTest, CanvasGroupWithoutRaycastBlockingLetsTapsThrough) {
    Canvas* canvas = MakeCanvas("Canvas");
    int below = 0, inside = 0;
    Button* play = MakeButton(canvas->transform(), "Play", {0, 0}, {300, 120}, &below);
    Image* overlay = MakeImage(canvas->transform(), "Overlay", {0, 0}, {1080, 1920}, Color(0, 0, 0, 0.5f));
    // Same place and size as the button underneath, so one tap point tells which of the two
    // receives the click.
    Button* overlayButton = MakeButton(overlay->transform(), "Inside", {0, 0}, {300, 120}, &inside);
    auto* group = overlay->gameObject()->AddComponent<CanvasGroup>();

    Tap(Centre(play));
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(below, 0);

    // The flag covers the group's children too: the tap passes both the overlay and its button, so
    // inside stays at 1.
    group->blocksRaycasts = false;
    Tap(Centre(play));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(inside, 1);

    // Not interactable: the group still blocks, but its buttons do nothing.
    group->blocksRaycasts = true;
    group->interactable = false;
    // The button's own flag was not touched; the answer comes from the group on its parent.
    EXPECT_FALSE(overlayButton->IsInteractable());
    Tap(Centre(play));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(inside, 1);
}

TEST_F(ClickRoutingTest, InputBlockerSwallowsEveryTap) {
    Canvas* canvas = MakeCanvas("Canvas");
    Canvas* top = MakeCanvas("Blocking", 100);
    int clicks = 0, taps = 0;
    Button* play = MakeButton(canvas->transform(), "Play", {0, 0}, {300, 120}, &clicks);
    InputBlocker* blocker = InputBlocker::Create(top->transform(), true);
    blocker->onTap.AddListener([&] { ++taps; });

    // The centre plus two points one unit from opposite screen corners, to show that the blocker
    // fills the whole screen.
    for (Vector2 p : {Centre(play), Vector2{1, 1}, Vector2{1079, 1919}}) {
        Tap(p);
        EXPECT_EQ(EventSystem::Raycast(p), blocker->gameObject());
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(taps, 3);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());

    blocker->SetBlocking(false);
    Tap(Centre(play));
    EXPECT_EQ(clicks, 1);
}

// One stacking arrangement of two overlapping buttons and the name of the one that must be hit.
// With sameCanvas set, orderB is not read; without it, bLastSibling has no effect.
struct TopmostCase {
    const char* name;
    int orderA, orderB;     // canvas sorting orders
    bool sameCanvas;        // both on one canvas, A added first
    bool bLastSibling;      // B moved to the end of the sibling list (same canvas only)
    const char* expected;
};

class TopmostTest : public UiTest, public testing::WithParamInterface<TopmostCase> {};

TEST_P(TopmostTest, SiblingAndSortingOrderDecideWhichButtonIsHit) {
    const TopmostCase& c = GetParam();
    Canvas* canvasA = MakeCanvas("CanvasA", c.orderA);
    Canvas* canvasB = c.sameCanvas ? canvasA : MakeCanvas("CanvasB", c.orderB);
    int a = 0, b = 0;
    // B's button is made before A's, so on a shared canvas A is the later sibling and lies on top
    // unless B is moved. On separate canvases, canvas A is the one made first, which is why equal
    // orders expect B.
    Button* buttonB = MakeButton(canvasB->transform(), "B", {0, 0}, {400, 400}, &b);
    Button* buttonA = MakeButton(canvasA->transform(), "A", {0, 0}, {400, 400}, &a);
    if (c.sameCanvas && c.bLastSibling) buttonB->transform()->SetAsLastSibling();
    Tap(Centre(buttonA));
    EXPECT_EQ(std::string(EventSystem::Raycast(Centre(buttonA))->name), c.expected);
    // Exactly one button may react. The next check alone would still pass for an expected "A" if
    // both had been clicked.
    EXPECT_EQ(a + b, 1);
    EXPECT_EQ(std::string(a ? "A" : "B"), c.expected);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// use only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Orders, TopmostTest,
                         testing::Values(TopmostCase{"LaterSiblingOnTop", 0, 0, true, false, "A"},
                                         TopmostCase{"MovedToLastSibling", 0, 0, true, true, "B"},
                                         TopmostCase{"HigherCanvasOrderWins", 5, 0, false, false, "A"},
                                         TopmostCase{"HigherOrderEvenIfMadeFirst", 0, 5, false, false, "B"},
                                         TopmostCase{"EqualOrderLaterCanvasOnTop", 0, 0, false, false, "B"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickRoutingTest, HiddenThingsAreNotHit) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* play = MakeButton(canvas->transform(), "Play", {0, 0}, {300, 120}, &clicks);
    // This image and the three after it are made later than the button and cover it, each ruled
    // out for a different reason: zero colour alpha, zero group alpha, inactive, or not a raycast
    // target. If one of them took the hit, the raycast below would not return the button.
    Image* clear = MakeImage(canvas->transform(), "Clear", {0, 0}, {600, 600}, Color(1, 1, 1, 0));
    Image* faded = MakeImage(canvas->transform(), "Faded", {0, 0}, {600, 600});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    Image* off = MakeImage(canvas->transform(), "Off", {0, 0}, {600, 600});
    off->gameObject()->SetActive(false);
    Image* noTarget = MakeImage(canvas->transform(), "NoTarget", {0, 0}, {600, 600});
    noTarget->raycastTarget = false;
    (void)clear;

    EXPECT_EQ(EventSystem::Raycast(Centre(play)), play->gameObject());
    Tap(Centre(play));
    EXPECT_EQ(clicks, 1);

    play->interactable = false;
    Tap(Centre(play));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ClickRoutingTest, RotatedAndScaledRectsAreHitByTheirShape) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* bar = MakeButton(canvas->transform(), "Bar", {0, 0}, {600, 60}, &clicks);
    // The 600x60 bar now spans x 510 to 570 and y 660 to 1260, so y 1210 hits and x 790 misses;
    // unrotated, it would be the other way round.
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    // Now tall and thin around the centre.
    EXPECT_EQ(EventSystem::Raycast({540, 960 + 250}), bar->gameObject());
    EXPECT_EQ(EventSystem::Raycast({540 + 250, 960}), nullptr);
    // Scaling acts along the bar's own axes, so its thickness drops from 60 to 30 and its length
    // stays 600. On screen it spans x 525 to 555, and x 560, inside before, now misses.
    bar->transform()->SetLocalScale({1, 0.5f, 1});
    EXPECT_EQ(EventSystem::Raycast({540, 960 + 250}), bar->gameObject());
    EXPECT_EQ(EventSystem::Raycast({540 + 20, 960}), nullptr);
}

TEST_F(ClickRoutingTest, DragEventsCarryPressAndReleasePositions) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* pad = MakeImage(canvas->transform(), "Pad", {0, 0}, {800, 800});
    auto* trigger = pad->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> events;
    Vector2 pressAtEnd, releaseAtEnd;
    trigger->onPointerDown = [&](PointerEventData&) { events.push_back("down"); };
    trigger->onBeginDrag = [&](PointerEventData&) { events.push_back("begin"); };
    trigger->onDrag = [&](PointerEventData&) {
        // Repeated drag events are folded into one entry, so the expected list doesn't depend on
        // how many moves the gesture makes. Calling back() relies on "down" having been recorded
        // first.
        if (events.back() != "drag") events.push_back("drag");
    };
    trigger->onEndDrag = [&](PointerEventData& e) {
        events.push_back("end");
        pressAtEnd = e.pressPosition;
        releaseAtEnd = e.position;
    };
    trigger->onPointerUp = [&](PointerEventData&) { events.push_back("up"); };
    trigger->onPointerClick = [&](PointerEventData&) { events.push_back("click"); };

    Drag({400, 900}, {700, 950});
    // Both ends of the drag lie on the pad, so a click is still sent, and "end" comes after "up"
    // and "click".
    EXPECT_EQ(events, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
    EXPECT_EQ(pressAtEnd, (Vector2{400, 900}));
    EXPECT_EQ(releaseAtEnd, (Vector2{700, 950}));

    // A move below the drag threshold stays a tap.
    events.clear();
    // The pointer moves 5 across and 3 down, just under 6 units in all, so no drag events appear.
    Drag({500, 900}, {505, 903}, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(ClickRoutingTest, DeadTargetsMidGestureAreDropped) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton(canvas->transform(), "Play", {0, 0}, {300, 120}, &clicks);
    EventSystem::Process({Centre(button), true, false, true, {}});
    Destroy(button->gameObject());
    Application::Step(1.0f / 60);
    // The position is written out because the button pointer must not be used once the object is
    // destroyed; it is the same point that was pressed.
    EventSystem::Process({{540, 960}, false, true, false, {}});
    EXPECT_EQ(clicks, 0);
}
