#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A stretch of text in one style.
struct TextSpan {
    std::string text;
    std::optional<Color> color;
    bool bold = false;
};

// Rich text tags: <color=#rrggbb>, <color=#rrggbbaa>, <color=red> ... </color>, <b>...</b>, <i>...</i>
// (italic is shown upright). Unknown or malformed tags stay in the text as written.
class RichText {
public:
    static std::vector<TextSpan> Parse(const std::string& text);
    // "#rgb", "#rrggbb", "#rrggbbaa" or a colour name.
    static std::optional<Color> ParseColor(const std::string& value);
    // The text without its tags.
    static std::string StripTags(const std::string& text);
};

}  // namespace engine
