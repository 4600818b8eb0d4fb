/*
 * Checks how plates move: pinned, hinged, falling, pushed, damped, moved through their transforms
 * or reparented. The PlateShapes tests run once with a box and once with a polygon, and the others
 * build what they need from the PhysicsTest helpers. Expected values come from simple motion
 * formulas at 50 steps a second and a gravity of 20, unless a test sets its own. The last tests
 * look at the cost reported for a step and at whether two runs give identical results.
 */
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Clock.h"

using engine::Rigidbody2D;

namespace {

struct PlateCase {
    const char* name;
    // Chooses the builder in MakePlate, so each PlateShapes test runs against both collider types.
    bool polygon;
};

class PlateShapes : public PhysicsTest, public testing::WithParamInterface<PlateCase> {
protected:
    // A 4 x 1 plate centred at the origin, as a box or as a polygon outline.
    GameObject* MakePlate(Body type) {
        // The extra corner at (0, 0.8) gives the top a slight peak, so the polygon is not the box
        // over again.
        if (GetParam().polygon)
            return PolygonPlate("Plate", {0, 0}, {{-2, -0.5f}, {2, -0.5f}, {2, 0.5f}, {0, 0.8f}, {-2, 0.5f}}, type);
        return BoxPlate("Plate", {0, 0}, {4, 1}, type);
    }
};

TEST_P(PlateShapes, PinnedByTwoScrewsStaysPut) {
    GameObject* left = Pin("PinL", {-1.5f, 0});
    GameObject* right = Pin("PinR", {1.5f, 0});
    GameObject* plate = MakePlate(Body::Static);
    // The pins' solid circles lie inside the plate, but all three bodies are static, so nothing is
    // pushed apart and the position stays exact.
    Steps(100);
    EXPECT_EQ(Position(plate), Vector2(0, 0));

    // The same plate held by two hinges instead of a static body.
    GameObject* hinged = MakePlate(Body::Dynamic);
    hinged->transform()->SetPosition(Vector3{0, 3, 0});
    GameObject* left2 = Pin("PinL2", {-1.5f, 3});
    GameObject* right2 = Pin("PinR2", {1.5f, 3});
    Hinge(hinged, left2);
    Hinge(hinged, right2);
    Steps(100);
    // Unlike the static plate, this one is held by a solver, so small errors are allowed.
    EXPECT_NEAR(Position(hinged).x, 0, 0.02f);
    EXPECT_NEAR(Position(hinged).y, 3, 0.02f);
    EXPECT_NEAR(hinged->transform()->eulerAngles().z, 0, 0.5f);
    (void)left;
    (void)right;
}

TEST_P(PlateShapes, OneHingeSwingsDownAroundAFixedPin) {
    GameObject* pin = Pin("Pin", {-1.5f, 0});
    GameObject* plate = MakePlate(Body::Dynamic);
    auto* hinge = Hinge(plate, pin);
    float lowest = 0, drift = 0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        // The plate's own anchor is carried into the world each frame. It should stay on the pin,
        // and drift keeps the largest distance seen, so a brief slip is caught as well.
        Vector3 pinWorld = plate->transform()->TransformPoint(Vector3{hinge->anchor().x, hinge->anchor().y, 0});
        drift = std::max(drift, Vector2::Distance(Vector2(pinWorld), {-1.5f, 0}));
        lowest = std::min(lowest, Position(plate).y);
        // The centre starts 1.5 from the pin and can only circle around it. The lowest it can get
        // is therefore about -1.5, and passing -1.4 means the plate hung almost straight down.
        ASSERT_NEAR(Vector2::Distance(Position(plate), {-1.5f, 0}), 1.5f, 0.05f) << "the plate keeps its length";
    }
    EXPECT_LT(drift, 0.03f) << "the pin's world point stays where it was";
    EXPECT_LT(lowest, -1.4f) << "the free end swung down below the pin";
    EXPECT_TRUE(hinge->IsConnected());
}

TEST_P(PlateShapes, WithoutPinsFallsUnderGravity) {
    GameObject* plate = MakePlate(Body::Dynamic);
    Steps(50);  // one second at g = 20
    // The formula gives 20 * 1 / 2 = 10. Box2D updates the velocity before the position, so the
    // stepped sum is slightly larger, 20 * 0.02 * 0.02 * 1275 = 10.2, which the tolerance covers.
    EXPECT_NEAR(Position(plate).y, -10.0f, 0.5f);
    EXPECT_NEAR(Position(plate).x, 0.0f, 1e-3f);
}

// The case name is appended to the test name, giving runs that end in "Box" and "Polygon".
INSTANTIATE_TEST_SUITE_P(Plates, PlateShapes, testing::Values(PlateCase{"Box", false}, PlateCase{"Polygon", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StaticBodyKeepsVelocityUntilItTurnsDynamic) {
    GameObject* plate = BoxPlate("Plate", {0, 0}, {1, 1}, Body::Static);
    auto* rb = plate->GetComponent<Rigidbody2D>();
    engine::Physics2D::gravity = {0, 0};
    // A static body stores the velocity without using it. Turning dynamic releases it, and 3 units
    // a second for 50 steps gives x = 3.
    rb->SetVelocity({3, 0});
    Steps(10);
    EXPECT_EQ(Position(plate), Vector2(0, 0)) << "a static body does not move";
    EXPECT_EQ(rb->velocity(), Vector2(3, 0));

    rb->SetBodyType(Body::Dynamic);
    EXPECT_EQ(rb->velocity(), Vector2(3, 0));
    Steps(50);
    EXPECT_NEAR(Position(plate).x, 3.0f, 0.05f);

    rb->SetBodyType(Body::Static);
    // The other direction differs: going from dynamic to static clears the velocity, so the plate
    // stands still when it turns dynamic again.
    EXPECT_EQ(rb->velocity(), Vector2(0, 0));
    Vector2 stopped = Position(plate);
    Steps(10);
    EXPECT_EQ(Position(plate), stopped);
    rb->SetBodyType(Body::Dynamic);
    Steps(10);
    EXPECT_EQ(Position(plate), stopped) << "a velocity dropped by turning static does not come back";
}

TEST_F(PhysicsTest, WritingTheTransformMovesBodiesOfEveryType) {
    engine::Physics2D::gravity = {0, 0};
    GameObject* dynamicPlate = BoxPlate("Dynamic", {0, 0}, {1, 1}, Body::Dynamic);
    GameObject* staticPlate = BoxPlate("Static", {0, 5}, {1, 1}, Body::Static);
    GameObject* kinematicPlate = BoxPlate("Kinematic", {0, -5}, {1, 1}, Body::Kinematic);
    // A collider with no Rigidbody2D anywhere above it must follow its transform too.
    GameObject* bare = Object("Bare", {5, 5});
    bare->AddComponent<engine::BoxCollider2D>();
    // One step first, so the writes below move bodies that have already been simulated and do not
    // merely set where they start.
    Steps(1);
    dynamicPlate->transform()->SetPosition(Vector3{4, 2, 0});
    dynamicPlate->transform()->SetEulerAngles(Vector3{0, 0, 30});
    staticPlate->transform()->SetPosition(Vector3{-4, 5, 0});
    kinematicPlate->transform()->SetPosition(Vector3{-4, -5, 0});
    bare->transform()->SetPosition(Vector3{8, 8, 0});
    Steps(3);
    EXPECT_NEAR(dynamicPlate->GetComponent<Rigidbody2D>()->position().x, 4, 1e-4f);
    EXPECT_NEAR(dynamicPlate->GetComponent<Rigidbody2D>()->rotation(), 30, 1e-3f);
    EXPECT_NEAR(Position(dynamicPlate).y, 2, 1e-4f);
    // The queries ask where the shapes are, not where the transforms say they are. The last one
    // checks that nothing was left behind at the old place.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({-4, 5}), staticPlate->GetComponent<engine::Collider2D>());
    EXPECT_EQ(engine::Physics2D::OverlapPoint({-4, -5}), kinematicPlate->GetComponent<engine::Collider2D>());
    EXPECT_EQ(engine::Physics2D::OverlapPoint({8, 8}), bare->GetComponent<engine::Collider2D>());
    EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 5}), nullptr);
}

TEST_F(PhysicsTest, ClampedFallingPlateRestartsFromTheClamp) {
    GameObject* plate = BoxPlate("Plate", {9.5f, 0}, {1, 1}, Body::Dynamic);
    auto* rb = plate->GetComponent<Rigidbody2D>();
    // 30 units a second is 0.6 a step, so five steps carry the plate from 9.5 to about 12.5, past
    // the edge at 10.
    rb->SetVelocity({30, 0});
    Steps(5);
    ASSERT_GT(Position(plate).x, 10.0f);
    // What the board does each frame for a falling plate beyond the edge.
    plate->transform()->SetPosition(Vector3{10, Position(plate).y, 0});
    rb->SetVelocity({0, 0});
    // The next step has to start from both writes. Had the body kept its own position or speed,
    // the plate would be beyond 10 again.
    Steps(1);
    EXPECT_NEAR(Position(plate).x, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, ForcesAndImpulsesActOnDynamicBodiesOnly) {
    engine::Physics2D::gravity = {0, 0};
    GameObject* plate = BoxPlate("Plate", {0, 0}, {2, 2}, Body::Dynamic);
    auto* rb = plate->GetComponent<Rigidbody2D>();
    // The default mass is 1 whatever the size; the area of this 2 x 2 box does not enter into it.
    EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
    rb->AddForce({4, 0}, engine::ForceMode2D::Impulse);
    // An impulse acts at once, without a step, and adds impulse / mass: 4 / 1 = 4. With the mass
    // at 2 the same impulse adds 2 more, which makes 6.
    EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-4f);
    rb->SetMass(2);
    rb->AddForce({4, 0}, engine::ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 6.0f, 1e-4f);

    rb->SetVelocity({0, 0});
    // Without a mode this is a force that lasts one step: 200 * 0.02 / 2 = 2 units a second
    // upwards. It acts to the right of the centre, so it also turns the plate counter-clockwise.
    rb->AddForceAtPosition({0, 200}, {1, 0});  // one step of force off the centre
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, 200 * 0.02f / 2, 1e-3f);
    EXPECT_GT(rb->angularVelocity(), 0) << "counter-clockwise";

    GameObject* pinned = BoxPlate("Pinned", {5, 0}, {1, 1}, Body::Static);
    pinned->GetComponent<Rigidbody2D>()->AddForce({100, 0}, engine::ForceMode2D::Impulse);
    Steps(5);
    EXPECT_EQ(Position(pinned), Vector2(5, 0));
}

TEST_F(PhysicsTest, UnsimulatedBodyNeitherMovesNorAnswersQueries) {
    GameObject* plate = BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic);
    auto* rb = plate->GetComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    Steps(20);
    EXPECT_EQ(Position(plate), Vector2(0, 0));
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
    rb->SetSimulated(true);
    // The query sees the body as soon as it is simulated again, before another step.
    EXPECT_NE(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
    Steps(20);
    EXPECT_LT(Position(plate).y, -1.0f);
}

TEST_F(PhysicsTest, GravityScaleAndWorldGravityAreRead) {
    GameObject* light = BoxPlate("Light", {0, 0}, {1, 1}, Body::Dynamic);
    GameObject* heavy = BoxPlate("Heavy", {5, 0}, {1, 1}, Body::Dynamic);
    light->GetComponent<Rigidbody2D>()->SetGravityScale(0.5f);
    Steps(25);
    // Half a second at 20 gives a speed of 10, and half of that at a gravity scale of 0.5.
    EXPECT_NEAR(light->GetComponent<Rigidbody2D>()->velocity().y, -5.0f, 0.05f);
    EXPECT_NEAR(heavy->GetComponent<Rigidbody2D>()->velocity().y, -10.0f, 0.05f);
    // Gravity is changed while the bodies move. They keep their speed and gain no more, so the
    // value is read as the steps run and not fixed when a body is made.
    engine::Physics2D::gravity = {0, 0};
    Steps(25);
    EXPECT_NEAR(heavy->GetComponent<Rigidbody2D>()->velocity().y, -10.0f, 0.05f);
}

TEST_F(PhysicsTest, DragDampsTheVelocitiesOfAMovingBody) {
    engine::Physics2D::gravity = {0, 0};
    // In the first three rows a drag of -1 would mean that the setter is not called. On a live
    // body the value is always passed on, so the last row really sets -4 and -1 and expects both
    // to read as zero.
    const struct {
        const char* name;
        float drag, angularDrag;
        bool setOnALiveBody;
        float expectedDrag, expectedAngularDrag;
    } cases[] = {
        {"no drag set: none linear, the world's angular", -1, -1, false, 0, Rigidbody2D::DEFAULT_ANGULAR_DRAG},
        {"set while the object is inactive and has no body", 1, 3, false, 1, 3},
        {"set on a live body", 0.5f, 2, true, 0.5f, 2},
        {"negative reads as none", -4, -1, true, 0, 0},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each plate stands 20 units from the one before it, so they do not touch while they move.
        GameObject* plate = BoxPlate(c.name, {x += 20, 0}, {1, 1}, Body::Dynamic);
        auto* rb = plate->GetComponent<Rigidbody2D>();
        auto apply = [&] {
            if (c.drag != -1 || c.setOnALiveBody) rb->SetDrag(c.drag);
            if (c.angularDrag != -1 || c.setOnALiveBody) rb->SetAngularDrag(c.angularDrag);
        };
        // The values are set while the object is inactive and must reach the body once it is
        // active again. The row without any drag takes the same path but sets nothing, so it shows
        // the defaults.
        if (!c.setOnALiveBody) {
            plate->SetActive(false);
            apply();
            plate->SetActive(true);
        }
        Steps(1);
        if (c.setOnALiveBody) apply();
        EXPECT_FLOAT_EQ(rb->drag(), c.expectedDrag);
        EXPECT_FLOAT_EQ(rb->angularDrag(), c.expectedAngularDrag);
        rb->SetVelocity({10, 0});
        rb->SetAngularVelocity(360);
        Steps(50);  // one second of fixed steps, each scaling by 1 / (1 + step * drag)
        float step = engine::Time::fixedDeltaTime;
        // With a drag of 1 each step divides the speed by 1.02, so 10 falls to about 3.72 after 50
        // steps.
        EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / (1 + step * c.expectedDrag), 50), 0.01f);
        EXPECT_NEAR(rb->angularVelocity(), 360 * std::pow(1 / (1 + step * c.expectedAngularDrag), 50), 0.5f);
        // A clone must carry the drag values with it. The cloned pointer is valid only as long as
        // copy lives.
        auto copy = rb->Clone();
        auto* cloned = dynamic_cast<Rigidbody2D*>(copy.get());
        ASSERT_NE(cloned, nullptr);
        EXPECT_FLOAT_EQ(cloned->drag(), c.expectedDrag);
        EXPECT_FLOAT_EQ(cloned->angularDrag(), c.expectedAngularDrag);
    }
}

TEST_F(PhysicsTest, ColliderOnAChildMovesWithTheParentBody) {
    GameObject* plate = Object("Plate", {0, 0});
    auto* rb = AddBody(plate, Body::Dynamic);
    GameObject* part = GameObject::Create("Part", plate->transform());
    part->transform()->SetLocalPosition({2, 0, 0});
    auto* box = part->AddComponent<engine::BoxCollider2D>();
    // The collider finds the body on its parent as soon as it is added, with no step needed.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Steps(50);
    EXPECT_NEAR(Position(part).y, Position(plate).y, 1e-4f);
    EXPECT_EQ(engine::Physics2D::OverlapPoint(Position(part)), box);

    // Added before the body: the body claims it when it arrives.
    GameObject* late = Object("Late", {0, 20});
    auto* lateBox = late->AddComponent<engine::BoxCollider2D>();
    EXPECT_EQ(lateBox->attachedRigidbody(), nullptr);
    auto* lateBody = AddBody(late, Body::Dynamic);
    EXPECT_EQ(lateBox->attachedRigidbody(), lateBody);
    // Disabling the body releases its collider at once, and the query below still finds it at the
    // same place.
    lateBody->SetEnabled(false);
    EXPECT_EQ(lateBox->attachedRigidbody(), nullptr);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 20}), lateBox) << "falls back to a static body of its own";
}

TEST_F(PhysicsTest, ShapesFollowTheObjectScale) {
    GameObject* plate = Object("Plate", {0, 0});
    auto* box = plate->AddComponent<engine::BoxCollider2D>();
    // The box reaches 0.5 from its centre, so 0.9 is outside. Doubling the x scale moves its side
    // to 1 and takes the point in, while the height stays as it was. No step runs here, so queries
    // have to see a new scale straight away.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.9f, 0}), nullptr);
    plate->transform()->SetLocalScale({2, 1, 1});
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0.9f, 0}), box);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0.9f}), nullptr);

    GameObject* parent = Object("Parent", {10, 0});
    parent->transform()->SetLocalScale({3, 3, 1});
    GameObject* ball = GameObject::Create("Ball", parent->transform());
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    // The radius becomes 0.5 * 3 = 1.5, so the ball around x = 10 reaches 11.5.
    EXPECT_NE(engine::Physics2D::OverlapPoint({11.4f, 0}), nullptr) << "radius 0.5 under a scale of 3";
    box->SetOffset({1, 0});
    // An offset of 1 at scale 2 puts the centre at x = 2, and the box spans 1 to 3.
    EXPECT_EQ(engine::Physics2D::OverlapPoint({2.9f, 0}), box) << "the offset scales with the object";
}

// A collider under a body skips all work while only the body moves; each of these writes must
// still reach its shape.
TEST_F(PhysicsTest, ShapesUnderABodyFollowEveryWriteBetweenThemAndTheBody) {
    // The chain is holder, plate with the body, middle, and part with the collider, so there is an
    // object to write to above the body, on it, between the two and at the collider.
    GameObject* holder = Object("Holder", {0, 0});
    GameObject* plate = GameObject::Create("Plate", holder->transform());
    auto* rb = AddBody(plate, Body::Kinematic);
    GameObject* middle = GameObject::Create("Middle", plate->transform());
    GameObject* part = GameObject::Create("Part", middle->transform());
    part->transform()->SetLocalPosition({2, 0, 0});
    auto* box = part->AddComponent<engine::BoxCollider2D>();
    ASSERT_EQ(box->attachedRigidbody(), rb);
    Steps(3);
    ASSERT_EQ(engine::Physics2D::OverlapPoint({2, 0}), box);

    struct Case {
        const char* what;
        std::function<void()> write;
        // The first point is where the shape has to be after the write, the second where it was
        // before.
        Vector2 inside, outside;
    };
    const Case cases[] = {
        {"the part's own pose on the body", [&] { part->transform()->SetLocalPosition({4, 0, 0}); }, {4, 0}, {2, 0}},
        {"an object between the part and the body", [&] { middle->transform()->SetLocalPosition({0, 3, 0}); },
         {4, 3}, {4, 0}},
        {"the body's own move", [&] { plate->transform()->SetPosition({1, 0, 0}); }, {5, 3}, {4, 3}},
        {"a scale above the body", [&] { holder->transform()->SetLocalScale({2, 2, 1}); }, {10, 6}, {5, 3}},
    };
    // The writes add up, so the order of the rows matters. The part goes from (2, 0) to (4, 0),
    // (4, 3) and (5, 3), and the holder's scale of 2 then takes it to (10, 6).
    for (const Case& c : cases) {
        c.write();
        Steps(1);
        EXPECT_EQ(engine::Physics2D::OverlapPoint(c.inside), box) << c.what;
        EXPECT_EQ(engine::Physics2D::OverlapPoint(c.outside), nullptr) << c.what;
    }

    // Moved under another body: it moves with that one from the next step.
    GameObject* other = Object("Other", {-20, 0});
    auto* otherBody = AddBody(other, Body::Dynamic);
    // Only the parent changes here. The collider has to leave the kinematic body, which stands
    // still, and join the dynamic one, which falls.
    part->transform()->SetParent(other->transform());
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), otherBody);
    float before = Position(part).y;
    Steps(20);
    EXPECT_LT(Position(part).y, before - 0.1f) << "falls with its new body";
    part->transform()->SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "a static body of its own";
}

// What a game can watch to tell a board that runs away: each step's cost on the step clock.
TEST_F(PhysicsTest, EachStepReportsItsCostOnTheStepClock) {
    struct Ticking : engine::MonotonicSource {
        // Each reading is 0.25 later than the last, so the time between two neighbouring readings
        // is exactly 0.25. The counter is mutable because Seconds is const.
        double Seconds() const override { return 0.25 * static_cast<double>(reads++); }
        mutable long long reads = 0;
    };
    BoxPlate("Faller", {0, 4}, {1, 1}, Body::Dynamic);
    // Counts are compared with this starting value, so the test does not depend on how many steps
    // ran before it.
    long long before = engine::Physics2D::StepCount();
    Steps(3);
    EXPECT_EQ(engine::Physics2D::StepCount(), before + 3);
    EXPECT_LT(engine::Physics2D::LastStepSeconds(), 0.25) << "real time: a box falls in far less";
    engine::Physics2D::StepCost cost = engine::Physics2D::TotalStepCost();
    EXPECT_EQ(cost.steps, before + 3);
    EXPECT_GT(cost.solverSeconds, 0) << "Box2D's step of a falling box";
    EXPECT_GT(cost.upkeepSeconds, 0);

    engine::Physics2D::SetStepClock(std::make_shared<Ticking>());
    Steps(1);
    // Exactly one tick means that the start and end of the step are neighbouring readings. Another
    // reading of the clock in between would make this 0.5 or more.
    EXPECT_DOUBLE_EQ(engine::Physics2D::LastStepSeconds(), 0.25);
    // The engine's reset puts real time back, so a scripted clock never outlives its run.
    TearDown();
    SetUp();
    // The restart clears the counters as well as the clock, so totals cover one run of the engine.
    EXPECT_EQ(engine::Physics2D::StepCount(), 0);
    EXPECT_EQ(engine::Physics2D::TotalStepCost().solverSeconds, 0);
    EXPECT_EQ(engine::Physics2D::TotalStepCost().upkeepSeconds, 0);
    Steps(1);
    EXPECT_LT(engine::Physics2D::LastStepSeconds(), 0.25);
}

TEST_F(PhysicsTest, RunsAreRepeatable) {
    // Builds the same scene from nothing, with a hinge, a polygon of several pieces and a falling
    // box, and returns the final pose.
    auto run = [this] {
        GameObject* pin = Pin("Pin", {-1.5f, 0});
        GameObject* swing = PolygonPlate("Swing", {0, 0}, UShape(), Body::Dynamic);
        Hinge(swing, pin);
        GameObject* faller = BoxPlate("Faller", {0.5f, 4}, {1, 1}, Body::Dynamic);
        Steps(120);
        // The pose is copied out before TearDown, as the objects belong to the application that is
        // about to end. SetUp then leaves a fresh one for the next run and for the fixture's own
        // TearDown.
        std::vector<float> pose{Position(swing).x, Position(swing).y, swing->transform()->eulerAngles().z,
                                Position(faller).x, Position(faller).y};
        TearDown();
        SetUp();
        return pose;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    // The floats are compared exactly, so anything carried over from the first run, or an order of
    // work that varies, would show after 120 steps.
    EXPECT_EQ(first, second);
}

}  // namespace
