#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// DejaVu Sans (regular, bold) and Font Awesome 4.7 icons, through SDL2_ttf.
enum class FontFace { Regular = 0, Bold = 1, Icons = 2 };

// White glyphs on transparent, cached by (text, face, size); tint with the vertex colour.
// Once many images are cached, those neither rendered nor drawn for ten seconds are freed, so call
// Render each frame the text is drawn (it is a cached lookup) rather than keeping the id.
struct TextImage {
    TextureId texture = 0;
    int width = 0;
    int height = 0;
};

class Fonts {
public:
    static TextImage Render(const std::string& utf8, FontFace face, int pixelSize);
    static Vector2 Measure(const std::string& utf8, FontFace face, int pixelSize);
    static int LineHeight(FontFace face, int pixelSize);
    // False when the font files are missing; text then draws nothing and logs once.
    static bool Available();
};

}  // namespace engine
