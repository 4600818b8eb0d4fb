/*
 * Loads the list of challenge boards and answers which of them can be played. Load reads the list
 * file and passes each name through LoadBoard, then ParseBoard, which parses, validates and builds
 * the template. A failure at any of these steps yields a template without a build function, and At
 * and PlayableIndex rely on that as the mark of an unplayable board.
 */
#include "challenge/ChallengeLevelScript.h"

#include <nlohmann/json.hpp>

#include "challenge/ChallengeBoardFile.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace {

// At returns a reference, so the empty template needs a lifetime of its own; the function's static
// provides it.
const engine::Prefab& EmptyPrefab() {
    static const engine::Prefab empty;
    return empty;
}

}  // namespace

engine::Prefab ChallengeLevelScript::LoadBoard(const std::string& fileName) {
    // Board names come from our own list, but a name that climbs out of the folder is still refused.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName.find("..") != std::string::npos) {
        engine::Log::Error("ChallengeLevelScript: refused board name \"" + fileName + "\"");
        return {};
    }
    auto text = engine::Assets::ReadText("challenge/" + fileName);
    if (!text) {
        engine::Log::Error("ChallengeLevelScript: no board challenge/" + fileName);
        return {};
    }
    // The file name goes along as the source, so that a refusal in the log names the board.
    return ParseBoard(*text, fileName);
}

engine::Prefab ChallengeLevelScript::ParseBoard(const std::string& text, const std::string& source) {
    ChallengeBoardFile::Parsed parsed = ChallengeBoardFile::Parse(text, source);
    if (!parsed.board) {
        engine::Log::Error("ChallengeLevelScript: " + parsed.error);
        return {};
    }
    // Parsing proves that the text can be read, validation that the board can be used. The prefab
    // is made after both have passed.
    if (std::string why = ChallengeBoardFile::Validate(*parsed.board); !why.empty()) {
        engine::Log::Error("ChallengeLevelScript: " + source + " refused: " + why);
        return {};
    }
    return ChallengeBoardFile::MakePrefab(*parsed.board);
}

ChallengeLevelScript ChallengeLevelScript::Load() {
    ChallengeLevelScript script;
    auto text = engine::Assets::ReadText(FILE);
    if (!text) {
        engine::Log::Error(std::string("ChallengeLevelScript: no ") + FILE);
        return script;
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
    // catches before the list is touched.
    nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (list.is_discarded() || !list.is_object() || !list.contains("allChallengeLevels") ||
        !list["allChallengeLevels"].is_array()) {
        engine::Log::Error(std::string("ChallengeLevelScript: ") + FILE + " holds no list \"allChallengeLevels\"");
        return script;
    }
    for (const auto& entry : list["allChallengeLevels"]) {
        if (!entry.is_string()) {
            engine::Log::Error("ChallengeLevelScript: a board entry that is not a file name is skipped");
            // The empty entry holds the place: a list of "a", 7, "b" gives three templates, with
            // "b" still at index 2.
            script.allChallengeLevels.emplace_back();
            continue;
        }
        script.allChallengeLevels.push_back(LoadBoard(entry.get<std::string>()));
    }
    // A short list is still usable, since PlayableIndex replaces an index past its end.
    if (script.allChallengeLevels.size() < static_cast<size_t>(BOARD_COUNT))
        engine::Log::Warning("ChallengeLevelScript: " + std::to_string(script.allChallengeLevels.size()) + " boards for " +
                             std::to_string(BOARD_COUNT) + " calendar cells");
    return script;
}

// The reference points into allChallengeLevels, so it must not be kept across a change to that
// list.
const engine::Prefab& ChallengeLevelScript::At(int index) const {
    if (index < 0 || index >= static_cast<int>(allChallengeLevels.size())) return EmptyPrefab();
    return allChallengeLevels[static_cast<size_t>(index)];
}

// Example: with board 0 empty and board 1 playable, asking for 0 or for 99 returns 1, and asking
// for 1 returns 1 without a log line. Callers must check for -1 before using the result.
int ChallengeLevelScript::PlayableIndex(int index) const {
    if (At(index).build) return index;
    for (size_t i = 0; i < allChallengeLevels.size(); ++i) {
        if (!allChallengeLevels[i].build) continue;
        engine::Log::Warning("ChallengeLevelScript: no playable board " + std::to_string(index) + ", board " +
                             std::to_string(i) + " instead");
        return static_cast<int>(i);
    }
    engine::Log::Error("ChallengeLevelScript: no playable board at all");
    return -1;
}
