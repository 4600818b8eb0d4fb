#pragma once

#include <string>
#include <vector>

namespace engine {

// Font Awesome glyphs by the names the game uses: undo, hint, hammer, bomb, clock, ticket, pause,
// settings, gear, star, lock, key, play, home, close, plus, coins, and more (Names()).
class Icons {
public:
    // UTF-8 of the glyph, empty when the name is unknown.
    static std::string Glyph(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine
