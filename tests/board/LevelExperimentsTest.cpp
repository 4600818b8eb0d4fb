/*
 * Exercises the plate cutter, the containment and overlap probes and the joint chain, each on
 * objects built in the test. Picture makes sprites whose pixels encode their own column and row,
 * so after a cut Pixel can tell where each column came from. Tests that query physics or wait for
 * the chain run frames between placing objects and checking them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BoardFixture.h"
#include "board/DetectInsize.h"
#include "board/FABRIKDemo.h"
#include "board/IronCutOffControl.h"
#include "board/TestOveLap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

// The level-work experiments: plate cutting, the joint chain and the geometry and physics probes.
class LevelExperimentsTest : public BoardFixture {
protected:
    // A sprite object over a texture whose pixel (x, y) holds x * 1000 + y, one world unit per pixel.
    engine::GameObject* Picture(const std::string& name, int width, int height, engine::Vector2 at = {}) {
        // Rows are the outer loop because pixels are stored row by row, the order Pixel reads them
        // in. The code x * 1000 + y stays unique while the height is below 1000.
        std::vector<uint32_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(static_cast<uint32_t>(x * 1000 + y));
        engine::TextureId id = engine::Textures::Create(name, width, height, pixels);
        // The sprite covers the whole texture with its pivot in the middle, so a 10 by 10 picture
        // reaches 5 units to each side of its object.
        auto sprite = engine::Sprite::Create(id, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                                             {0.5f, 0.5f}, 1);
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::SpriteRenderer>(sprite);
        go->transform()->SetPosition({at.x, at.y, 0});
        return go;
    }
    // Takes the row length from the object's own texture, so it also works on the narrower halves
    // of a cut.
    static uint32_t Pixel(engine::GameObject* go, int x, int y) {
        const auto* data = engine::Textures::Get(go->GetComponent<engine::SpriteRenderer>()->sprite->texture());
        return data->pixels[static_cast<size_t>(y * data->width + x)];
    }
};

TEST_F(LevelExperimentsTest, APictureCutAtAPointKeepsItsColumnsOnEachSide) {
    struct Case {
        int width;
        float cut;
        int left, right;
    };
    // A cut halfway between columns goes to the even one: 10.5 gives 10 but 11.5 gives 12. The
    // right part takes the rest, so the two widths add up to the picture's width.
    for (const Case& c : {Case{32, 10.5f, 10, 22}, Case{32, 11.5f, 12, 20}, Case{32, 16, 16, 16}})
        EXPECT_EQ(IronCutOffControl::CutWidths(c.width, c.cut), std::make_pair(c.left, c.right)) << c.cut;

    auto* control = engine::GameObject::Create("IronCutOffControl")->AddComponent<IronCutOffControl>();
    engine::GameObject* plate = Picture("cut_plate", 32, 4);
    // The cut position counts in texture columns from the left edge, so 10.5 leaves 10 columns on
    // the left and 22 on the right.
    auto [left, right] = control->CutSprite(plate->GetComponent<engine::SpriteRenderer>(), {10.5f, 2});
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->name, "LeftPart");
    EXPECT_EQ(right->name, "RightPart");
    EXPECT_EQ(engine::Textures::Size(left->GetComponent<engine::SpriteRenderer>()->sprite->texture()).x, 10);
    EXPECT_EQ(engine::Textures::Size(right->GetComponent<engine::SpriteRenderer>()->sprite->texture()).x, 22);
    // Column 9 is the last on the left, and the right part begins with the original column 10. Its
    // last column, 21, is the original 31, so no column is lost or doubled.
    EXPECT_EQ(Pixel(left, 9, 3), 9u * 1000 + 3);
    EXPECT_EQ(Pixel(right, 0, 1), 10u * 1000 + 1);
    EXPECT_EQ(Pixel(right, 21, 0), 31u * 1000);
}

TEST_F(LevelExperimentsTest, ALineCutThatHitsNothingMakesNothing) {
    auto* control = engine::GameObject::Create("IronCutOffControl")->AddComponent<IronCutOffControl>();
    // The picture has no collider and stands away at (40, 40), so the line from pointA to pointB
    // has nothing to hit.
    engine::GameObject* plate = Picture("line_plate", 8, 8, {40, 40});
    Frames(1);
    auto made = control->CutObjectAlongLine(plate, control->pointA, control->pointB);
    EXPECT_EQ(made.first, nullptr);
    EXPECT_EQ(engine::GameObject::Find("CutObject1"), nullptr);

    // With a collider across the line, two copies come out on either side of the hit.
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // The box stays at the origin, 10 wide and 1 high, where the line crosses it. The picture
    // being copied still has no collider: the hit on the wall decides where the copies go.
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({10, 1});
    Frames(1);
    made = control->CutObjectAlongLine(plate, control->pointA, control->pointB);
    ASSERT_TRUE(made.first && made.second);
    EXPECT_EQ(made.first->name, "CutObject1");
    // Each copy lies half the line's length from the hit, in opposite directions, so they end up
    // one full line length apart.
    const float half = (control->pointB - control->pointA).magnitude() / 2;
    EXPECT_NEAR((made.second->transform()->position() - made.first->transform()->position()).magnitude(), 2 * half,
                1e-3f);
}

TEST_F(LevelExperimentsTest, ContainmentCountsBoxesThatOverlapOrTouch) {
    auto* probe = engine::GameObject::Create("DetectInsize")->AddComponent<DetectInsize>();
    EXPECT_FALSE(probe->IsObjectInsideContainer()) << "nothing set";
    // Half widths are 5 and 1, so the edges meet when the centres are 6 apart. At 5.5 the target
    // sticks out yet still counts, at 6 it just touches, and at 6.5 a gap of half a unit opens.
    probe->containerObject = Picture("container", 10, 10);
    engine::GameObject* target = Picture("target", 2, 2);
    probe->targetObject = target;
    struct Case {
        float x;
        bool inside;
    };
    for (const Case& c : {Case{0, true}, Case{5.5f, true}, Case{6, true}, Case{6.5f, false}}) {
        target->transform()->SetPosition({c.x, 0, 0});
        EXPECT_EQ(probe->IsObjectInsideContainer(), c.inside) << c.x;
    }
}

TEST_F(LevelExperimentsTest, TheOverlapProbeNamesTheColliderItFound) {
    // Each box is 2 by 2, reaching 1 unit from its centre, so centres 1 apart overlap and centres
    // 5 apart leave a gap of 3.
    auto make = [](const char* name, engine::Vector2 at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize({2, 2});
        return box;
    };
    auto* probe = engine::GameObject::Create("TestOveLap")->AddComponent<TestOveLap>();
    probe->collider1 = make("a", {0, 0});
    probe->collider2 = make("b", {1, 0});
    Frames(1);
    EXPECT_TRUE(probe->CheckOverlap());
    // A mask of zero selects no layer, so the overlap goes unseen although the boxes have not
    // moved.
    probe->layerMask = 0;
    EXPECT_FALSE(probe->CheckOverlap());
    // With every layer selected again, the last check can fail only because of the distance.
    probe->layerMask = ~0;
    probe->collider2->transform()->SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_FALSE(probe->CheckOverlap());
}

TEST_F(LevelExperimentsTest, TheChainEasesItsLastJointToTheTargetAndStartsAgainWhenItMoves) {
    struct Case {
        float t, eased;
    };
    // The first half of the curve is 16 * t^5: at 0.25 that is 16 / 1024 = 0.015625, and at 0.5 it
    // is 16 / 32 = 0.5, where the second half takes over.
    for (const Case& c : {Case{0, 0}, Case{0.25f, 16 * std::pow(0.25f, 5.0f)}, Case{0.5f, 0.5f}, Case{1, 1}})
        EXPECT_NEAR(FABRIKDemo::easeInOutQuint(c.t), c.eased, 1e-6f) << c.t;
    EXPECT_EQ(FABRIKDemo::DrawCircle({0, 0, 0}, {0, 0, 1}, 2).size(), 46u);

    auto* demo = engine::GameObject::Create("FABRIKDemo")->AddComponent<FABRIKDemo>();
    // The three joints start together at the origin, and the last one is the end that has to reach
    // the target.
    for (int i = 0; i < 3; ++i) demo->joints.emplace_back(engine::GameObject::Create("Joint")->transform());
    engine::Transform* target = engine::GameObject::Create("Target")->transform();
    target->SetPosition({4, 4, 0});
    demo->target = target;
    Frames(1);
    EXPECT_GE(demo->joints[1]->position().y, 1.0f);
    EXPECT_LE(demo->joints[1]->position().y, 1.5f);
    // Sixty more frames let the ease run out. Progress must then be exactly 1, so it stops at the
    // end instead of running past it.
    Frames(60);
    EXPECT_NEAR(demo->joints[2]->position().x, 4, 1e-3f);
    EXPECT_NEAR(demo->joints[2]->position().y, 4, 1e-3f);
    EXPECT_EQ(demo->Progress(), 1.0f);

    // The chain was finished, so progress near zero one frame later shows that the move restarted
    // it. The last joint then has to arrive at the new place.
    target->SetPosition({-3, 2, 0});
    Frames(1);
    EXPECT_LT(demo->Progress(), 0.1f) << "a moved target starts the chain again";
    Frames(60);
    EXPECT_NEAR(demo->joints[2]->position().x, -3, 1e-3f);
}
