/*
 * Breaks a label's text into lines of styled runs and draws each run as a textured quad.
 * LayoutText does the work for a given size and width: spans become tokens, tokens are placed on
 * lines, and neighbours of equal style are merged and measured. Layout picks the font size, by
 * search when best fit is on, and caches the result under a key of its inputs. Emit and
 * preferredHeight read that cached layout, while preferredWidth keeps a cache of its own.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIMesh.h"

namespace engine {
namespace {

struct WordToken {
    std::string text;
    bool space = false;
    bool newline = false;
    // Index into the span list, from which layout recovers bold and colour.
    size_t span = 0;
};


// Each space and newline is its own token, and anything between them is a word. Tokens do not
// cross spans, so a word with a style change inside it becomes two.
std::vector<WordToken> Tokenize(const std::vector<TextSpan>& spans) {
    std::vector<WordToken> tokens;
    for (size_t s = 0; s < spans.size(); ++s) {
        const std::string& t = spans[s].text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                tokens.push_back({"", false, true, s});
                ++i;
            } else if (t[i] == ' ') {
                tokens.push_back({" ", true, false, s});
                ++i;
            } else {
                size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
                tokens.push_back({t.substr(i, j - i), false, false, s});
                i = j;
            }
        }
    }
    return tokens;
}

}  // namespace

void Text::SetText(const std::string& value) { text_ = value; }

FontFace Text::FaceFor(bool boldRun) const {
    if (iconFont) return FontFace::Icons;
    return boldRun ? FontFace::Bold : FontFace::Regular;
}

TextLayout Text::LayoutText(int size, float maxWidth) const {
    TextLayout layout;
    layout.fontSize = size;
    int lh = Fonts::LineHeight(FontFace::Regular, size);
    // Line height comes from the regular face whatever the runs use, so bold text does not alter
    // the line pitch. The factor stands in when the font reports no height.
    layout.lineHeight = static_cast<float>(lh > 0 ? lh : std::lround(size * 1.17f)) * lineSpacing;
    std::vector<TextSpan> spans = richText ? RichText::Parse(text_) : std::vector<TextSpan>{TextSpan{text_, {}, false}};
    std::vector<WordToken> tokens = Tokenize(spans);
    auto faceOf = [&](size_t span) { return FaceFor(bold || spans[span].bold); };

    std::vector<std::vector<const WordToken*>> lines(1);
    // Spaces wait here until the next word shows whether they are needed: they join the line if
    // the word does, and vanish at a wrap or newline.
    std::vector<const WordToken*> pendingSpaces;
    float x = 0;
    for (const WordToken& tok : tokens) {
        if (tok.newline) {
            lines.emplace_back();
            pendingSpaces.clear();
            x = 0;
        } else if (tok.space) {
            pendingSpaces.push_back(&tok);
        } else {
            float spaces = 0;
            for (const WordToken* s : pendingSpaces) spaces += Fonts::Measure(" ", faceOf(s->span), size).x;
            float w = Fonts::Measure(tok.text, faceOf(tok.span), size).x;
            // At x = 60 with 10 of spaces and a word of 40, a width of 100 is exceeded, so the
            // word opens a new line and x becomes 40. An empty line takes any word, so one wider
            // than the limit overflows instead of wrapping forever. The small slack absorbs
            // rounding.
            if (wrap && maxWidth > 0 && !lines.back().empty() && x + spaces + w > maxWidth + 0.01f) {
                lines.emplace_back();
                pendingSpaces.clear();
                spaces = 0;
                x = 0;
            }
            for (const WordToken* s : pendingSpaces) lines.back().push_back(s);
            pendingSpaces.clear();
            lines.back().push_back(&tok);
            x += spaces + w;
        }
    }
    // Leading spaces of the text are kept; trailing ones of a line are not drawn.
    for (auto& tokensOfLine : lines) {
        TextLine line;
        for (const WordToken* tok : tokensOfLine) {
            const TextSpan& span = spans[tok->span];
            bool runBold = bold || span.bold;
            bool hasColor = span.color.has_value();
            Color c = hasColor ? *span.color : Color::white();
            // Equal styles merge so that a run is measured and rendered as one string. Runs
            // without a tag colour are marked as such and take the label's colour in Emit, so
            // recolouring needs no new layout.
            if (!line.runs.empty() && line.runs.back().bold == runBold && line.runs.back().hasColor == hasColor &&
                (!hasColor || line.runs.back().color == c)) {
                line.runs.back().text += tok->text;
            } else {
                TextRun run;
                run.text = tok->text;
                run.bold = runBold;
                run.hasColor = hasColor;
                run.color = c;
                line.runs.push_back(std::move(run));
            }
        }
        float cx = 0;
        for (TextRun& run : line.runs) {
            run.x = cx;
            // Measured again on the merged text, because the sum of word widths used for wrapping
            // can differ from the width of the whole string.
            run.width = Fonts::Measure(run.text, FaceFor(run.bold), size).x;
            cx += run.width;
        }
        line.width = cx;
        layout.width = std::max(layout.width, cx);
        layout.lines.push_back(std::move(line));
    }
    // The line list starts with one entry, so empty text is still one line high.
    layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
    return layout;
}

Text::CacheKey Text::Key() const {
    Rect r = rectTransform()->rect();
    // Holds just what changes the layout. Height matters only to best fit and is zeroed otherwise,
    // so resizing a plain label vertically keeps its cache. Any new setting that affects layout
    // has to be added here.
    return CacheKey{text_, fontSize, minFontSize, bold, richText, wrap, bestFit, iconFont, lineSpacing, r.width,
                    bestFit ? r.height : 0.0f};
}

// The returned reference points at the cache, whose contents are replaced when a later call finds
// a changed key.
const TextLayout& Text::Layout() const {
    CacheKey key = Key();
    if (cacheValid_ && key == cacheKey_) return cache_;
    float width = wrap ? key.width : 0.0f;
    int size = std::max(1, fontSize);
    if (bestFit) {
        // The lower limit is held within 1..size, so a minimum above fontSize cannot turn the
        // range around.
        int lo = std::clamp(minFontSize, 1, size), hi = size;
        auto fits = [&](int s) {
            TextLayout l = LayoutText(s, width);
            return l.height <= key.height + 0.01f && l.width <= key.width + 0.01f;
        };
        if (!fits(hi)) {
            // Binary search for the largest size that fits, assuming that smaller text fits
            // wherever larger does. Rounding mid up guarantees progress: with 10 and 11 left it
            // tests 11, where rounding down would repeat 10 forever. If nothing fits, the minimum
            // is used and the text overflows.
            while (lo < hi) {
                int mid = (lo + hi + 1) / 2;
                if (fits(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            size = lo;
        }
    }
    cache_ = LayoutText(size, width);
    cacheKey_ = std::move(key);
    cacheValid_ = true;
    return cache_;
}

int Text::ResolvedFontSize() const { return Layout().fontSize; }

float Text::preferredWidth() const {
    // The separator keeps the text apart from the size, so "a1" at size 2 and "a" at size 12 get
    // different keys. The rect plays no part, so this width can be asked for before a layout has
    // sized the label.
    std::string key = text_ + '\x1f' + std::to_string(fontSize) + (bold ? "b" : "") + (richText ? "r" : "") +
                      (iconFont ? "i" : "");
    if (!prefValid_ || key != prefKey_) {
        prefWidth_ = LayoutText(std::max(1, fontSize), 0).width;
        prefKey_ = std::move(key);
        prefValid_ = true;
    }
    return prefWidth_;
}

float Text::preferredHeight() const { return Layout().height; }

void Text::Emit(const UIDrawContext& ctx) {
    if (text_.empty() || !Fonts::Available()) return;
    const TextLayout& layout = Layout();
    if (layout.lines.empty() || layout.fontSize <= 0) return;
    // Text is rendered at its real pixel size to stay sharp, and the image is then scaled back to
    // canvas units: at scale 1.5, size 20 renders at 30 pixels and an image 45 pixels wide covers
    // 30 units.
    int pixelSize = static_cast<int>(std::lround(static_cast<float>(layout.fontSize) * ctx.pixelScale));
    if (pixelSize < 1) return;
    const float pixelsPerUnit = ctx.pixelScale;
    Rect r = rectTransform()->rect();
    float va = VerticalAlignment(alignment), ha = HorizontalAlignment(alignment);
    // An alignment factor of 0 puts the text at the rect's top and 1 at its bottom. For text
    // taller than the rect the difference turns negative, so 0.5 overflows equally at both ends.
    float top = r.yMax() - (r.height - layout.height) * va;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        float lineTop = top - layout.lineHeight * static_cast<float>(i);
        float lineX = r.x + (r.width - line.width) * ha;
        for (const TextRun& run : line.runs) {
            TextImage img = Fonts::Render(run.text, FaceFor(run.bold), pixelSize);
            if (!img.texture) continue;
            float w = static_cast<float>(img.width) / pixelsPerUnit, h = static_cast<float>(img.height) / pixelsPerUnit;
            // Centres the image in the line height without spacing, so extra spacing falls below
            // the glyphs: line height 60 at spacing 1.5 with an image of 30 gives (40 - 30) / 2 =
            // 5. Taller images start at the line's top.
            float glyphTop = lineTop - std::max(0.0f, layout.lineHeight / lineSpacing - h) * 0.5f;
            Rect quad(lineX + run.x, glyphTop - h, w, h);
            if (shadowColor.a > 0) {
                // Emitted before the glyphs so that it lies behind them, with its alpha scaled by
                // the label's so both fade together.
                Color sc = shadowColor.WithAlpha(shadowColor.a * color.a);
                UIMesh::Quad(ctx, img.texture, Rect(quad.x + shadowOffset.x, quad.y + shadowOffset.y, w, h),
                             Shade(sc, ctx));
            }
            // A tag's colour replaces the label's but still follows its alpha.
            Color c = run.hasColor ? run.color.WithAlpha(run.color.a * color.a) : color;
            UIMesh::Quad(ctx, img.texture, quad, Shade(c, ctx));
        }
    }
}

void Text::OnEnable() {
    Graphic::OnEnable();
    auto& elements = rectTransform()->ui().elements;
    // Keeps the label from being listed twice if it is enabled again.
    if (std::find(elements.begin(), elements.end(), this) == elements.end()) elements.push_back(this);
}

void Text::OnDisable() {
    // The list holds ILayoutElement pointers, and with two base classes that address can differ
    // from this one, hence the cast.
    std::erase(rectTransform()->ui().elements, static_cast<ILayoutElement*>(this));
    Graphic::OnDisable();
}

// The caches are left out, so the clone lays itself out on first use.
std::unique_ptr<Component> Text::Clone() const {
    auto c = std::make_unique<Text>();
    CopyGraphicTo(*c);
    c->fontSize = fontSize;
    c->bold = bold;
    c->iconFont = iconFont;
    c->alignment = alignment;
    c->richText = richText;
    c->wrap = wrap;
    c->lineSpacing = lineSpacing;
    c->bestFit = bestFit;
    c->minFontSize = minFontSize;
    c->shadowColor = shadowColor;
    c->shadowOffset = shadowOffset;
    c->text_ = text_;
    return c;
}

}  // namespace engine
