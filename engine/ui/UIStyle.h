#pragma once

#include "engine/core/Math.h"

namespace engine {

// The look of the game's screens: warm cream panels, candy buttons with a darker lip, dark navy text.
struct UIStyle {
    static constexpr Color PANEL = Color(1.0f, 0.965f, 0.9f, 1);
    static constexpr Color PANEL_BORDER = Color(0.91f, 0.83f, 0.68f, 1);
    static constexpr Color PANEL_SHADOW = Color(0.05f, 0.06f, 0.12f, 0.35f);
    static constexpr Color HEADER = Color(0.98f, 0.55f, 0.2f, 1);
    static constexpr Color PRIMARY = Color(0.36f, 0.78f, 0.3f, 1);    // green: play, claim
    static constexpr Color SECONDARY = Color(0.24f, 0.6f, 0.95f, 1);  // blue: info, options
    static constexpr Color ACCENT = Color(1.0f, 0.76f, 0.18f, 1);     // gold: prices, rewards
    static constexpr Color DANGER = Color(0.93f, 0.3f, 0.3f, 1);      // red: close, quit
    static constexpr Color TEXT_DARK = Color(0.2f, 0.22f, 0.33f, 1);
    static constexpr Color TEXT_LIGHT = Color(1, 1, 1, 1);
    static constexpr Color TEXT_SHADOW = Color(0.1f, 0.1f, 0.2f, 0.35f);
    static constexpr Color DIM = Color(0.03f, 0.04f, 0.1f, 0.62f);
    static constexpr Color FIELD = Color(1, 1, 1, 1);
    static constexpr Color FIELD_BORDER = Color(0.8f, 0.76f, 0.7f, 1);

    static constexpr float PANEL_RADIUS = 48;
    static constexpr float BUTTON_LIP = 10;  // depth of a button's darker lower edge
    static constexpr int TITLE_SIZE = 64;
    static constexpr int BODY_SIZE = 44;
    static constexpr int BUTTON_SIZE = 50;

    // A darker shade of a colour (lips, borders).
    static constexpr Color Darker(Color c, float k = 0.72f) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
};

}  // namespace engine
