/*
 * Converts challenge boards between JSON text, plain records and playable objects. Reading goes
 * through Parse, which checks only the file's shape, then Validate for whether the board is worth
 * playing, then MakePrefab; neither of the last two calls the other, so the caller keeps that
 * order. Writing goes from an authored level through FromLevel to ToJson. Hole order is kept in
 * both directions.
 */
#include "challenge/ChallengeBoardFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "challenge/ChallengeHole.h"
#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengePieces.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

using Json = nlohmann::ordered_json;

// Clamps before scaling, so out-of-range channels still fit two hex digits: 0.5 gives 127.5,
// rounded to 128, and 1.7 gives 255.
int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Three decimals: exact for the grid, and the files stay stable.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

}  // namespace

// The buffer holds '#', eight digits and the closing zero, exactly 10 characters. Red 1, green
// 0.5, blue 0 and alpha 1 give "#FF8000FF".
std::string ChallengeBoardFile::ColorToHex(engine::Color color) {
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
    return text;
}

// Takes 7 or 9 characters including '#', in either letter case; a wrong length or a non-hex
// character gives no colour.
std::optional<engine::Color> ChallengeBoardFile::HexToColor(const std::string& hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 1; i < hex.size(); ++i) {
        char c = hex[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Six digits carry no alpha, so they move up one byte and alpha becomes opaque: "#FF8000" is
    // read as 0xFF8000, then becomes 0xFF8000FF.
    if (hex.size() == 7) value = (value << 8) | 0xFFu;
    return engine::Color::FromRGBA(value);
}

// Stops at the first problem and returns its message, prefixed with source, with board left empty.
// Unknown members are ignored.
ChallengeBoardFile::Parsed ChallengeBoardFile::Parse(const std::string& text, const std::string& source) {
    Parsed result;
    // The false turns off exceptions, so malformed text comes back as a discarded value and is
    // reported like other errors.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        result.error = source + ": not a JSON object";
        return result;
    }
    ChallengeBoardRecord board;
    // The name is optional: a missing or non-string one stays empty, and MakePrefab then falls
    // back to "ChallengeLevel".
    if (json.contains("challengeName") && json["challengeName"].is_string())
        board.challengeName = json["challengeName"].get<std::string>();
    if (!json.contains("widthCount") || !json["widthCount"].is_number()) {
        result.error = source + ": no number \"widthCount\"";
        return result;
    }
    board.widthCount = json["widthCount"].get<float>();
    if (!json.contains("holes") || !json["holes"].is_array()) {
        result.error = source + ": no list \"holes\"";
        return result;
    }
    for (size_t i = 0; i < json["holes"].size(); ++i) {
        const Json& entry = json["holes"][i];
        const std::string where = source + ": hole " + std::to_string(i);
        // Each member is checked for presence before its type, because indexing a const JSON
        // object with a missing key is undefined. The colour index must be written as an integer,
        // so 2.0 is refused. Holes are numbered from 0 in the messages.
        if (!entry.is_object() || !entry.contains("x") || !entry["x"].is_number() || !entry.contains("y") ||
            !entry["y"].is_number() || !entry.contains("holeTypeId") || !entry["holeTypeId"].is_number_integer() ||
            !entry.contains("color") || !entry["color"].is_string()) {
            result.error = where + " needs \"x\", \"y\", \"holeTypeId\" and \"color\"";
            return result;
        }
        auto color = HexToColor(entry["color"].get<std::string>());
        if (!color) {
            result.error = where + ": colour is not #RRGGBB or #RRGGBBAA";
            return result;
        }
        board.holes.push_back({{entry["x"].get<float>(), entry["y"].get<float>()}, entry["holeTypeId"].get<int>(), *color});
    }
    result.board = std::move(board);
    return result;
}

// Returns the first reason found. The set counts distinct indices, so holes with 0, 0 and 1 pass
// while 1, 1 and 1 fail; the colours themselves are not compared.
std::string ChallengeBoardFile::Validate(const ChallengeBoardRecord& board) {
    if (board.holes.size() < 2) return "it has " + std::to_string(board.holes.size()) + " hole(s), a board needs 2 or more";
    std::set<int> ids;
    for (const ChallengeHoleRecord& hole : board.holes) {
        if (hole.holeTypeId < 0) return "a hole has the negative colour index " + std::to_string(hole.holeTypeId);
        ids.insert(hole.holeTypeId);
    }
    if (ids.size() < 2) return "every hole has the same colour, so there is nothing to sort";
    return "";
}

// The frame is built by hand and each hole dumped compactly. The ordered JSON type keeps x, y,
// holeTypeId, color in that order, where the default type would sort the keys. The name goes
// through the library so quotes and backslashes are escaped. Coordinates are rounded to three
// decimals, so 1.23456 is written as 1.235.
std::string ChallengeBoardFile::ToJson(const ChallengeBoardRecord& board) {
    // One hole per line keeps the templates short and their diffs readable.
    std::string text = "{\n  \"challengeName\": " + Json(board.challengeName).dump() +
                       ",\n  \"widthCount\": " + Json(Rounded(board.widthCount)).dump() + ",\n  \"holes\": [";
    for (size_t i = 0; i < board.holes.size(); ++i) {
        const ChallengeHoleRecord& hole = board.holes[i];
        Json entry = {{"x", Rounded(hole.position.x)},
                      {"y", Rounded(hole.position.y)},
                      {"holeTypeId", hole.holeTypeId},
                      {"color", ColorToHex(hole.color)}};
        text += (i == 0 ? "\n    " : ",\n    ") + entry.dump();
    }
    // An empty list closes on the same line as "[]"; otherwise the bracket gets its own line.
    text += board.holes.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

ChallengeBoardRecord ChallengeBoardFile::FromLevel(const ChallengeLevel& level) {
    ChallengeBoardRecord board;
    board.challengeName = level.challengeName;
    board.widthCount = level.widthCount;
    // Subtracting the root's world position makes the result independent of where the level
    // stands. Only the offset is removed, not the root's rotation or scale, and z is dropped.
    const engine::Vector3 root = level.transform()->position();
    for (const auto& hole : level.allChallengeHoles) {
        if (!hole) continue;
        engine::Vector3 p = hole->transform()->position() - root;
        board.holes.push_back({{p.x, p.y}, hole->holeTypeId, hole->currentColor});
    }
    return board;
}

engine::Prefab ChallengeBoardFile::MakePrefab(const ChallengeBoardRecord& board) {
    std::string name = board.challengeName.empty() ? "ChallengeLevel" : board.challengeName;
    // The builder captures the board by value, so the prefab stays usable after the caller's
    // record is gone.
    return {name, [board](engine::GameObject& go) {
                auto* level = go.AddComponent<ChallengeLevel>();
                level->challengeName = board.challengeName;
                level->widthCount = board.widthCount;
                if (!board.holes.empty()) {
                    // The plate's rectangle spans the hole centres: holes from x -2 to x 3 give a
                    // left edge of -2 and a width of 5. Without holes there is no first element to
                    // start from, so no plate is built.
                    float minX = board.holes[0].position.x, maxX = minX, minY = board.holes[0].position.y, maxY = minY;
                    for (const ChallengeHoleRecord& hole : board.holes) {
                        minX = std::min(minX, hole.position.x);
                        maxX = std::max(maxX, hole.position.x);
                        minY = std::min(minY, hole.position.y);
                        maxY = std::max(maxY, hole.position.y);
                    }
                    ChallengePieces::BuildPlate(go, engine::Rect(minX, minY, maxX - minX, maxY - minY));
                }
                for (size_t i = 0; i < board.holes.size(); ++i) {
                    const ChallengeHoleRecord& record = board.holes[i];
                    engine::GameObject* holeObject =
                        engine::GameObject::Create("Hole_" + std::to_string(record.holeTypeId), go.transform());
                    holeObject->transform()->SetLocalPosition({record.position.x, record.position.y, 0});
                    ChallengePieces::BuildHole(*holeObject, record.holeTypeId, record.color);
                    // The component lookup has to follow BuildHole, since nothing else here puts a
                    // ChallengeHole on the new object.
                    level->allChallengeHoles.emplace_back(holeObject->GetComponent<ChallengeHole>());
                }
            }};
}
