/*
 * Turns tagged text into a flat list of styled spans, and colour strings into colours. Parse walks
 * the text once, gathers plain characters in a buffer and closes that buffer into a span just
 * before a colour or bold tag changes the style. It relies on ParseColor to decide whether a
 * colour tag counts as a tag, and StripTags joins the texts of the spans Parse returns. Nothing is
 * kept between calls.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return 10 + c - 'a';
    return -1;
}

struct NamedColor {
    const char* name;
    uint32_t rgba;
};
const NamedColor NAMED[] = {
    {"black", 0x000000ff},  {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},  {"cyan", 0x00ffffff},
    {"darkblue", 0x0000a0ff}, {"green", 0x008000ff}, {"grey", 0x808080ff},   {"gray", 0x808080ff},
    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff}, {"magenta", 0xff00ffff}, {"navy", 0x000080ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff},  {"red", 0xff0000ff},    {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},   {"white", 0xffffffff},   {"yellow", 0xffff00ff},
};

}  // namespace

std::optional<Color> RichText::ParseColor(const std::string& raw) {
    std::string value = raw;
    // The size check stops a lone quote from being taken as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        std::string hex = value.substr(1);
        // Short form doubles each digit, so "#f80" reads as "ff8800".
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            // Each digit shifts in four bits, so eight digits exactly fill the 32 bits. Six digits
            // leave room for an opaque alpha: "#ff8000" gives 0xff8000, then 0xff8000ff.
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        if (hex.size() == 6) v = (v << 8) | 0xffu;
        return Color::FromRGBA(v);
    }
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& n : NAMED)
        if (lower == n.name) return Color::FromRGBA(n.rgba);
    return std::nullopt;
}

std::vector<TextSpan> RichText::Parse(const std::string& text) {
    std::vector<TextSpan> spans;
    // A stack, so that closing an inner colour brings back the one around it. Bold and italic need
    // only a nesting depth.
    std::vector<Color> colors;
    int bold = 0, italic = 0;
    std::string current;
    // Has to run before the style changes, because the span takes the style in force at this
    // moment. Empty text makes no span, so "<b></b>" adds nothing.
    auto flush = [&] {
        if (current.empty()) return;
        TextSpan span;
        span.text = std::move(current);
        if (!colors.empty()) span.color = colors.back();
        span.bold = bold > 0;
        spans.push_back(std::move(span));
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag.rfind("color=", 0) == 0) {
                    if (auto c = ParseColor(tag.substr(6))) {
                        flush();
                        colors.push_back(*c);
                    } else {
                        handled = false;
                    }
                } else if (tag == "/color" && !colors.empty()) {
                    flush();
                    colors.pop_back();
                } else if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b" && bold > 0) {
                    flush();
                    --bold;
                } else if (tag == "i") {
                    // Spans carry no italic flag, so there is nothing to flush: "a<i>b</i>" stays
                    // one span "ab".
                    ++italic;
                } else if (tag == "/i" && italic > 0) {
                    --italic;
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A rejected tag gives up only its '<' here and scanning resumes at the next character, so
        // in "<x<b>" the "<x" stays as text and the "<b>" still works.
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return spans;
}

std::string RichText::StripTags(const std::string& text) {
    std::string out;
    for (const auto& span : Parse(text)) out += span.text;
    return out;
}

}  // namespace engine
