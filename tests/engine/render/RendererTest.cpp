/*
 * The static registries and the frame list behind rendering are tested here: textures by name and
 * id, text kept as textures, draw sources gathered into one DrawList, and the window size
 * settings. Sources, settings and screen size outlive a single test, so the tests that change them
 * put them back. DrawList is also tested alone, because its indices must stay within each batch's
 * vertices.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/Settings.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::Rect;

TEST(TexturesTest, CreateFindUpdateAndReplaceByName) {
    engine::TextureId id = engine::Textures::Create("test/checker", 2, 1, {0xFF0000FFu, 0x00FF00FFu});
    ASSERT_GT(id, 0);
    EXPECT_EQ(engine::Textures::Find("test/checker"), id);
    const engine::TextureData* data = engine::Textures::Get(id);
    ASSERT_NE(data, nullptr);
    // Copied as a number, since data points at the registry's record and reading through it after
    // Update could compare the new revision with itself.
    uint64_t revision = data->revision;
    engine::Textures::Update(id, {0u, 0u});
    EXPECT_GT(engine::Textures::Get(id)->revision, revision);
    EXPECT_EQ(engine::Textures::Get(id)->pixels[0], 0u);
    // A wrong pixel count leaves the texture as it was.
    engine::Textures::Update(id, {1u});
    EXPECT_EQ(engine::Textures::Get(id)->pixels.size(), 2u);
    // The same name again replaces the pixels under the same id.
    EXPECT_EQ(engine::Textures::Create("test/checker", 1, 1, {0xFFFFFFFFu}), id);
    EXPECT_EQ(engine::Textures::Size(id), engine::Vector2(1, 1));
    EXPECT_EQ(engine::Textures::Get(0), nullptr);
    EXPECT_EQ(engine::Textures::Find("test/none"), 0);
}

TEST(TexturesTest, BadSizeFallsBackToOnePixel) {
    // A 4x4 texture needs 16 pixels and gets one, so it becomes 1x1 but still has an id.
    engine::TextureId id = engine::Textures::Create("test/bad", 4, 4, {0xFFu});
    EXPECT_EQ(engine::Textures::Size(id), engine::Vector2(1, 1));
}

TEST(FontsTest, RendersCachedWhiteTextWhoseSizeMatchesMeasure) {
    ASSERT_TRUE(engine::Fonts::Available());
    engine::TextImage a = engine::Fonts::Render("Level 5", engine::FontFace::Bold, 32);
    ASSERT_GT(a.texture, 0);
    engine::Vector2 size = engine::Fonts::Measure("Level 5", engine::FontFace::Bold, 32);
    EXPECT_EQ(a.width, static_cast<int>(size.x));
    EXPECT_EQ(a.height, static_cast<int>(size.y));
    // The same text, face and size must give the same texture and another face must not, so the
    // face is part of the cache key.
    EXPECT_EQ(engine::Fonts::Render("Level 5", engine::FontFace::Bold, 32).texture, a.texture);
    EXPECT_NE(engine::Fonts::Render("Level 5", engine::FontFace::Regular, 32).texture, a.texture);
    const engine::TextureData* data = engine::Textures::Get(a.texture);
    ASSERT_NE(data, nullptr);
    int opaque = 0;
    for (uint32_t p : data->pixels) {
        // Alpha is the low byte: the three colour bytes stay white even where the text is
        // transparent, and only alpha carries the letter shapes.
        EXPECT_EQ(p & 0xFFFFFF00u, 0xFFFFFF00u);
        if ((p & 0xFF) > 200) ++opaque;
    }
    EXPECT_GT(opaque, 50);
    EXPECT_GT(engine::Fonts::LineHeight(engine::FontFace::Regular, 20), 20);
    EXPECT_EQ(engine::Fonts::Render("", engine::FontFace::Regular, 20).texture, 0);
}

TEST(FontsTest, IconGlyphRenders) {
    engine::TextImage icon = engine::Fonts::Render("\xef\x80\x85", engine::FontFace::Icons, 40);  // star
    EXPECT_GT(icon.texture, 0);
    EXPECT_GT(icon.width, 10);
}

// Emits one quad in its own colour and records the size it was given. A quad is four vertices, so
// the colours at vertices 0, 4 and 8 of a batch tell which source drew first, second and third.
struct FakeSource : engine::DrawSource {
    FakeSource(int order, Color color) : order(order), color(color) {}
    int DrawOrder() const override { return order; }
    void Emit(DrawList& list, int w, int h) override {
        seenWidth = w;
        seenHeight = h;
        list.AddQuad(0, Rect(0, 0, 1, 1), color);
    }
    int order;
    Color color;
    int seenWidth = 0, seenHeight = 0;
};

TEST(RendererTest, BuildsSourcesInDrawOrderAtScreenSize) {
    // The canvas and overlay sources tie at order 100, so the order of adding them decides; world
    // comes first although it is added second.
    FakeSource canvas(100, Color::red()), world(0, Color::blue()), overlay(100, Color::green());
    engine::Renderer::AddSource(&canvas);
    engine::Renderer::AddSource(&world);
    engine::Renderer::AddSource(&overlay);
    engine::Renderer::AddSource(&world);  // once only
    engine::Renderer::SetScreenSize(300, 400);
    const DrawList& frame = engine::Renderer::BuildFrame();
    ASSERT_EQ(frame.batches().size(), 1u);  // same texture and blend: one batch
    const auto& v = frame.batches()[0].vertices;
    // Three quads of four vertices; a repeated world source would make 16.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, Color::blue());
    EXPECT_EQ(v[4].color, Color::red());
    EXPECT_EQ(v[8].color, Color::green());
    EXPECT_EQ(canvas.seenWidth, 300);
    EXPECT_EQ(canvas.seenHeight, 400);
    // The renderer was given the addresses of these stack objects, so they must be removed before
    // the test returns.
    engine::Renderer::RemoveSource(&canvas);
    engine::Renderer::RemoveSource(&world);
    engine::Renderer::RemoveSource(&overlay);
    EXPECT_EQ(engine::Renderer::BuildFrame().TriangleCount(), 0u);
    engine::Renderer::SetScreenSize(540, 960);
}

}  // namespace

// The window size settings as the engine start reads them: a side that cannot make a picture takes the
// default side with a warning instead of a 1x1 picture.
TEST(RendererTest, AWindowSizeSettingOutsideTheUsableRangeTakesTheDefaultSideWithAWarning) {
    struct Case {
        const char* width;
        const char* height;
        int expectedWidth, expectedHeight, warnings;
    };
    // Each side is judged alone: -5 by -1 gives two warnings, while 0 by 1280 keeps its height.
    // The last case shows that 1 and 8192 are still accepted.
    for (const Case& c :
         {Case{"720", "1280", 720, 1280, 0}, Case{"0", "1280", 540, 1280, 1}, Case{"-5", "-1", 540, 960, 2},
          Case{"100000", "600", 540, 600, 1}, Case{"1", "8192", 1, 8192, 0}}) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height);
        engine::Settings::Set("window.width", c.width);
        engine::Settings::Set("window.height", c.height);
        LogCapture log;
        engine::Renderer::SetScreenSizeFromSettings();
        EXPECT_EQ(engine::Renderer::screenWidth(), c.expectedWidth);
        EXPECT_EQ(engine::Renderer::screenHeight(), c.expectedHeight);
        EXPECT_EQ(log.Count("Window: window."), c.warnings);
    }
    engine::Settings::Clear();
    engine::Renderer::SetScreenSizeFromSettings();  // absent: the default size, quietly
    EXPECT_EQ(engine::Renderer::screenWidth(), 540);
    EXPECT_EQ(engine::Renderer::screenHeight(), 960);
}

namespace {

// Backends read whatever vertex an index names: a mesh naming a vertex it does not have is left out
// whole, and indices past the last whole triangle are dropped.
TEST(DrawListTest, AMeshNamingVerticesItDoesNotHaveIsNotDrawn) {
    const engine::Vertex quad[4] = {{0, 0, Color::white()}, {10, 0, Color::white()}, {10, 10, Color::white()},
                                    {0, 10, Color::white()}};
    DrawList list;
    const int good[6] = {0, 1, 2, 0, 2, 3};
    // Index 4 is one past the four vertices. The first triangle is valid, but the whole mesh is
    // refused, so the count below stays at the 2 from good.
    const int beyond[6] = {0, 1, 2, 0, 2, 4};
    const int negative[3] = {0, -1, 2};
    // Seven indices make two triangles and one left over, which takes the total from 2 to 4.
    const int ragged[7] = {0, 1, 2, 0, 2, 3, 1};
    list.AddTriangles(0, quad, 4, good, 6);
    list.AddTriangles(0, quad, 4, beyond, 6);
    list.AddTriangles(0, quad, 4, negative, 3);
    EXPECT_EQ(list.TriangleCount(), 2u);
    list.AddTriangles(0, quad, 4, ragged, 7);
    EXPECT_EQ(list.TriangleCount(), 4u);
    for (const engine::DrawBatch& b : list.batches()) {
        EXPECT_EQ(b.indices.size() % 3, 0u);
        // The cast turns a negative index into a huge number, so this one comparison also catches
        // those.
        for (int i : b.indices) EXPECT_LT(static_cast<size_t>(i), b.vertices.size());
    }
}

}  // namespace
