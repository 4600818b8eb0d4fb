/*
 * Checks layer names, masks and the matrix of layers that ignore each other. SetUp names the
 * layers on top of the physics fixture, and the tests find their numbers through LayerMask. The
 * later tests drop plates onto shelves or through a trigger and change the matrix or an object's
 * layer, some of them while plates are already touching.
 */
#include "PhysicsFixture.h"

using engine::LayerMask;
using engine::Physics2D;

namespace {

class LayerTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The base fixture runs first, so the physics module is in place before the layers are
        // named.
        PhysicsTest::SetUp();
        std::vector<std::string> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
        // Padding to 32 entries makes 14 and 15 valid indexes. Layers without a name stay empty
        // strings.
        names.resize(32);
        names[14] = "Iron1";
        names[15] = "Iron2";
        Physics2D::SetLayerNames(names);
    }
};

TEST_F(LayerTest, NamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Iron2"), 15);
    EXPECT_EQ(LayerMask::NameToLayer("Missing"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(LayerMask::LayerToName(14), "Iron1");
    // A number outside the 32 layers gives an empty name and no failure.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Iron1", "Iron2"), (1 << 14) | (1 << 15));
    // An unknown name adds no bit and the rest of the mask survives: "Iron1" on layer 14 alone
    // gives 1 << 14.
    EXPECT_EQ(LayerMask::GetMask({"Iron1", "Missing"}), 1 << 14);
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{}), 0);
    Physics2D::SetLayerNames({});
    EXPECT_EQ(LayerMask::NameToLayer("Iron1"), 14) << "an empty list keeps the names";
}

TEST_F(LayerTest, MatrixIsSymmetricAndValidated) {
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(14, 15));
    Physics2D::IgnoreLayerCollision(14, 15);
    // Set as (14, 15) and read as (15, 14), since the order of the pair must not matter. The pair
    // of layer 14 with itself is a separate entry and stays unset.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(15, 14));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(14, 14));
    Physics2D::IgnoreLayerCollision(15, 14, false);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(14, 15));
    Physics2D::IgnoreLayerCollision(-1, 40);  // logged, ignored
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(-1, 40));
}

TEST_F(LayerTest, PlatesOnDifferentLayersPassThroughEachOther) {
    int iron1 = LayerMask::NameToLayer("Iron1"), iron2 = LayerMask::NameToLayer("Iron2");
    // The board's rule: a plate meets only plates of its own layer.
    Physics2D::IgnoreLayerCollision(iron1, iron2);
    BoxPlate("Shelf", {0, -2}, {6, 0.5f}, Body::Static, iron1);
    auto* shelfSide = GameObject::Find("Shelf")->AddComponent<ContactRecorder>();
    GameObject* same = BoxPlate("Same", {-1.5f, 0}, {1, 1}, Body::Dynamic, iron1);
    // The shelf spans x from -3 to 3, so this plate is above it too and only its layer lets it
    // through.
    GameObject* other = BoxPlate("Other", {1.5f, 0}, {1, 1}, Body::Dynamic, iron2);
    Steps(60);
    // The shelf's top is at -2 + 0.25 = -1.75, and half the plate's height brings its centre to
    // -1.25.
    EXPECT_NEAR(Position(same).y, -1.25f, 0.05f) << "rests on the shelf";
    EXPECT_LT(Position(other).y, -4.0f) << "fell through";
    EXPECT_EQ(shelfSide->collisions, (std::map<std::string, int>{{"Same", 1}}));

    // Changing the matrix applies to contacts already touching.
    Physics2D::IgnoreLayerCollision(iron1, iron1);
    Steps(30);
    EXPECT_LT(Position(same).y, -3.0f);
}

TEST_F(LayerTest, ChangingAnObjectsLayerRefilters) {
    int iron1 = LayerMask::NameToLayer("Iron1"), iron2 = LayerMask::NameToLayer("Iron2");
    Physics2D::IgnoreLayerCollision(iron1, iron2);
    BoxPlate("Shelf", {0, -2}, {6, 0.5f}, Body::Static, iron1);
    GameObject* plate = BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic, iron1);
    Steps(60);
    ASSERT_NEAR(Position(plate).y, -1.25f, 0.05f);
    // The layer is a plain field with no setter to announce the change, so the engine has to
    // notice it while stepping, even for a plate at rest.
    plate->layer = iron2;
    Steps(30);
    EXPECT_LT(Position(plate).y, -3.0f);
    // The query must go by the new layer as well, not just the contacts.
    EXPECT_EQ(Physics2D::OverlapPoint(Position(plate), LayerMask::GetMask("Iron2")),
              plate->GetComponent<engine::Collider2D>());
}

TEST_F(LayerTest, IgnoredLayersMakeNoTriggerCallbacks) {
    int iron1 = LayerMask::NameToLayer("Iron1"), iron2 = LayerMask::NameToLayer("Iron2");
    Physics2D::IgnoreLayerCollision(iron1, iron2);
    GameObject* area = Object("Area", {0, -3}, iron2);
    auto* box = area->AddComponent<engine::BoxCollider2D>();
    box->SetSize({10, 1});
    box->SetIsTrigger(true);
    auto* recorder = area->AddComponent<ContactRecorder>();
    BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic, iron1);
    // One second is a fall of about 10 units, well through the area at -3, so the empty record is
    // not due to the plate falling short.
    Steps(50);
    EXPECT_TRUE(recorder->enters.empty());
}

}  // namespace
