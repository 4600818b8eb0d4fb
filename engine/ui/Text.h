#pragma once

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UITypes.h"

namespace engine {

// One line of laid-out text, in canvas units from the line's left edge.
struct TextRun {
    std::string text;
    Color color;
    bool hasColor = false;
    bool bold = false;
    float x = 0;
    float width = 0;
};
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};
struct TextLayout {
    std::vector<TextLine> lines;
    int fontSize = 0;
    float lineHeight = 0;
    float width = 0;   // widest line
    float height = 0;  // lines * lineHeight
};

// A label drawn with DejaVu Sans through engine::Fonts: size, colour, nine-way alignment, bold,
// rich colour tags, wrapping in its width and optional best fit.
class Text : public Graphic, public ILayoutElement {
public:
    int fontSize = 40;  // canvas units
    bool bold = false;
    bool iconFont = false;  // Font Awesome glyphs (engine::Icons) instead of DejaVu
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;  // break lines at the rect's width
    float lineSpacing = 1;
    bool bestFit = false;  // shrink down to minFontSize until the text fits the rect
    int minFontSize = 10;
    Color shadowColor = Color::clear();  // a drop shadow behind the glyphs
    Vector2 shadowOffset{0, -4};

    const std::string& text() const { return text_; }
    void SetText(const std::string& value);
    void SetColor(Color c) { color = c; }

    // Unwrapped width and the height when wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The font size used after best fit.
    int ResolvedFontSize() const;
    const TextLayout& Layout() const;
    // Lays out the text at a size within a width (<= 0: no wrapping).
    TextLayout LayoutText(int size, float maxWidth) const;

    void Emit(const UIDrawContext& ctx) override;
    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }
    float FlexibleSize(int) const override { return -1; }

    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

private:
    struct CacheKey {
        std::string text;
        int fontSize = 0, minFontSize = 0;
        bool bold = false, richText = false, wrap = false, bestFit = false, icons = false;
        float lineSpacing = 0, width = 0, height = 0;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey Key() const;
    FontFace FaceFor(bool boldRun) const;

    std::string text_;
    mutable CacheKey cacheKey_;
    mutable TextLayout cache_;
    mutable bool cacheValid_ = false;
    mutable std::string prefKey_;
    mutable float prefWidth_ = 0;
    mutable bool prefValid_ = false;
};

}  // namespace engine
