/*
 * Turns board text into a checked BoardData and back into JSON. Parse limits the size, unpacks
 * Base64 of zlib when the text does not start with a brace, checks nesting, parses, and has Read
 * fill the structs; BoardValidator::Validate then judges the finished data. The small readers
 * throw Fault with the path of the bad value, and Parse turns that into an error text and a logged
 * warning, so a board is returned only when these steps have passed. LoadBuiltIn feeds Parse from
 * the assets, and ToJsonText writes the same keys that Read takes.
 */
#include "board/BoardLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "board/BoardValidator.h"
#include "board/StringToolbox.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Color;
using engine::Vector2;

// Carries a message about bad content from the readers up to Parse, which catches it.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A key set to null counts as missing, so an optional value falls back to its default and a
// required one is refused.
const Json* Member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

// The text in where names the value in messages: readers add to it on the way down, giving texts
// such as "holes[2].x must be a number".
float Number(const Json& j, const std::string& where) {
    if (!j.is_number()) throw Fault(where + " must be a number");
    double v = j.get<double>();
    if (!std::isfinite(v)) throw Fault(where + " must be finite");
    return static_cast<float>(v);
}

float NumberOr(const Json& j, const char* key, float fallback, const std::string& where) {
    const Json* m = Member(j, key);
    return m ? Number(*m, where + "." + key) : fallback;
}

// Whole numbers must be written without a fraction: 3.0 is parsed as floating point and refused.
// The value is taken as long long and range-checked first, so the cast to int cannot cut it;
// 1000000 passes and 1000001 does not.
int Integer(const Json& j, const std::string& where) {
    if (!j.is_number_integer()) throw Fault(where + " must be an integer");
    auto v = j.get<long long>();
    if (v < -1000000 || v > 1000000) throw Fault(where + " is out of range");
    return static_cast<int>(v);
}

int IntegerOr(const Json& j, const char* key, int fallback, const std::string& where) {
    const Json* m = Member(j, key);
    return m ? Integer(*m, where + "." + key) : fallback;
}

// No conversion is made, so 0, 1 or text is refused rather than read as a switch.
bool BoolOr(const Json& j, const char* key, bool fallback, const std::string& where) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (!m->is_boolean()) throw Fault(where + "." + key + " must be true or false");
    return m->get<bool>();
}

std::string StringOr(const Json& j, const char* key, const std::string& fallback, const std::string& where) {
    const Json* m = Member(j, key);
    if (!m) return fallback;
    if (!m->is_string()) throw Fault(where + "." + key + " must be text");
    return m->get<std::string>();
}

const Json& Object(const Json& j, const std::string& where) {
    if (!j.is_object()) throw Fault(where + " must be an object");
    return j;
}

const Json& Array(const Json& j, const std::string& where) {
    if (!j.is_array()) throw Fault(where + " must be an array");
    return j;
}

// Exactly two numbers are required; [1, 2, 3] is refused, not cut short.
Vector2 Point(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) throw Fault(where + " must be [x, y]");
    return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]")};
}

Vector2 PointOr(const Json& j, const char* key, Vector2 fallback, const std::string& where) {
    const Json* m = Member(j, key);
    return m ? Point(*m, where + "." + key) : fallback;
}

// The count is checked before the points are read, which bounds the work on a huge list. Too few
// points are not refused here.
std::vector<Vector2> Outline(const Json& j, const std::string& where) {
    Array(j, where);
    if (j.size() > BoardValidator::MAX_OUTLINE_POINTS)
        throw Fault(where + " has " + std::to_string(j.size()) + " points, more than the " +
                    std::to_string(BoardValidator::MAX_OUTLINE_POINTS) + " an outline may have");
    std::vector<Vector2> out;
    for (size_t i = 0; i < j.size(); ++i) out.push_back(Point(j[i], where + "[" + std::to_string(i) + "]"));
    return out;
}

// The # is optional, and eight digits set alpha too; with six, alpha stays 255. So #E8A159 gives
// 232, 161 and 89, or about 0.91, 0.63 and 0.35.
Color HexColor(const std::string& text, const std::string& where) {
    std::string hex = text;
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    if (hex.size() != 6 && hex.size() != 8) throw Fault(where + " must be a colour #RRGGBB");
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
        std::string pair = hex.substr(k * 2, 2);
        // The digits are checked first because stoul is more lenient: it would take "+A" as 10,
        // and throw its own exception for text with no digit.
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            throw Fault(where + " must be a colour #RRGGBB");
        v[k] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
    }
    return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

// Clamping keeps each channel within 0 to 255 and so to two hex digits, which makes the text seven
// characters long. For example, 0.63 * 255 = 160.65 rounds to 161, or A1. Alpha is not written, so
// HexColor reads it back as 1.
std::string ColorText(Color c) {
    char buffer[16];
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    std::snprintf(buffer, sizeof(buffer), "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buffer;
}

// A list of obstacle records, refused above `limit` entries before any is read.
const Json* Records(const Json& root, const char* key, size_t limit) {
    const Json* list = Member(root, key);
    if (!list) return nullptr;
    Array(*list, key);
    if (list->size() > limit)
        throw Fault(std::string("the board has ") + std::to_string(list->size()) + " " + key + ", more than the " +
                    std::to_string(limit) + " a board may have");
    return list;
}

// The three lists and the tutorial are optional; a missing one leaves the board's field as it was,
// empty.
void ReadObstacles(const Json& root, BoardData& board) {
    if (const Json* bombs = Records(root, "bombs", BoardValidator::MAX_BOMBS)) {
        for (size_t i = 0; i < bombs->size(); ++i) {
            std::string where = "bombs[" + std::to_string(i) + "]";
            const Json& j = Object((*bombs)[i], where);
            // The struct's own initial values serve as fallbacks for the fields from bombType on,
            // so those defaults are changed in BoardBombData and not here.
            BoardBombData bomb;
            bomb.position = {NumberOr(j, "x", 0, where), NumberOr(j, "y", 0, where)};
            bomb.bombType = IntegerOr(j, "bombType", bomb.bombType, where);
            bomb.active = BoolOr(j, "active", bomb.active, where);
            bomb.requestCollisonNumber = IntegerOr(j, "requestCollisonNumber", bomb.requestCollisonNumber, where);
            bomb.maxTimeAlive = NumberOr(j, "maxTimeAlive", bomb.maxTimeAlive, where);
            bomb.timeDeath = NumberOr(j, "timeDeath", bomb.timeDeath, where);
            bomb.explosionForce = NumberOr(j, "explosionForce", bomb.explosionForce, where);
            bomb.explosionRadius = NumberOr(j, "explosionRadius", bomb.explosionRadius, where);
            bomb.firstLocalPositionBoom = PointOr(j, "firstLocalPosition", bomb.firstLocalPositionBoom, where);
            board.bombs.push_back(bomb);
        }
    }
    if (const Json* areas = Records(root, "iceAreas", BoardValidator::MAX_ICE_AREAS)) {
        for (size_t i = 0; i < areas->size(); ++i) {
            std::string where = "iceAreas[" + std::to_string(i) + "]";
            const Json& j = Object((*areas)[i], where);
            const Json* points = Member(j, "points");
            if (!points) throw Fault(where + ".points is missing");
            board.iceAreas.push_back({Outline(*points, where + ".points")});
        }
    }
    if (const Json* locks = Records(root, "arenaLocks", BoardValidator::MAX_ARENA_LOCKS)) {
        for (size_t i = 0; i < locks->size(); ++i) {
            std::string where = "arenaLocks[" + std::to_string(i) + "]";
            const Json& j = Object((*locks)[i], where);
            BoardArenaLockData lock;
            lock.position = {NumberOr(j, "x", 0, where), NumberOr(j, "y", 0, where)};
            const Json* area = Member(j, "area");
            if (!area) throw Fault(where + ".area is missing");
            lock.area = Outline(*area, where + ".area");
            lock.trigger = PointOr(j, "trigger", lock.trigger, where);
            lock.triggerSize = PointOr(j, "triggerSize", lock.triggerSize, where);
            // Read before lockSprites, because a missing list is filled with one built-in picture
            // per key: 3 gives three entries. That count is clamped since Validate has not run yet
            // and NumberKey could still be as large as 1000000. A list that is present but empty
            // stays empty.
            lock.NumberKey = IntegerOr(j, "NumberKey", lock.NumberKey, where);
            if (const Json* sprites = Member(j, "lockSprites")) {
                Array(*sprites, where + ".lockSprites");
                if (sprites->size() > BoardValidator::MAX_LOCK_KEYS)
                    throw Fault(where + ".lockSprites has more than " + std::to_string(BoardValidator::MAX_LOCK_KEYS) +
                                " pictures");
                for (size_t k = 0; k < sprites->size(); ++k) {
                    if (!(*sprites)[k].is_string())
                        throw Fault(where + ".lockSprites[" + std::to_string(k) + "] must be text");
                    lock.lockSprites.push_back((*sprites)[k].get<std::string>());
                }
            } else {
                // Unauthored: the built-in padlock for every key count.
                for (int k = 1; k <= std::clamp(lock.NumberKey, 0, static_cast<int>(BoardValidator::MAX_LOCK_KEYS));
                     ++k)
                    lock.lockSprites.push_back("icon/lock");
            }
            board.arenaLocks.push_back(lock);
        }
    }
    if (const Json* tutorial = Member(root, "tutorial")) {
        const Json& j = Object(*tutorial, "tutorial");
        BoardTutorialData data;
        data.kind = StringOr(j, "kind", data.kind, "tutorial");
        data.holePutUp = IntegerOr(j, "holePutUp", data.holePutUp, "tutorial");
        // Set just when the key is present, so an unset tutorial means that the board has no
        // guidance.
        board.tutorial = data;
    }
}

// Checks presence and types while it copies; Parse hands the result to Validate afterwards. The
// fields numberIron, square with its outline, holes and irons must be there, while bar, keys and
// the obstacles may be missing. The value of numberIron is copied without comparing it to the
// plate list.
BoardData Read(const Json& root, const std::string& name) {
    Object(root, "board");
    BoardData board;
    board.name = name;
    const Json* number = Member(root, "numberIron");
    if (!number) throw Fault("numberIron is missing");
    board.numberIron = Integer(*number, "numberIron");

    const Json* square = Member(root, "square");
    if (!square) throw Fault("square (the base plate) is missing");
    Object(*square, "square");
    board.square.position = PointOr(*square, "position", {}, "square");
    const Json* squareOutline = Member(*square, "outline");
    if (!squareOutline) throw Fault("square.outline is missing");
    board.square.outline = Outline(*squareOutline, "square.outline");
    board.square.holeMark = StringOr(*square, "holeMark", "hole", "square");

    if (const Json* bar = Member(root, "bar")) {
        Object(*bar, "bar");
        board.bar.position = PointOr(*bar, "position", board.bar.position, "bar");
        board.bar.height = NumberOr(*bar, "height", board.bar.height, "bar");
    }

    const Json* holes = Member(root, "holes");
    if (!holes) throw Fault("holes are missing");
    Array(*holes, "holes");
    // Refused before the loop, so an oversized list costs no per-hole reading.
    if (holes->size() > BoardValidator::MAX_HOLES)
        throw Fault("the board has " + std::to_string(holes->size()) + " holes, more than the " +
                    std::to_string(BoardValidator::MAX_HOLES) + " a board may have");
    for (size_t i = 0; i < holes->size(); ++i) {
        std::string where = "holes[" + std::to_string(i) + "]";
        const Json& h = Object((*holes)[i], where);
        BoardHoleData hole;
        const Json* id = Member(h, "id");
        // The id is required because keys and the tutorial refer to holes by it.
        if (!id) throw Fault(where + ".id is missing");
        hole.id = Integer(*id, where + ".id");
        // A missing coordinate becomes 0 and raises no fault.
        hole.position = {NumberOr(h, "x", 0, where), NumberOr(h, "y", 0, where)};
        hole.hasScrew = BoolOr(h, "hasScrew", false, where);
        hole.hasLock = BoolOr(h, "hasLock", false, where);
        hole.hasAdsHole = BoolOr(h, "hasAdsHole", false, where);
        hole.hasIce = BoolOr(h, "hasIce", false, where);
        board.holes.push_back(hole);
    }

    const Json* irons = Member(root, "irons");
    if (!irons) throw Fault("irons (the plates) are missing");
    Array(*irons, "irons");
    if (irons->size() > BoardValidator::MAX_IRONS)
        throw Fault("the board has " + std::to_string(irons->size()) + " plates, more than the " +
                    std::to_string(BoardValidator::MAX_IRONS) + " a board may have");
    for (size_t i = 0; i < irons->size(); ++i) {
        std::string where = "irons[" + std::to_string(i) + "]";
        const Json& j = Object((*irons)[i], where);
        BoardIronData iron;
        const Json* id = Member(j, "id");
        if (!id) throw Fault(where + ".id is missing");
        iron.id = Integer(*id, where + ".id");
        iron.position = {NumberOr(j, "x", 0, where), NumberOr(j, "y", 0, where)};
        iron.rotation = NumberOr(j, "rotation", 0, where);
        // A scale must give both axes; without the key it stays (1, 1).
        iron.scale = PointOr(j, "scale", iron.scale, where);
        iron.layer = IntegerOr(j, "layer", 0, where);
        iron.physicsLayer = StringOr(j, "physicsLayer", iron.physicsLayer, where);
        const Json* outline = Member(j, "outline");
        if (!outline) throw Fault(where + ".outline is missing");
        iron.outline = Outline(*outline, where + ".outline");
        iron.hasIce = BoolOr(j, "hasIce", false, where);
        if (const Json* color = Member(j, "color")) {
            if (!color->is_string()) throw Fault(where + ".color must be text");
            iron.color = HexColor(color->get<std::string>(), where + ".color");
        }
        board.irons.push_back(iron);
    }

    if (const Json* keys = Member(root, "keys")) {
        Array(*keys, "keys");
        for (size_t i = 0; i < keys->size(); ++i) {
            std::string where = "keys[" + std::to_string(i) + "]";
            const Json& j = Object((*keys)[i], where);
            BoardKeyData key;
            // A key without an id takes its place in the list, so the third one gets 2.
            key.id = IntegerOr(j, "id", static_cast<int>(i), where);
            key.position = {NumberOr(j, "x", 0, where), NumberOr(j, "y", 0, where)};
            const Json* hole = Member(j, "hole");
            if (!hole) throw Fault(where + ".hole is missing");
            key.hole = Integer(*hole, where + ".hole");
            board.keys.push_back(key);
        }
    }
    ReadObstacles(root, board);
    return board;
}

// The floats are stored as doubles, so 0.1f is written as 0.10000000149011612; cast back to float
// on reading, it gives the same value.
Json PointJson(Vector2 p) { return Json::array({p.x, p.y}); }

Json OutlineJson(const std::vector<Vector2>& outline) {
    Json out = Json::array();
    for (Vector2 p : outline) out.push_back(PointJson(p));
    return out;
}

}  // namespace

BoardLoader::Result BoardLoader::Parse(std::string_view text, const std::string& name) {
    Result result;
    // Captures result by reference and returns a copy, so returning refuse(...) both logs the
    // fault and ends Parse with an empty board.
    auto refuse = [&](const std::string& fault) {
        result.error = name + ": " + fault;
        engine::Log::Warning("Board: " + result.error);
        return result;
    };
    if (text.size() > MAX_BOARD_BYTES) return refuse("file is larger than " + std::to_string(MAX_BOARD_BYTES) + " bytes");
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return refuse("file is empty");
    // Declared out here because text is pointed at it below and must stay valid until the parse is
    // done.
    std::string unpacked;
    // A board's root is an object, so its JSON starts with a brace. Anything else is taken as
    // packed, including JSON that starts with a square bracket.
    if (text[first] != '{') {
        size_t last = text.find_last_not_of(" \t\r\n");
        auto decoded = Velk::Common::Utils::StringToolbox::Base64ZipDecodeString(text.substr(first, last - first + 1));
        if (!decoded) return refuse("file is neither JSON nor Base64 of zlib");
        unpacked = std::move(*decoded);
        // Checked again, as a short packed text can unpack to a far longer one.
        if (unpacked.size() > MAX_BOARD_BYTES) return refuse("unpacked board is larger than " + std::to_string(MAX_BOARD_BYTES) + " bytes");
        text = unpacked;
    }
    // Refused before parsing: reading and writing parsed values recurse once per level.
    if (std::string fault = BoardValidator::CheckNesting(text); !fault.empty()) return refuse(fault);
    // With exceptions switched off, bad JSON yields a discarded value, which the next line turns
    // into a refusal.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return refuse("not valid JSON");
    try {
        BoardData board = Read(root, name);
        // The board is moved into the result only after this passes, so callers do not receive a
        // half-checked one.
        if (std::string fault = BoardValidator::Validate(board); !fault.empty()) return refuse(fault);
        result.board = std::move(board);
    } catch (const Fault& f) {
        // Fault is itself a std::exception, so its handler has to come first for the message to go
        // out without the "unreadable" prefix.
        return refuse(f.what());
    } catch (const std::exception& e) {
        return refuse(std::string("unreadable: ") + e.what());
    }
    return result;
}

BoardLoader::Result BoardLoader::LoadBuiltIn(const std::string& fileName) {
    // The name is joined to a folder path, so one with a slash or two dots in a row is refused
    // before the assets are asked.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find("..") != std::string::npos) {
        Result r;
        r.error = fileName + ": not a board file name";
        engine::Log::Warning("Board: " + r.error);
        return r;
    }
    auto text = engine::Assets::ReadText("levels/" + fileName);
    if (!text) {
        Result r;
        r.error = fileName + ": no such built-in board";
        engine::Log::Warning("Board: " + r.error);
        return r;
    }
    return Parse(*text, fileName);
}

// Builds an object with the layout that Read expects. Several flags at their default and empty
// optional lists are left out, while holes and irons are written even when empty because Read
// requires them. The board's name is not stored; it comes from the caller of Parse. Keys keep the
// order in which they are set here, since Json is ordered_json.
std::string BoardLoader::ToJsonText(const BoardData& board) {
    Json root;
    root["numberIron"] = board.numberIron;
    root["square"] = {{"position", PointJson(board.square.position)},
                      {"outline", OutlineJson(board.square.outline)},
                      {"holeMark", board.square.holeMark}};
    root["bar"] = {{"position", PointJson(board.bar.position)}, {"height", board.bar.height}};
    Json holes = Json::array();
    for (const auto& h : board.holes) {
        Json j = {{"id", h.id}, {"x", h.position.x}, {"y", h.position.y}, {"hasScrew", h.hasScrew}};
        if (h.hasLock) j["hasLock"] = true;
        if (h.hasAdsHole) j["hasAdsHole"] = true;
        if (h.hasIce) j["hasIce"] = true;
        holes.push_back(j);
    }
    root["holes"] = holes;
    Json irons = Json::array();
    for (const auto& i : board.irons) {
        Json j = {{"id", i.id},       {"x", i.position.x},         {"y", i.position.y},
                  {"rotation", i.rotation}, {"scale", PointJson(i.scale)}, {"layer", i.layer},
                  {"physicsLayer", i.physicsLayer}, {"color", ColorText(i.color)}};
        if (i.hasIce) j["hasIce"] = true;
        j["outline"] = OutlineJson(i.outline);
        irons.push_back(j);
    }
    root["irons"] = irons;
    Json keys = Json::array();
    for (const auto& k : board.keys) keys.push_back({{"id", k.id}, {"x", k.position.x}, {"y", k.position.y}, {"hole", k.hole}});
    if (!keys.empty()) root["keys"] = keys;
    Json bombs = Json::array();
    for (const auto& b : board.bombs) {
        Json j = {{"x", b.position.x}, {"y", b.position.y}, {"bombType", b.bombType}};
        // Read takes a missing active as true, so just false needs writing.
        if (!b.active) j["active"] = false;
        j["requestCollisonNumber"] = b.requestCollisonNumber;
        j["maxTimeAlive"] = b.maxTimeAlive;
        j["timeDeath"] = b.timeDeath;
        j["explosionForce"] = b.explosionForce;
        j["explosionRadius"] = b.explosionRadius;
        j["firstLocalPosition"] = PointJson(b.firstLocalPositionBoom);
        bombs.push_back(j);
    }
    if (!bombs.empty()) root["bombs"] = bombs;
    Json areas = Json::array();
    for (const auto& a : board.iceAreas) areas.push_back({{"points", OutlineJson(a.points)}});
    if (!areas.empty()) root["iceAreas"] = areas;
    Json locks = Json::array();
    // NumberKey and lockSprites are written as they stand, so pictures filled in by ReadObstacles
    // appear in the text as if authored.
    for (const auto& l : board.arenaLocks)
        locks.push_back({{"x", l.position.x},
                         {"y", l.position.y},
                         {"area", OutlineJson(l.area)},
                         {"trigger", PointJson(l.trigger)},
                         {"triggerSize", PointJson(l.triggerSize)},
                         {"NumberKey", l.NumberKey},
                         {"lockSprites", l.lockSprites}});
    if (!locks.empty()) root["arenaLocks"] = locks;
    if (board.tutorial) root["tutorial"] = {{"kind", board.tutorial->kind}, {"holePutUp", board.tutorial->holePutUp}};
    // The 1 asks for line breaks and an indent of one space per level.
    return root.dump(1);
}
