/*
 * Checks which components hear trigger and collision callbacks while bodies fall, change type, get
 * disabled or are destroyed. The tests build plates with the PhysicsTest helpers, advance the
 * world with Steps and then compare what was recorded on one side or on both. ContactRecorder
 * counts callbacks by the other object's name. Where the order of callbacks matters, Remover and
 * Listener write to one log owned by the test, so it can be read after the objects are gone.
 */
#include "PhysicsFixture.h"

using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Vector3;

namespace {

// A wide trigger bar below the board that records what falls through it.
GameObject* FallBar(float y) {
    // The bar gets no Rigidbody2D, so it stays where it is put. It covers x from -30 to 30 and
    // half a unit above and below y.
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetPosition(Vector3{0, y, 0});
    auto* box = bar->AddComponent<engine::BoxCollider2D>();
    box->SetSize({60, 1});
    box->SetIsTrigger(true);
    bar->AddComponent<ContactRecorder>();
    return bar;
}

TEST_F(PhysicsTest, FallBarCountsEveryFallingPlateOnce) {
    GameObject* bar = FallBar(-6);
    BoxPlate("Box", {-6, 0}, {2, 0.5f}, Body::Dynamic);
    PolygonPlate("Convex", {-2, 0}, {{-1, -0.5f}, {1, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, Body::Dynamic);
    GameObject* u = PolygonPlate("U", {3, 0}, UShape(), Body::Dynamic);
    // The U has to consist of several pieces, or the test would not show that a collider made of
    // many shapes enters and leaves just once.
    ASSERT_GE(u->GetComponent<engine::PolygonCollider2D>()->pieces().size(), 2u);
    auto* plateSide = u->AddComponent<ContactRecorder>();
    // Three seconds at a gravity of 20 is a fall of about 90 units, so the plates have also left
    // the bar at -6 and the exits are due.
    Steps(150);
    auto* recorder = bar->GetComponent<ContactRecorder>();
    EXPECT_EQ(recorder->enters, (std::map<std::string, int>{{"Box", 1}, {"Convex", 1}, {"U", 1}}));
    EXPECT_EQ(recorder->exits, (std::map<std::string, int>{{"Box", 1}, {"Convex", 1}, {"U", 1}}));
    EXPECT_EQ(plateSide->enters, (std::map<std::string, int>{{"Bar", 1}}));
    EXPECT_TRUE(recorder->collisions.empty());
}

TEST_F(PhysicsTest, SwitchingBodyTypeInsideATriggerDoesNotEnterAgain) {
    // A moving area (the plate can touch it while static) around a plate that is pinned and unpinned.
    GameObject* area = Object("Area", {0, 0});
    // Without gravity on the area and the plate they stay overlapped, so an extra enter or exit
    // could come only from the switches below.
    AddBody(area, Body::Dynamic)->SetGravityScale(0);
    auto* box = area->AddComponent<engine::BoxCollider2D>();
    box->SetSize({4, 4});
    box->SetIsTrigger(true);
    auto* recorder = area->AddComponent<ContactRecorder>();
    GameObject* plate = BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic);
    auto* rb = plate->GetComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    Steps(2);
    ASSERT_EQ(recorder->enters["Plate"], 1);
    // Even rounds pin the plate and odd rounds free it. The pauses grow from 1 to 6 steps, so a
    // late callback has time to show up, and the plate ends dynamic.
    for (int i = 0; i < 6; ++i) {
        rb->SetBodyType(i % 2 == 0 ? Body::Static : Body::Dynamic);
        Steps(i + 1);
    }
    plate->transform()->SetLocalScale({1.5f, 1.5f, 1});  // rebuilt shapes
    Steps(3);
    EXPECT_EQ(recorder->enters["Plate"], 1);
    EXPECT_EQ(recorder->exits["Plate"], 0);
    // The area ends at x = 2 and the plate, now 1.5 wide, begins at 9.25, so this time the overlap
    // really ends and one exit is due.
    plate->transform()->SetPosition(Vector3{10, 0, 0});
    Steps(1);
    EXPECT_EQ(recorder->exits["Plate"], 1);
}

TEST_F(PhysicsTest, DisablingAColliderSendsTheExitToTheOtherSide) {
    GameObject* bar = FallBar(0);
    GameObject* plate = BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic);
    plate->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    Steps(2);
    auto* recorder = bar->GetComponent<ContactRecorder>();
    ASSERT_EQ(recorder->enters["Plate"], 1);
    // The collider that goes away is the plate's, yet the exit is expected on the bar, which did
    // not change.
    plate->GetComponent<Collider2D>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(recorder->exits["Plate"], 1);
    plate->GetComponent<Collider2D>()->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(recorder->enters["Plate"], 2);
    // Taking the body out of the simulation must end the overlap just as disabling its collider
    // did.
    plate->GetComponent<engine::Rigidbody2D>()->SetSimulated(false);
    Steps(1);
    EXPECT_EQ(recorder->exits["Plate"], 2);
}

TEST_F(PhysicsTest, CollisionEnterCarriesThePointAndTheOtherBody) {
    // The floor's top is at -2 + 0.5 = -1.5, which is the height expected of the contact point
    // below.
    GameObject* floor = BoxPlate("Floor", {0, -2}, {10, 1}, Body::Static);
    auto* floorSide = floor->AddComponent<ContactRecorder>();
    GameObject* plate = Object("Plate", {0, 0});
    auto* rb = AddBody(plate, Body::Dynamic);
    auto* plateSide = plate->AddComponent<ContactRecorder>();
    // The collider sits on a child; the body's object hears about collisions too.
    GameObject* part = GameObject::Create("Part", plate->transform());
    part->AddComponent<engine::BoxCollider2D>();
    auto* partSide = part->AddComponent<ContactRecorder>();
    Steps(60);
    // The key is the object that holds the collider, so the floor counts "Part" and not the parent
    // "Plate" that carries the body.
    ASSERT_EQ(floorSide->collisions["Part"], 1);
    EXPECT_EQ(plateSide->collisions["Floor"], 1);
    EXPECT_EQ(partSide->collisions["Floor"], 1);
    // A collision is told from the receiver's side: collider and rigidbody belong to the other
    // object, and otherCollider is the receiver's own. The normal flips with the side, -1 for the
    // floor and +1 for the plate.
    const engine::Collision2D& seenByFloor = floorSide->collisionData[0];
    EXPECT_EQ(seenByFloor.collider, part->GetComponent<Collider2D>());
    EXPECT_EQ(seenByFloor.otherCollider, floor->GetComponent<Collider2D>());
    EXPECT_EQ(seenByFloor.rigidbody, rb);
    EXPECT_EQ(seenByFloor.gameObject(), part);
    ASSERT_GE(seenByFloor.contactCount(), 1);
    EXPECT_NEAR(seenByFloor.GetContact(0).point.y, -1.5f, 0.05f);
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-3f) << "from the plate towards the floor";
    EXPECT_LT(seenByFloor.relativeVelocity.y, -1.0f) << "the plate was falling onto the floor";
    const engine::Collision2D& seenByPlate = partSide->collisionData[0];
    EXPECT_EQ(seenByPlate.collider, floor->GetComponent<Collider2D>());
    EXPECT_EQ(seenByPlate.rigidbody, floor->GetComponent<engine::Rigidbody2D>());
    EXPECT_NEAR(seenByPlate.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_TRUE(floorSide->enters.empty());
}

TEST_F(PhysicsTest, CallbacksReachOnlyLiveComponents) {
    GameObject* bar = FallBar(-2);
    // A second recorder on the same object, disabled before the first step, shows that delivery is
    // decided per component and not per object.
    auto* muted = bar->AddComponent<ContactRecorder>();
    muted->SetEnabled(false);
    BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic);
    Steps(40);
    EXPECT_EQ(bar->GetComponent<ContactRecorder>()->enters["Plate"], 1);
    EXPECT_TRUE(muted->enters.empty());
}

// Takes the other object away in the middle of a batch of callbacks; the log outlives the bar.
class Remover : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    int removed = 0;
    void OnTriggerEnter2D(Collider2D* other) override {
        // The name is logged before the object is deactivated, so the line is there whatever
        // happens to the object afterwards.
        log->push_back("remove " + other->name());
        GameObject* go = other->gameObject();
        go->SetActive(false);  // its body and shapes go at once
        engine::Destroy(go);
        // At the second plate the bar destroys itself as well. The test still expects lines for
        // all four plates, so a destroyed object goes on receiving the batch that is being
        // delivered.
        if (++removed == 2) engine::Destroy(gameObject());
    }
};

// Changes nothing and only logs, which makes it the witness that a callback arrives after Remover
// has acted on the same plate.
class Listener : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override { log->push_back("heard " + other->name()); }
};

TEST_F(PhysicsTest, DestroyingBodiesInsideTriggerCallbacksIsSafe) {
    std::vector<std::string> log;
    GameObject* bar = Object("Bar", {0, -3});
    auto* box = bar->AddComponent<engine::BoxCollider2D>();
    box->SetSize({60, 1});
    box->SetIsTrigger(true);
    // Remover is added before Listener, and the expected log relies on callbacks following that
    // order: "remove Plate0", then "heard Plate0".
    bar->AddComponent<Remover>()->log = &log;
    bar->AddComponent<Listener>()->log = &log;
    for (int i = 0; i < 4; ++i) {
        // The plates are centred at x = -4.5, -1.5, 1.5 and 4.5, all at the same height.
        GameObject* plate = PolygonPlate("Plate" + std::to_string(i), {i * 3.0f - 4.5f, 0}, UShape(), Body::Dynamic);
        plate->AddComponent<Listener>()->log = &log;  // inactive by the time its turn comes
    }
    Steps(60);
    // All four plates reach the bar in the same step; each is taken away by the bar's first listener
    // and still heard by the second. A plate hears the bar only if its side came first.
    std::vector<std::string> barSide;
    // Lines from the plates' own listeners are set aside, as their number depends on which side of
    // a pair is told first; at most one per plate is accepted below.
    for (const auto& line : log)
        if (line != "heard Bar") barSide.push_back(line);
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i) {
        expected.push_back("remove Plate" + std::to_string(i));
        expected.push_back("heard Plate" + std::to_string(i));
    }
    EXPECT_EQ(barSide, expected);
    EXPECT_LE(log.size() - barSide.size(), 4u);
    EXPECT_EQ(GameObject::Find("Bar"), nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GameObject::Find("Plate" + std::to_string(i)), nullptr);
    // Further steps show that the world still runs once the bar and the plates are gone.
    Steps(10);
}

TEST_F(PhysicsTest, TriggerSwitchLetsARestingPlateFallThrough) {
    BoxPlate("Floor", {0, -2}, {10, 1}, Body::Static);
    GameObject* plate = BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic);
    Steps(60);
    // The floor's top at -1.5 plus half the plate's height gives a resting centre of -1.0.
    ASSERT_NEAR(Position(plate).y, -1.0f, 0.05f);
    plate->GetComponent<Collider2D>()->SetIsTrigger(true);
    Steps(30);
    EXPECT_LT(Position(plate).y, -3.0f);
}

}  // namespace
