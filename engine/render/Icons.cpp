/*
 * Maps icon names to code points and encodes the chosen one as UTF-8, ready to be placed in a text
 * string. Glyph looks a name up in the shared table and passes the number to the encoder, while
 * Names walks the same table, so both agree on what exists.
 */
#include "engine/render/Icons.h"

#include <map>

namespace engine {
namespace {

const std::map<std::string, unsigned>& Table() {
    // Built on the first call and then shared. Two names may give the same glyph, as settings and
    // gear do.
    static const std::map<std::string, unsigned> table = {
        {"undo", 0xf0e2}, {"hint", 0xf0eb}, {"hammer", 0xf0e3}, {"bomb", 0xf1e2}, {"clock", 0xf017},
        {"ticket", 0xf145}, {"pause", 0xf04c}, {"settings", 0xf013}, {"gear", 0xf013}, {"star", 0xf005},
        {"star_empty", 0xf006}, {"lock", 0xf023}, {"unlock", 0xf09c}, {"key", 0xf084}, {"play", 0xf04b},
        {"home", 0xf015}, {"close", 0xf00d}, {"plus", 0xf067}, {"minus", 0xf068}, {"coins", 0xf1c0},
        {"heart", 0xf004}, {"gift", 0xf06b}, {"trophy", 0xf091}, {"sound", 0xf028}, {"sound_off", 0xf026},
        {"music", 0xf001}, {"vibrate", 0xf10b}, {"share", 0xf1e0}, {"cart", 0xf07a}, {"check", 0xf00c},
        {"info", 0xf129}, {"question", 0xf128}, {"refresh", 0xf021}, {"replay", 0xf01e}, {"left", 0xf053},
        {"right", 0xf054}, {"up", 0xf077}, {"down", 0xf078}, {"bell", 0xf0f3}, {"calendar", 0xf073},
        {"hourglass", 0xf254}, {"fire", 0xf06d}, {"snowflake", 0xf2dc}, {"video", 0xf03d}, {"ad", 0xf008},
        {"user", 0xf007}, {"users", 0xf0c0}, {"globe", 0xf0ac}, {"trash", 0xf1f8}, {"wrench", 0xf0ad},
        {"magic", 0xf0d0}, {"bolt", 0xf0e7}, {"shield", 0xf132}, {"flag", 0xf024}, {"diamond", 0xf219},
        {"bars", 0xf0c9}, {"list", 0xf03a}, {"crown", 0xf0a3}, {"leaderboard", 0xf080}, {"spin", 0xf1ce},
        {"no_ads", 0xf05e}, {"rate", 0xf164}, {"mail", 0xf0e0}, {"skin", 0xf1fc}, {"shop", 0xf290},
    };
    return table;
}

// Leading bits go into the first byte and six more into each following one: 0xf0e2 splits into
// 0xF, 0x03 and 0x22, giving the bytes EF 83 A2. Three bytes are the longest form here, so code
// points must not exceed 0xFFFF.
std::string Utf8(unsigned cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

std::string Icons::Glyph(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? std::string() : Utf8(it->second);
}

// The names come out in the map's alphabetical order, not in the order they are written in the
// table.
std::vector<std::string> Icons::Names() {
    std::vector<std::string> names;
    for (auto& [name, cp] : Table()) names.push_back(name);
    return names;
}

}  // namespace engine
