/*
 * Checks that a plate hung on a hinge swings, moves to another hole, comes loose and hangs again
 * without jumping. Make builds a plate over two pins and hangs it on the left one; HangOn repeats
 * the writes that put it on a given pin. The tests step the world between such writes and compare
 * the plate's position with that of its anchor.
 */
#include "PhysicsFixture.h"

using engine::HingeJoint2D;
using engine::Rigidbody2D;

namespace {

class HingeTest : public PhysicsTest {
protected:
    struct Board {
        GameObject* plate;
        GameObject* left;
        GameObject* right;
        HingeJoint2D* hinge;
        Rigidbody2D* body;
    };
    // A plate over two holes, hanging on the left one.
    Board Make() {
        // The anchor is in the plate's own coordinates. The plate sits at the origin, so (-1.5, 0)
        // is also the left pin's place in the world.
        Board b;
        b.left = Pin("Left", {-1.5f, 0});
        b.right = Pin("Right", {1.5f, 0});
        b.plate = BoxPlate("Plate", {0, 0}, {4, 1}, Body::Dynamic);
        b.body = b.plate->GetComponent<Rigidbody2D>();
        b.hinge = b.plate->AddComponent<HingeJoint2D>();
        b.hinge->SetConnectedBody(b.left->GetComponent<Rigidbody2D>());
        b.hinge->SetAnchor({-1.5f, 0});
        return b;
    }
    // What the board writes every frame for a plate on one pin.
    void HangOn(Board& b, GameObject* hole, Vector2 anchor) {
        // Works from whatever state the plate is in: the body may be static and the hinge
        // disabled. Enabling comes last, when the connected body, anchor and body type are already
        // set.
        b.hinge->SetConnectedBody(hole->GetComponent<Rigidbody2D>());
        b.hinge->SetAnchor(anchor);
        b.body->SetBodyType(Body::Dynamic);
        b.hinge->SetEnabled(true);
    }
};

TEST_F(HingeTest, RewritingTheSameValuesEveryFrameChangesNothing) {
    Board quiet = Make();
    Steps(40);
    std::vector<float> expected{Position(quiet.plate).x, Position(quiet.plate).y,
                                quiet.plate->transform()->eulerAngles().z};
    // Restarting the engine gives the second run the same starting state. SetUp must follow,
    // because the test framework calls TearDown once more at the end.
    TearDown();
    SetUp();
    Board busy = Make();
    for (int i = 0; i < 40; ++i) {
        HangOn(busy, busy.left, {-1.5f, 0});
        Steps(1);
    }
    std::vector<float> seen{Position(busy.plate).x, Position(busy.plate).y, busy.plate->transform()->eulerAngles().z};
    // The floats are compared exactly, so a repeated write that rebuilt the joint or disturbed the
    // body even slightly would show.
    EXPECT_EQ(seen, expected);
}

TEST_F(HingeTest, ConnectedAnchorIsTakenWhereThePlateIsSoNothingJumps) {
    Board b = Make();
    Steps(20);  // swinging
    Vector2 before = Position(b.plate);
    // Moved to hang on the other hole while the plate is away from it: the joint is made where the
    // plate's anchor now is.
    HangOn(b, b.right, {1.5f, 0});
    Steps(1);
    EXPECT_LT(Vector2::Distance(Position(b.plate), before), 0.5f);
    Vector2 worldAnchor = Vector2(b.plate->transform()->TransformPoint(Vector3{1.5f, 0, 0}));
    Vector2 connected = b.hinge->connectedAnchor();
    Vector2 rightPin = Position(b.right);
    // The pin is neither turned nor scaled, so its position plus the connected anchor is the world
    // point where the joint holds the plate.
    EXPECT_NEAR(rightPin.x + connected.x, worldAnchor.x, 0.05f);
    EXPECT_NEAR(rightPin.y + connected.y, worldAnchor.y, 0.05f);
}

TEST_F(HingeTest, PinnedUnpinnedAndRehung) {
    Board b = Make();
    b.body->SetBodyType(Body::Static);  // two screws
    Steps(30);
    // The hinge is still there, but a static body does not move at all, so exact equality holds.
    EXPECT_EQ(Position(b.plate), Vector2(0, 0));
    HangOn(b, b.left, {-1.5f, 0});  // one screw
    Steps(30);
    // The centre has swung down while the anchored point stays within 0.03 of the pin, so the
    // plate turned about the pin and did not simply fall.
    EXPECT_LT(Position(b.plate).y, -0.3f);
    Vector3 pin = b.plate->transform()->TransformPoint(Vector3{-1.5f, 0, 0});
    EXPECT_NEAR(pin.x, -1.5f, 0.03f);
    EXPECT_NEAR(pin.y, 0.0f, 0.03f);
    b.hinge->SetEnabled(false);  // no screw
    EXPECT_FALSE(b.hinge->IsConnected());
    Steps(30);
    EXPECT_LT(Position(b.plate).y, -5.0f);
}

TEST_F(HingeTest, WithoutAConnectedBodyThePlateHangsFromTheWorld) {
    GameObject* plate = BoxPlate("Plate", {0, 0}, {4, 1}, Body::Dynamic);
    plate->transform()->SetLocalScale({2, 2, 1});
    auto* hinge = plate->AddComponent<HingeJoint2D>();
    hinge->SetAnchor({-0.75f, 0});  // -1.5 in world units at scale 2
    Steps(60);
    // With no connected body the connected anchor is a world point: -0.75 times the scale of 2
    // gives -1.5.
    EXPECT_NEAR(hinge->connectedAnchor().x, -1.5f, 1e-4f);
    Vector3 pin = plate->transform()->TransformPoint(Vector3{-0.75f, 0, 0});
    EXPECT_NEAR(pin.x, -1.5f, 0.03f);
    EXPECT_NEAR(pin.y, 0.0f, 0.03f);
    EXPECT_LT(Position(plate).y, 0.0f);
}

TEST_F(HingeTest, LosingABodyRebuildsTheJoint) {
    Board b = Make();
    Steps(5);
    ASSERT_TRUE(b.hinge->IsConnected());
    b.body->SetEnabled(false);
    // The joint is gone at once, with no step in between. After the body is enabled again, the
    // test allows one step for it to return.
    EXPECT_FALSE(b.hinge->IsConnected());
    b.body->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(b.hinge->IsConnected());
    engine::Destroy(b.left);
    Steps(2);
    EXPECT_TRUE(b.hinge->IsConnected()) << "a destroyed connected body leaves the plate pinned to the world";
}

}  // namespace
