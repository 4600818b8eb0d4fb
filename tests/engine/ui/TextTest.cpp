/*
 * Tests rich text parsing as plain string work, and then the Text component's wrapping, best fit
 * and alignment. The parser turns tags into spans with an optional colour and a bold flag, and
 * StripTags returns what remains visible. The component tests need real glyph measurements, so
 * they skip themselves when the fonts are missing. Fields such as fontSize, wrap and alignment are
 * written directly, and the next Layout or BuildFrame call must take them into account.
 */
#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace engine;

// Text between tags forms spans of its own, even a single space: "Get ", "3", " ", "free", " ",
// "spins" and "!" make seven.
TEST(RichTextTest, TagsBecomeStyledSpans) {
    auto spans = RichText::Parse("Get <color=#ff0000>3</color> <b>free</b> <color=yellow>spins</color>!");
    ASSERT_EQ(spans.size(), 7u);
    EXPECT_EQ(spans[0].text, "Get ");
    EXPECT_FALSE(spans[0].color.has_value());
    EXPECT_EQ(spans[1].text, "3");
    ASSERT_TRUE(spans[1].color.has_value());
    EXPECT_EQ(*spans[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(spans[3].text, "free");
    EXPECT_TRUE(spans[3].bold);
    EXPECT_FALSE(spans[4].bold);
    EXPECT_EQ(spans[5].text, "spins");
    EXPECT_EQ(RichText::StripTags("Get <color=#ff0000>3</color> <b>free</b> <color=yellow>spins</color>!"),
              "Get 3 free spins!");
}

// Closing the inner colour brings back the outer one, so c is green again and d has no colour. Two
// hex digits at the end give alpha, 0x80 being 128 / 255, and in the three-digit form each digit
// is doubled, so f00 equals ff0000.
TEST(RichTextTest, NestingAndAlphaAndShortHex) {
    auto spans = RichText::Parse("<color=#00ff0080>a<color=#f00>b</color>c</color>d");
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_NEAR(spans[0].color->a, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(*spans[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(spans[2].color->g, 1);
    EXPECT_FALSE(spans[3].color.has_value());
}

// A tag that cannot be understood stays visible as typed, and so does a closing tag with no
// accepted opening, as in the bad hex case. The size tag is treated as plain text, the i tag is
// removed, and a b left open still counts as a tag.
TEST(RichTextTest, MalformedTagsStayAsWritten) {
    struct Case {
        const char* in;
        const char* shown;
    };
    const Case cases[] = {
        {"a < b", "a < b"},
        {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x</color>"},
        {"<color=nocolour>x", "<color=nocolour>x"},
        {"x</color>", "x</color>"},
        {"1 <size=40>big</size>", "1 <size=40>big</size>"},
        {"<i>slanted</i> plain", "slanted plain"},
        {"<b>open", "open"},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::StripTags(c.in), c.shown) << c.in;
}

class TextTest : public UiTest {
protected:
    // Makes a new canvas on each call, centred text box included, so a second call without a
    // restart would leave two texts in the frame.
    Text* MakeText(const std::string& s, Vector2 size) {
        Canvas* canvas = MakeCanvas("Canvas");
        auto* text = MakeRect(canvas->transform(), "Text", {0, 0}, size)->gameObject()->AddComponent<Text>();
        text->SetText(s);
        return text;
    }
};

TEST_F(TextTest, WrapsWithinItsWidthAndKeepsRunColours) {
    if (!Fonts::Available()) GTEST_SKIP() << "fonts missing";
    Text* text = MakeText("Collect <color=#ff0000>three golden</color> screws to open the chest", {360, 400});
    text->fontSize = 40;
    const TextLayout& layout = text->Layout();
    ASSERT_GE(layout.lines.size(), 2u);
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 360.01f);
    int redRuns = 0;
    std::string redText;
    for (const TextLine& line : layout.lines)
        for (const TextRun& run : line.runs)
            if (run.hasColor) {
                ++redRuns;
                // The coloured words may be split over two lines, so the runs are joined and
                // searched for one word instead of the whole phrase.
                redText += run.text;
                EXPECT_EQ(run.color, Color(1, 0, 0, 1));
            }
    EXPECT_GE(redRuns, 1);
    EXPECT_NE(redText.find("three"), std::string::npos);
    EXPECT_NEAR(text->preferredHeight(), layout.lineHeight * static_cast<float>(layout.lines.size()), 1e-3f);
    // The preferred width is that of the unwrapped text, so it exceeds the 360 box that forced a
    // line break.
    EXPECT_GT(text->preferredWidth(), 360);
    text->wrap = false;
    EXPECT_EQ(text->Layout().lines.size(), 1u);
}

TEST_F(TextTest, NewlinesBreakAndBestFitShrinksToFit) {
    if (!Fonts::Available()) GTEST_SKIP() << "fonts missing";
    Text* text = MakeText("LEVEL 12\nCOMPLETE", {600, 300});
    text->fontSize = 60;
    EXPECT_EQ(text->Layout().lines.size(), 2u);
    text->SetText("A very long reward description that cannot fit at this size in the box");
    text->fontSize = 90;
    text->bestFit = true;
    text->minFontSize = 12;
    // The best-fit box is 400x120, and the chosen size must lie between minFontSize and the
    // fontSize of 90.
    text->rectTransform()->SetSizeDelta({400, 120});
    int size = text->ResolvedFontSize();
    EXPECT_LT(size, 90);
    EXPECT_GE(size, 12);
    EXPECT_LE(text->Layout().height, 120.01f);
    // One size larger would not fit.
    TextLayout bigger = text->LayoutText(size + 1, 400);
    // Missing either limit is enough. This shows that the chosen size is the largest that fits and
    // not just one that fits.
    EXPECT_TRUE(bigger.height > 120 || bigger.width > 400);
}

TEST_F(TextTest, AlignmentPlacesTheGlyphQuads) {
    if (!Fonts::Available()) GTEST_SKIP() << "fonts missing";
    struct Case {
        TextAnchor anchor;
        float expectedLeft;  // relative: 0 left edge, 1 flush right
    };
    for (Case c : {Case{TextAnchor::UpperLeft, 0}, Case{TextAnchor::MiddleCenter, 0.5f}, Case{TextAnchor::LowerRight, 1}}) {
        // Restarts the engine for each anchor, so the frame holds one text and its first batch and
        // vertex belong to it.
        Application::Shutdown();
        SetUp();
        Text* text = MakeText("OK", {600, 300});
        text->fontSize = 50;
        text->alignment = c.anchor;
        const DrawList& list = Renderer::BuildFrame();
        ASSERT_EQ(list.batches().size(), 1u);
        const Vertex& topLeft = list.batches()[0].vertices[0];
        float width = text->Layout().width;
        float rectLeft = 540 - 300;
        // The free width, 600 less the text width, is shared out by the expected fraction. The 2
        // pixel tolerance is there because a glyph's quad need not start exactly at the line's
        // edge.
        EXPECT_NEAR(topLeft.x, rectLeft + (600 - width) * c.expectedLeft, 2.0f);
        // Draw-list y runs downwards, so the box top is at 960 - 150 = 810 and this is the
        // distance below it.
        float top = topLeft.y - (960 - 150);
        if (c.anchor == TextAnchor::UpperLeft) {
            EXPECT_NEAR(top, 0, 8.0f);
        }
        if (c.anchor == TextAnchor::LowerRight) {
            EXPECT_GT(top, 300 - 80);
        }
    }
}
