#include <cmath>

#include "UiFixture.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

// A 400x400 red image in the middle of a 1080x1920 screen, drawn offscreen on a black background.
class ImageDrawTest : public UiTest {
protected:
    Image* Ring(float amount, bool clockwise, Image::RadialOrigin origin = Image::RadialOrigin::Top) {
        Canvas* canvas = MakeCanvas("Canvas");
        Image* image = MakeImage(canvas->transform(), "Ring", {0, 0}, {400, 400}, Color(1, 0, 0, 1));
        image->type = Image::Type::Filled;
        image->fillMethod = Image::FillMethod::Radial360;
        image->fillOrigin = static_cast<int>(origin);
        image->fillClockwise = clockwise;
        image->fillAmount = amount;
        return image;
    }
    // Whether the pixel 150 units from the centre, `degrees` clockwise from 12 o'clock, is red.
    bool RedAt(OffscreenTarget& target, float degrees) {
        float r = degrees * Mathf::Deg2Rad;
        int x = static_cast<int>(std::lround(540 + 150 * std::sin(r)));
        int y = static_cast<int>(std::lround(960 - 150 * std::cos(r)));
        Color c = target.ColorAt(x, y);
        return c.r > 0.9f && c.g < 0.1f;
    }
};

TEST_F(ImageDrawTest, RadialFillColoursOnlyTheFilledSector) {
    struct Case {
        float amount;
        bool clockwise;
        float inside[2];
        float outside[2];
    };
    const Case cases[] = {
        {0.25f, true, {20, 70}, {110, 290}},     // top-right quarter
        {0.25f, false, {290, 340}, {20, 180}},   // top-left quarter
        {0.625f, true, {100, 200}, {250, 340}},  // three quarters minus one eighth, clockwise
        {1.0f, true, {10, 350}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.amount << (c.clockwise ? " cw" : " ccw"));
        Application::Shutdown();
        SetUp();
        Ring(c.amount, c.clockwise);
        OffscreenTarget target(1080, 1920);
        ASSERT_TRUE(target.ok());
        target.Draw(Renderer::BuildFrame(), Color::black());
        for (float d : c.inside) EXPECT_TRUE(RedAt(target, d)) << "at " << d;
        if (c.amount < 1) {
            for (float d : c.outside) EXPECT_FALSE(RedAt(target, d)) << "at " << d;
        }
        // Outside the rect nothing is drawn.
        EXPECT_LT(target.ColorAt(540 + 230, 960).r, 0.1f);
    }
}

TEST_F(ImageDrawTest, EmptyFillDrawsNothingAndHorizontalFillCropsFromTheLeft) {
    Image* image = Ring(0, true);
    EXPECT_EQ(Renderer::BuildFrame().TriangleCount(), 0u);
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillOrigin = static_cast<int>(Image::FillOrigin::Left);
    image->fillAmount = 0.5f;
    OffscreenTarget target(1080, 1920);
    target.Draw(Renderer::BuildFrame(), Color::black());
    EXPECT_GT(target.ColorAt(540 - 150, 960).r, 0.9f);
    EXPECT_LT(target.ColorAt(540 + 50, 960).r, 0.1f);
}

TEST_F(ImageDrawTest, RoundedCornersLeaveTheCornerEmpty) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage(canvas->transform(), "Panel", {0, 0}, {400, 400}, Color(0, 1, 0, 1));
    panel->cornerRadius = 80;
    OffscreenTarget target(1080, 1920);
    target.Draw(Renderer::BuildFrame(), Color::black());
    EXPECT_LT(target.ColorAt(540 - 198, 960 - 198).g, 0.1f);  // just inside the square's corner
    EXPECT_GT(target.ColorAt(540 - 198, 960).g, 0.9f);        // the straight edge
    EXPECT_GT(target.ColorAt(540 - 150, 960 - 150).g, 0.9f);  // inside the arc
}

TEST_F(ImageDrawTest, CanvasGroupAlphaAndPressLookReachTheVertices) {
    Canvas* canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button* button = MakeButton(canvas->transform(), "Button", {0, 0}, {400, 200}, &clicks);
    button->gameObject()->GetComponent<Image>()->color = Color(1, 1, 1, 1);
    auto* group = button->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto firstVertex = [] { return Renderer::BuildFrame().batches().at(0).vertices.at(0); };
    EXPECT_NEAR(firstVertex().color.a, 0.5f, 1e-4f);
    group->alpha = 1;
    // Held down: drawn smaller and darker, laid out and hit as before.
    EventSystem::Process({Centre(button), true, false, true, {}});
    Vertex v = firstVertex();
    EXPECT_LT(v.color.r, 0.9f);
    EXPECT_GT(v.x, 340 + 5.0f);
    EXPECT_EQ(EventSystem::Raycast(Centre(button)), button->gameObject());
    EventSystem::Process({Centre(button), false, true, false, {}});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    v = firstVertex();
    EXPECT_NEAR(v.color.r, v.color.g, 1e-4f);
    EXPECT_LT(v.color.r, 0.95f);
}

TEST_F(ImageDrawTest, RoundShapesHaveAnUnbrokenRimAndShadow) {
    // A round button's face and its lip (a hard shadow below it), at the scale of a 540x960 window.
    Renderer::SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas("Canvas");
    Image* face = MakeImage(canvas->transform(), "Face", {0, 0}, {156, 156}, Color(0, 1, 0, 1));
    face->cornerRadius = 78;
    face->shadowColor = Color(0, 0.5f, 0, 1);
    face->shadowOffset = {0, -8};
    face->shadowSoftness = 2;
    OffscreenTarget target(540, 960);
    target.Draw(Renderer::BuildFrame(), Color::white());
    // Along the lowest rows of the face and of the shadow every pixel near the middle is the same: the
    // outline's closing point (bottom centre) leaves no notch.
    const int bottoms[] = {480 + 39, 480 + 39 + 3};  // rows of the face's and the shadow's rim
    for (int y : bottoms) {
        const Color middle = target.ColorAt(270, y);
        EXPECT_LT(middle.r, 0.9f) << "row " << y << " is covered";
        for (int x = 265; x <= 275; ++x) {
            Color c = target.ColorAt(x, y);
            EXPECT_NEAR(c.r, middle.r, 0.08f) << "x " << x << " row " << y;
            EXPECT_NEAR(c.g, middle.g, 0.08f) << "x " << x << " row " << y;
        }
    }
    Renderer::SetScreenSize(1080, 1920);
}

TEST_F(ImageDrawTest, ABottomTintShadesAnImageFromItsTopToItsBottom) {
    for (float radius : {0.0f, 60.0f}) {
        SCOPED_TRACE(radius);
        Application::Shutdown();
        SetUp();
        Canvas* canvas = MakeCanvas("Canvas");
        Image* image = MakeImage(canvas->transform(), "Backdrop", {0, 0}, {400, 400}, Color(1, 0.8f, 0.6f, 1));
        image->cornerRadius = radius;
        image->bottomTint = Color(0.5f, 0.5f, 0.5f, 1);
        OffscreenTarget target(1080, 1920);
        target.Draw(Renderer::BuildFrame(), Color::black());
        const Color top = target.ColorAt(540, 960 - 195), middle = target.ColorAt(540, 960),
                    bottom = target.ColorAt(540, 960 + 195);
        EXPECT_NEAR(top.r, 1.0f, 0.03f);
        EXPECT_NEAR(top.g, 0.8f, 0.03f);
        EXPECT_NEAR(middle.r, 0.75f, 0.03f);
        EXPECT_NEAR(bottom.r, 0.5f, 0.03f);
        EXPECT_NEAR(bottom.b, 0.3f, 0.03f);
    }
}

TEST_F(ImageDrawTest, ATiltedTranslucentShapeCoversEachOfItsPixelsOnce) {
    // A long rounded plank of half-transparent black, tilted as the home screen's plank rocks: drawn
    // on white, a pixel covered once is mid grey; one covered twice would be darker.
    Renderer::SetScreenSize(540, 960);
    for (float degrees : {-6.0f, -4.5f, -2.0f, 1.0f, 3.5f, 10.0f}) {
        SCOPED_TRACE(testing::Message() << degrees << " degrees");
        Application::Shutdown();
        SetUp();
        Renderer::SetScreenSize(540, 960);
        Canvas* canvas = MakeCanvas("Canvas");
        Image* plank = MakeImage(canvas->transform(), "Plank", {0, 0}, {600, 160}, Color(0, 0, 0, 0.5f));
        plank->cornerRadius = 80;
        plank->transform()->SetLocalEulerAngles({0, 0, degrees});
        OffscreenTarget target(540, 960);
        target.Draw(Renderer::BuildFrame(), Color::white());
        int covered = 0, twice = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                const float r = target.ColorAt(x, y).r;
                covered += r < 0.9f;
                twice += r < 0.4f;
            }
        EXPECT_GT(covered, 20000);
        EXPECT_EQ(twice, 0);
    }
    Renderer::SetScreenSize(1080, 1920);
}
