/*
 * Reads the level lists of the two steps and loads their boards on demand. Stage and GetBoard keep
 * what they read in one shared State, so later calls reuse it until Reset empties it.
 */
#include "board/LevelData.h"

#include <map>

#include "board/BoardLoader.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(LevelData, id, level)
JSON_RECORD_DEFINE(LevelDataScriptable, allLevels)

namespace {

struct Loaded {
    std::optional<LevelDataScriptable> stage1, stage2;
    std::map<std::string, LevelAsset> boards;
    std::map<std::string, bool> refused;
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

}  // namespace

LevelDataScriptable LevelDataScriptable::Load(const std::string& relativePath) {
    LevelDataScriptable list;
    auto text = engine::Assets::ReadText(relativePath);
    if (!text) {
        engine::Log::Warning("Level list: " + relativePath + " is missing");
        return list;
    }
    if (!engine::FromJsonText(*text, list)) {
        engine::Log::Warning("Level list: " + relativePath + " is unreadable");
        // Returns a fresh list, since a failed parse may have filled part of the other.
        return {};
    }
    return list;
}

// A list that failed to load is kept as an empty one and not read again before Reset.
const LevelDataScriptable& LevelDataScriptable::Stage(LevelStepType step) {
    auto& slot = step == LevelStepType::Step2 ? State().stage2 : State().stage1;
    if (!slot) slot = Load(step == LevelStepType::Step2 ? STEP2_FILE : STEP1_FILE);
    return *slot;
}

// Boards are cached by file name, so entries naming the same file share one asset. A refused file
// is remembered and not tried again.
LevelAsset LevelDataScriptable::GetBoard(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    const std::string& file = allLevels[static_cast<size_t>(index)].level;
    auto& state = State();
    if (auto it = state.boards.find(file); it != state.boards.end()) return it->second;
    if (state.refused.count(file)) return nullptr;
    auto result = BoardLoader::LoadBuiltIn(file);
    if (!result.board) {
        state.refused[file] = true;
        return nullptr;
    }
    LevelAsset asset = LevelPrefab::Make(std::move(*result.board));
    state.boards[file] = asset;
    return asset;
}

// References obtained from Stage must not be used after this.
void LevelDataScriptable::Reset() { State() = Loaded(); }
