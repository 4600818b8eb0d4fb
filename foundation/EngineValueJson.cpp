/*
 * Turns a colour into hex text and back, two digits for each channel.
 */
#include "foundation/EngineValueJson.h"

#include <charconv>
#include <cmath>

namespace {
// Clamping keeps the result within 0 to 255, so both digit lookups in ColorToText stay inside the
// table. A channel of 0.5 gives 127.5, rounded to 128 and written as "80".
int Channel(float v) { return static_cast<int>(std::lround(engine::Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

std::string EngineValueJson::ColorToText(const engine::Color& color) {
    static const char* DIGITS = "0123456789ABCDEF";
    std::string text = "#";
    for (float channel : {color.r, color.g, color.b, color.a}) {
        const int v = Channel(channel);
        text += DIGITS[v >> 4];
        text += DIGITS[v & 15];
    }
    return text;
}

bool EngineValueJson::ColorFromText(std::string_view text, engine::Color& out) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return false;
    // The six-digit form never reaches channels[3], so its alpha stays 1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i < text.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (ec != std::errc() || end != text.data() + i + 2) return false;
        channels[i / 2] = static_cast<float>(value) / 255.0f;
    }
    // Written only after every pair has parsed, so a failure leaves the caller's colour untouched.
    out = engine::Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}
