/*
 * Scenes of sprites, polygons, effects and text are drawn headlessly and judged by the colours of
 * chosen pixels. The usual path is to add objects, call Draw, turn a world point into a pixel
 * through the camera and compare the colour there; a change to an object shows after the next
 * Draw. Tests that destroy objects and draw again run a frame in between. Others look at the
 * triangulation, the batches in the frame list or the saved image instead.
 */
#include <cstdio>

#include "RenderFixture.h"
#include "engine/render/BurningEffect.h"
#include "engine/render/FrozenEffect.h"
#include "engine/render/Material.h"
#include "engine/render/OffscreenModule.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Triangulator.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Screen pixel of a world point under the test camera (48 px per unit, origin at the centre).
struct Px {
    int x, y;
};
// Truncates to the pixel that holds the point: world (1.5, 0) is 270 + 72 = 342 across and 480
// down.
Px ToPx(engine::Camera* camera, Vector2 world) {
    Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

TEST_F(RenderTest, RedCircleAtTheCentreOverBackground) {
    AddSprite("circle", {0, 0, 0}, Color::red(), 4);
    Draw();
    EXPECT_TRUE(Near(target->ColorAt(WIDTH / 2, HEIGHT / 2), Color::red()));
    // 1.5 units from the centre is inside the 4-unit circle; 2.5 units is outside.
    Px inside = ToPx(camera, {1.5f, 0}), outside = ToPx(camera, {2.5f, 0}), corner = ToPx(camera, {1.8f, 1.8f});
    EXPECT_TRUE(Near(target->ColorAt(inside.x, inside.y), Color::red()));
    EXPECT_TRUE(Near(target->ColorAt(outside.x, outside.y), Color::black()));
    // The point (1.8, 1.8) is 2.55 units from the centre, outside the radius of 2 but inside the
    // square of side 4 around it.
    EXPECT_TRUE(Near(target->ColorAt(corner.x, corner.y), Color::black()));  // a circle, not its square
}

TEST_F(RenderTest, SortingOrderDecidesWhichOverlappingSpriteShows) {
    struct Case {
        int redOrder, blueOrder;
        Color expected;
    };
    for (const Case& c : {Case{1, 0, Color::red()}, Case{0, 1, Color::blue()}, Case{-5, 3, Color::blue()}}) {
        auto* red = AddSprite("square", {0, 0, 0}, Color::red(), 3, c.redOrder);
        auto* blue = AddSprite("square", {0.5f, 0, 0}, Color::blue(), 3, c.blueOrder);
        Draw();
        // Ten pixels right of the centre is about 0.2 units, covered by both squares: red reaches
        // from -1.5 to 1.5 and blue from -1 to 2.
        EXPECT_TRUE(Near(target->ColorAt(WIDTH / 2 + 10, HEIGHT / 2), c.expected))
            << "red " << c.redOrder << " blue " << c.blueOrder;
        engine::Destroy(red->gameObject());
        engine::Destroy(blue->gameObject());
        Frames(1);
    }
}

TEST_F(RenderTest, EqualOrdersDrawInCreationOrderAndLayersComeFirst) {
    auto* first = AddSprite("square", {0, 0, 0}, Color::red(), 3, 5);
    AddSprite("square", {0, 0, 0}, Color::green(), 3, 5);
    Draw();
    EXPECT_TRUE(Near(target->ColorAt(WIDTH / 2, HEIGHT / 2), Color::green()));
    first->SetSortingLayerName("Foreground");  // a later layer than Default, whatever the order
    // With the lower order red would lose to green within one layer, so seeing red proves that the
    // layer is compared first.
    first->sortingOrder = -100;
    Draw();
    EXPECT_TRUE(Near(target->ColorAt(WIDTH / 2, HEIGHT / 2), Color::red()));
}

TEST_F(RenderTest, DisabledOrDestroyedSpritesDrawNothing) {
    auto* r = AddSprite("square", {0, 0, 0}, Color::red(), 3);
    r->SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(target->ColorAt(WIDTH / 2, HEIGHT / 2), Color::black()));
    r->SetEnabled(true);
    r->gameObject()->SetActive(false);
    Draw();
    EXPECT_TRUE(Near(target->ColorAt(WIDTH / 2, HEIGHT / 2), Color::black()));
    // Switched back on before Destroy, so that the black centre can only come from the
    // destruction.
    r->gameObject()->SetActive(true);
    engine::Destroy(r->gameObject());
    Frames(1);
    Draw();
    EXPECT_TRUE(Near(target->ColorAt(WIDTH / 2, HEIGHT / 2), Color::black()));
}

TEST_F(RenderTest, TransformScaleRotationAndFlipPlaceTheSprite) {
    auto* r = AddSprite("arrow", {0, 0, 0}, Color::white(), 4);  // points up; its head is wide
    auto at = [&](Vector2 w) {
        Px p = ToPx(camera, w);
        return target->ColorAt(p.x, p.y);
    };
    Draw();
    EXPECT_TRUE(Near(at({0, 1.6f}), Color::white(), 0.1f));
    EXPECT_TRUE(Near(at({-1.2f, 0.3f}), Color::white(), 0.1f));  // head, left of the shaft
    EXPECT_TRUE(Near(at({-1.2f, -0.3f}), Color::black()));
    // A quarter turn takes (x, y) to (-y, x), so the earlier points (0, 1.6), (-1.2, 0.3) and
    // (-1.2, -0.3) become the three sampled here: (-1.6, 0), (-0.3, -1.2) and (0.3, -1.2).
    r->transform()->SetEulerAngles({0, 0, 90});  // counter-clockwise: now points left
    Draw();
    EXPECT_TRUE(Near(at({-1.6f, 0}), Color::white(), 0.1f));
    EXPECT_TRUE(Near(at({-0.3f, -1.2f}), Color::white(), 0.1f));
    EXPECT_TRUE(Near(at({0.3f, -1.2f}), Color::black()));
    r->transform()->SetEulerAngles({0, 0, 0});
    // Only y changes sign, so the white and black samples beside the shaft swap places.
    r->flipY = true;  // mirrored about its pivot: points down
    Draw();
    EXPECT_TRUE(Near(at({-1.2f, -0.3f}), Color::white(), 0.1f));
    EXPECT_TRUE(Near(at({-1.2f, 0.3f}), Color::black()));
    r->flipY = false;
    // The scale drops from 4 to 2, so the point that was white at 1.6 is now at 0.8, and 1.2 lies
    // above the tip.
    r->transform()->SetLocalScale({2, 2, 1});  // half the size
    Draw();
    EXPECT_TRUE(Near(at({0, 0.8f}), Color::white(), 0.1f));
    EXPECT_TRUE(Near(at({0, 1.2f}), Color::black()));
}

TEST_F(RenderTest, CameraScreenAndWorldPointsRoundTrip) {
    camera->transform()->SetPosition({3, -2, -10});
    camera->orthographicSize = 8;
    for (Vector3 w : {Vector3(0, 0, 0), Vector3(3, -2, 0), Vector3(-7.25f, 11.5f, 0), Vector3(10, -10, 0)}) {
        Vector3 s = camera->WorldToScreenPoint(w);
        // The third value is the distance in front of the camera: from z = -10, a depth of 10
        // lands on the plane z = 0.
        Vector3 back = camera->ScreenToWorldPoint({s.x, s.y, 10});
        EXPECT_NEAR(back.x, w.x, 1e-4f);
        EXPECT_NEAR(back.y, w.y, 1e-4f);
        EXPECT_NEAR(back.z, 0, 1e-4f);
    }
    // The camera position sits at the screen centre; world y up is screen y down.
    Vector3 centre = camera->WorldToScreenPoint({3, -2, 0});
    EXPECT_NEAR(centre.x, WIDTH / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.y, HEIGHT / 2.0f, 1e-3f);
    Vector3 top = camera->ScreenToWorldPoint({WIDTH / 2.0f, 0, 0});
    // orthographicSize is half the view's height, so the top edge is 8 above the camera's y of -2.
    EXPECT_NEAR(top.y, -2 + 8, 1e-4f);
    EXPECT_EQ(engine::Camera::main(), camera);
}

TEST_F(RenderTest, ConcavePolygonCoversItsOutlineButNotTheNotch) {
    // A "U": 6 wide, 6 tall, with a 2-wide notch from the top down to y = -1.
    std::vector<Vector2> u = {{-3, -3}, {3, -3}, {3, 3}, {1, 3}, {1, -1}, {-1, -1}, {-1, 3}, {-3, 3}};
    auto* go = engine::GameObject::Create("U");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    engine::PolygonSpriteOptions plain;
    plain.look = engine::PolygonLook::Plain;
    plain.color = Color(1, 1, 0);
    // Rim and shadow are turned off so that the samples meet only the face colour or the
    // background.
    plain.rimWidth = 0;
    plain.shadowAlpha = 0;
    r->sprite = engine::Sprites::Polygon(u, plain);
    Draw();
    auto at = [&](Vector2 w) {
        Px p = ToPx(camera, w);
        return target->ColorAt(p.x, p.y);
    };
    Color face(0.9f, 0.9f, 0);  // the plain face is a light shade of the tint
    for (Vector2 inside : {Vector2(-2, 2), Vector2(2, 2), Vector2(0, -2), Vector2(-2.5f, -2.5f), Vector2(2.5f, 0)})
        EXPECT_TRUE(Near(at(inside), face, 0.08f)) << inside.x << "," << inside.y;
    // These lie between the arms, where a fill of the convex hull would paint.
    for (Vector2 notch : {Vector2(0, 2.5f), Vector2(0, 0), Vector2(0.5f, 1), Vector2(-0.6f, -0.5f)})
        EXPECT_TRUE(Near(at(notch), Color::black())) << notch.x << "," << notch.y;
    for (Vector2 outside : {Vector2(3.5f, 0), Vector2(0, -3.5f), Vector2(-3.4f, 3.4f)})
        EXPECT_TRUE(Near(at(outside), Color::black())) << outside.x << "," << outside.y;
}

TEST(TriangulatorTest, TrianglesCoverTheOutlineExactlyForEitherWinding) {
    std::vector<std::vector<Vector2>> shapes = {
        {{0, 0}, {4, 0}, {4, 3}, {0, 3}},
        {{-3, -3}, {3, -3}, {3, 3}, {1, 3}, {1, -1}, {-1, -1}, {-1, 3}, {-3, 3}},
        {{0, 0}, {6, 0}, {6, 1}, {1, 1}, {1, 5}, {0, 5}},                             // L
        {{0, 2}, {1, 0.5f}, {3, 0.5f}, {1.5f, -0.5f}, {2, -2.5f}, {0, -1}, {-2, -2.5f}, {-1.5f, -0.5f}, {-3, 0.5f}, {-1, 0.5f}},  // star
    };
    // Taken by value, because the end of each pass reverses the points in place to test the other
    // winding.
    for (auto shape : shapes) {
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> tris = engine::Triangulator::Triangulate(shape);
            // A simple polygon of n points splits into n - 2 triangles: the U has 8 points, so 6
            // triangles and 18 indices.
            ASSERT_EQ(tris.size(), (shape.size() - 2) * 3);
            float area = 0;
            for (size_t i = 0; i < tris.size(); i += 3) {
                Vector2 a = shape[static_cast<size_t>(tris[i])], b = shape[static_cast<size_t>(tris[i + 1])],
                        c = shape[static_cast<size_t>(tris[i + 2])];
                float t = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
                EXPECT_GT(std::fabs(t), 0);
                area += std::fabs(t);
            }
            // Overlaps or triangles outside the outline would make the sum too big, and gaps would
            // make it too small. For the U it is 36 - 8 = 28.
            EXPECT_NEAR(area, std::fabs(engine::Triangulator::SignedArea(shape)), 1e-3f);
            std::reverse(shape.begin(), shape.end());
        }
    }
    EXPECT_TRUE(engine::Triangulator::Triangulate({{0, 0}, {1, 1}}).empty());
}

TEST_F(RenderTest, DegeneratePolygonDrawsNothingAndDoesNotCrash) {
    auto* go = engine::GameObject::Create("Flat");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprites::Polygon({{0, 0}, {1, 0}, {2, 0}});
    Draw();
    EXPECT_TRUE(Near(target->ColorAt(WIDTH / 2, HEIGHT / 2), Color::black()));
}

// Mean colour over a square of pixels around a world point.
Color MeanAround(engine::OffscreenTarget& t, engine::Camera* camera, Vector2 world, int half) {
    // Averages (2 * half + 1) squared pixels, 41 by 41 for half = 20, so that texture detail does
    // not sway the comparison.
    Px c = ToPx(camera, world);
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int y = c.y - half; y <= c.y + half; ++y)
        for (int x = c.x - half; x <= c.x + half; ++x, ++n) sum = sum + t.ColorAt(x, y);
    return sum * (1.0f / static_cast<float>(n));
}

// Adds a plate whose colour is sampled before and after an effect, at its middle and near its rim.
class PlateLookTest : public RenderTest {
protected:
    engine::SpriteRenderer* Plate(Color color) {
        auto* go = engine::GameObject::Create("Plate");
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        engine::PolygonSpriteOptions wood;
        wood.color = color;
        // The plate is 8 units long and its long edges lie at y = -1.2 and 1.2, which the rim
        // samples at y = 1.12 depend on.
        r->sprite = engine::Sprites::Polygon(Capsule(8, 1.2f), wood);
        return r;
    }
};

TEST_F(PlateLookTest, FrozenLookTurnsAPlateBluishAndBrighter) {
    auto* plate = Plate(Color(0.93f, 0.6f, 0.3f));
    Draw();
    Color before = MeanAround(*target, camera, {0, 0}, 20);
    auto* frozen = plate->gameObject()->AddComponent<engine::FrozenEffect>();
    frozen->overlay = 0.3f;
    frozen->frost = 0.4f;
    Draw();
    Color after = MeanAround(*target, camera, {0, 0}, 20);
    EXPECT_GT(after.b - before.b, 0.15f);
    // Blue must gain on red as well, so plain whitening would not pass.
    EXPECT_GT(after.b - after.r, before.b - before.r + 0.2f);
    // The frost edge whitens the rim more than the middle.
    Color rimBefore = before, rimAfter = MeanAround(*target, camera, {0, 1.12f}, 1);
    // The rim sample is 0.08 units, about 4 pixels, inside the edge, and half = 1 keeps its 3 by 3
    // patch on the plate.
    EXPECT_GT(rimAfter.r + rimAfter.g + rimAfter.b, 1.6f);
    (void)rimBefore;
    // Disabling must bring the first colour back, so the look has to be applied when drawing and
    // not written into the sprite.
    frozen->SetEnabled(false);
    Draw();
    Color off = MeanAround(*target, camera, {0, 0}, 20);
    EXPECT_NEAR(off.b, before.b, 0.01f);
}

TEST_F(PlateLookTest, MaterialFrozenLookMatchesTheEffect) {
    auto* plate = Plate(Color(0.93f, 0.6f, 0.3f));
    Draw();
    Color before = MeanAround(*target, camera, {0, 0}, 20);
    // No FrozenEffect is added here: the material's values alone must bring the same rise in blue,
    // with the same limit of 0.15.
    auto m = plate->material();
    m->frozenOverlay = 0.3f;
    m->frozenFrost = 0.4f;
    Draw();
    EXPECT_GT(MeanAround(*target, camera, {0, 0}, 20).b - before.b, 0.15f);
    EXPECT_EQ(engine::Material::Default()->frozenOverlay, 0);  // the copy, not the shared default
}

TEST_F(PlateLookTest, BurningChars_GlowsThenBurnsAway) {
    auto* plate = Plate(Color(0.45f, 0.75f, 0.4f));
    Draw();
    Color fresh = MeanAround(*target, camera, {0, 0}, 20);
    auto* burn = plate->gameObject()->AddComponent<engine::BurningEffect>();
    // Halfway, the middle is charred while the edge still glows; at 1 the plate is burnt away and
    // the background shows.
    burn->amount = 0.5f;
    Draw();
    Color half = MeanAround(*target, camera, {0, 0}, 20);
    EXPECT_LT(half.g, fresh.g - 0.2f);  // charred
    EXPECT_GT(half.r, half.b);          // warm, glowing
    Color edge = MeanAround(*target, camera, {0, 1.12f}, 1);
    EXPECT_GT(edge.r, edge.g + 0.15f);  // embers at the edge
    burn->amount = 1;
    Draw();
    EXPECT_TRUE(Near(MeanAround(*target, camera, {0, 0}, 20), Color::black(), 0.02f));  // gone
}

TEST_F(RenderTest, TintedSpritesShareOneBatchPerTexture) {
    for (int i = 0; i < 20; ++i) AddSprite("screw", {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 0}, Color::white(), 0.8f);
    const engine::DrawList& frame = engine::Renderer::BuildFrame();
    EXPECT_EQ(frame.batches().size(), 1u);  // shadows and heads alike
    // Four triangles per screw are two quads, one for the shadow and one for the head.
    EXPECT_EQ(frame.TriangleCount(), 20u * 4);
}

TEST_F(RenderTest, WorldTextDrawsInItsColourCentredOnItsTransform) {
    auto* go = engine::GameObject::Create("Count");
    auto* text = go->AddComponent<engine::TextMesh>();
    text->text = "88";
    text->characterSize = 3;
    text->color = Color::green();
    text->shadowColor = Color::clear();
    Draw();
    Vector2 size = text->Size();
    EXPECT_GT(size.x, 2);
    EXPECT_NEAR(size.y, 3.5f, 1.0f);
    int green = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            Color c = target->ColorAt(x, y);
            if (c.g > 0.8f && c.r < 0.2f) {
                ++green;
                Vector3 w = camera->ScreenToWorldPoint({static_cast<float>(x), static_cast<float>(y), 0});
                // The text is centred, so no green pixel may lie further from the origin than half
                // its size; 0.1 unit, about 5 pixels, is slack.
                EXPECT_LT(std::fabs(w.x), size.x / 2 + 0.1f);
                EXPECT_LT(std::fabs(w.y), size.y / 2 + 0.1f);
            }
        }
    EXPECT_GT(green, 500);
}

TEST_F(RenderTest, ScreenshotWritesThePngOfTheLastFrame) {
    AddSprite("circle", {0, 0, 0}, Color::red(), 4);
    engine::Renderer::SetClearColor(Color(0, 0, 1));
    // SaveLastFrame writes the last frame built, so one is built first; nothing has to be drawn
    // into the fixture's target.
    engine::Renderer::BuildFrame();
    TempFolder folder("plankora-shot");
    std::string path = folder / "shot.png";
    ASSERT_TRUE(engine::Screenshot::SaveLastFrame(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file carries these letters in bytes 1 to 3 of its 8-byte signature.
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
    EXPECT_FALSE(engine::Screenshot::SaveLastFrame(""));
}

TEST_F(RenderTest, UnknownSpriteNamesAreNullAndBuiltInsAllPaint) {
    EXPECT_EQ(engine::Sprites::Get("no-such-sprite"), nullptr);
    for (const std::string& name : engine::Sprites::BuiltInNames()) {
        auto s = engine::Sprites::Get(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->texture(), 0) << name;
        EXPECT_GT(engine::Textures::Find(name), 0) << name;  // the plain image, by name, for the UI
    }
}

}  // namespace

namespace {

// Opaque insides and blended edges are separate triangles that must meet without cracks, at any angle.
// A crack pixel is background between two plate pixels; a crack shows as dozens of them per angle,
// while the unfiltered antialiased edge leaves at most a stray one or two.
TEST_F(RenderTest, RotatedPlatesHaveNoCracks) {
    camera->orthographicSize = 4.8f;  // close up: 100 pixels per unit
    // Blue is above red here and far below it in the plate, so comparing the two tells background
    // from plate whatever the shading.
    camera->backgroundColor = Color(0.24f, 0.27f, 0.35f);
    auto outline = Capsule(5, 1.2f);
    auto* go = engine::GameObject::Create("Plate");
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    engine::PolygonSpriteOptions wood;
    wood.color = Color(1, 0.8f, 0.2f);
    r->sprite = engine::Sprites::Polygon(outline, wood);
    auto bluish = [&](int x, int y) {
        Color c = target->ColorAt(x, y);
        return c.b > c.r;  // the background or its shadow, not the yellow plate
    };
    int cracks = 0;
    for (float angle : {0.0f, 13.0f, 45.0f, 90.0f, 121.5f, 200.0f}) {
        go->transform()->SetEulerAngles({0, 0, angle});
        // The small offsets move the plate by parts of a pixel, such as 0.24 pixels across at 13
        // degrees, so that edges fall between pixels as well as on them.
        go->transform()->SetPosition({0.037f * angle / 200, -0.021f, 0});
        Draw();
        int inside = 0;
        // Starts and stops one pixel in, since each pixel's four neighbours may be read.
        for (int y = 1; y < HEIGHT - 1; ++y)
            for (int x = 1; x < WIDTH - 1; ++x) {
                // The pixel's centre is taken back into the plate's own space, so the unrotated
                // outline can be used at each angle.
                Vector3 w = camera->ScreenToWorldPoint({x + 0.5f, y + 0.5f, 0});
                Vector3 local = go->transform()->InverseTransformPoint({w.x, w.y, 0});
                if (engine::Triangulator::SignedDistance(outline, {local.x, local.y}) > 0) continue;
                ++inside;
                if (!bluish(x, y)) continue;
                // A crack has plate on both sides, left and right or above and below; a pixel at
                // the rim has background on one side and is not counted.
                if ((!bluish(x - 1, y) && !bluish(x + 1, y)) || (!bluish(x, y - 1) && !bluish(x, y + 1))) ++cracks;
            }
        // The outline covers about 10.8 square units, or 108,000 pixels at this zoom; the lower
        // bound shows that the plate was on screen and examined.
        EXPECT_GT(inside, 50000) << angle;
    }
    // The limit is for all six angles together, leaving room for a stray or two at each.
    EXPECT_LT(cracks, 20);
}

TEST_F(RenderTest, OffscreenModuleDrawsEveryFrame) {
    auto module = std::make_shared<engine::OffscreenModule>(WIDTH, HEIGHT);
    ASSERT_TRUE(module->ok());
    engine::Application::AddModule(module);
    auto* r = AddSprite("circle", {0, 0, 0}, Color::red(), 4);
    Frames(1);
    EXPECT_TRUE(Near(module->target().ColorAt(WIDTH / 2, HEIGHT / 2), Color::red()));
    r->color = Color::green();
    Frames(1);
    EXPECT_TRUE(Near(module->target().ColorAt(WIDTH / 2, HEIGHT / 2), Color::green()));
    // The module was given no colour, so it has to take the camera's background for pixels no
    // sprite covers.
    EXPECT_TRUE(Near(module->target().ColorAt(5, 5), camera->backgroundColor));
}

}  // namespace

namespace {

// A rounded rectangle outline centred on the origin, as a board's base plate has.
std::vector<Vector2> RoundedOutline(float halfWidth, float halfHeight, float radius, int arcSegments) {
    std::vector<Vector2> pts;
    const Vector2 centres[4] = {{halfWidth - radius, halfHeight - radius}, {-halfWidth + radius, halfHeight - radius},
                                {-halfWidth + radius, -halfHeight + radius}, {halfWidth - radius, -halfHeight + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= arcSegments; ++i) {
            // Corner 0 sweeps 0 to 90 degrees and each next corner a further quarter, which is why
            // the centres start at the top right and go counter-clockwise.
            float a = engine::Mathf::PI / 2 * (static_cast<float>(corner) + static_cast<float>(i) / arcSegments);
            pts.emplace_back(centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius);
        }
    return pts;
}

// SDL's software rasteriser samples the wrong texels (white, or another image's) inside textured
// triangles about a thousand pixels across, as a base plate's interior has at 1080x1920.
TEST_F(RenderTest, ABasePlateAcrossTheWholeScreenIsSampledEverywhere) {
    const int width = 1080, height = 1920;
    // The frame is laid out for the renderer's size, so it must match the size of the target made
    // next.
    engine::Renderer::SetScreenSize(width, height);
    engine::OffscreenTarget big(width, height);
    camera->backgroundColor = Color(0, 0, 0, 1);
    for (engine::PolygonLook look : {engine::PolygonLook::Plain, engine::PolygonLook::Wood}) {
        SCOPED_TRACE(static_cast<int>(look));
        auto* go = engine::GameObject::Create("Base");
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        engine::PolygonSpriteOptions options;
        options.look = look;
        options.color = Color(0.2f, 0.6f, 0.9f);
        // At 1920 / 20 = 96 pixels per unit the outline is about 1574 pixels wide, more than the
        // screen's 1080, so its inside spans the whole width.
        r->sprite = engine::Sprites::Polygon(RoundedOutline(8.2f, 9.7f, 0.6f, 36), options);
        big.Draw(engine::Renderer::BuildFrame(), camera->backgroundColor);
        int wrong = 0, samples = 0;
        // Samples the middle three fifths each way, 51 rows of 35 points, well away from the rim.
        for (int y = height / 5; y < height * 4 / 5; y += 23)
            for (int x = width / 5; x < width * 4 / 5; x += 19) {
                ++samples;
                Color c = big.ColorAt(x, y);
                // White would fail on red and black on blue, while the limits leave room for
                // shading and grain around (0.2, 0.6, 0.9).
                if (c.r > 0.45f || c.b < 0.4f) ++wrong;  // not the plate's blue
            }
        EXPECT_EQ(wrong, 0) << "of " << samples;
        engine::Destroy(go);
        // The frame lets the plate go before the next look is drawn, so that one cannot cover the
        // other.
        Frames(1);
    }
    engine::Renderer::SetScreenSize(WIDTH, HEIGHT);
}

}  // namespace
