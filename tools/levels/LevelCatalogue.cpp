/*
 * Turns boards, solutions and level settings into JSON files and reads boards and solutions back.
 * BoardName decides which file stands for a level's step, so the step lists and the authoring
 * catalogue name the same boards. The writers send their text through WriteText, which swaps a
 * finished file into place, and a failure travels up as false with its reason in error.
 * WriteAuthoringCatalogue loads board files from the levels directory, so those must exist before
 * it runs.
 */
#include "tools/levels/LevelCatalogue.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/BoardData.h"
#include "board/BoardLoader.h"
#include "board/LevelPrefab.h"
#include "board/LevelStepRecords.h"
#include "tools/levels/LevelGoal.h"

namespace levels {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

std::string LevelCatalogue::BoardName(int level, int step) {
    // The obstacle table holds step 1 only: level 6, step 1 gives step1_06_keys.json, while level
    // 6, step 2 falls through to the name the goal builds.
    if (step == 1)
        for (const auto& [at, name] : OBSTACLE_BOARDS)
            if (at == level) return name;
    LevelGoal goal;
    goal.level = level;
    goal.step = step;
    return goal.FileName();
}

bool LevelCatalogue::IsObstacleBoard(int level, int step) {
    LevelGoal goal;
    goal.level = level;
    goal.step = step;
    // A board counts as an obstacle board when its listed name differs from the one its goal would
    // give, so for step 2 the two names match and the answer is false.
    return BoardName(level, step) != goal.FileName();
}

bool LevelCatalogue::ReadText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    // When the file cannot be opened, out keeps its former content.
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool LevelCatalogue::WriteText(const std::string& path, const std::string& text, std::string& error) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // The text goes to a neighbouring temporary file first, so a reader of path never meets a
    // half-written file. The block closes the stream before the rename.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = "cannot write " + path;
            return false;
        }
    }
    // The rename sets the error code afresh, so the test below sees its result and not that of the
    // directory creation. A directory that could not be made shows up earlier, as a failed write
    // of the temporary file.
    std::filesystem::rename(temp, path, ignored);
    if (ignored) {
        error = "cannot write " + path + ": " + ignored.message();
        return false;
    }
    return true;
}

std::string LevelCatalogue::SolutionText(const BoardData& board, const std::vector<Move>& solution) {
    Json taps = Json::array();
    for (const Move& m : solution) {
        // Moves hold indices into board.holes, but the file stores hole ids. A move {0, 3} on
        // holes with ids 1 and 4 becomes the taps 1, 4.
        taps.push_back({{"hole", board.holes[static_cast<size_t>(m.from)].id}});
        taps.push_back({{"hole", board.holes[static_cast<size_t>(m.to)].id}});
    }
    return Json{{"taps", taps}}.dump() + "\n";
}

std::vector<Move> LevelCatalogue::ReadSolution(const BoardData& board, const std::string& text) {
    // With exceptions switched off, broken text yields a discarded value, which fails the object
    // test below and returns no moves.
    Json root = Json::parse(text, nullptr, false);
    std::vector<Move> moves;
    if (!root.is_object() || !root.contains("taps") || !root["taps"].is_array()) return moves;
    std::vector<int> holes;
    for (const auto& tap : root["taps"]) {
        if (!tap.is_object() || !tap.contains("hole") || !tap["hole"].is_number_integer()) return {};
        int id = tap["hole"].get<int>(), index = -1;
        for (size_t i = 0; i < board.holes.size(); ++i)
            if (board.holes[i].id == id) index = static_cast<int>(i);
        // One unknown hole rejects the whole solution, because dropping a single tap would shift
        // the pairing of those after it.
        if (index < 0) return {};
        holes.push_back(index);
    }
    // Taps pair up as lift and target, so an odd count cannot be a solution. The indices 0, 3, 3,
    // 5 become the moves {0, 3} and {3, 5}.
    if (holes.size() % 2) return {};
    for (size_t i = 0; i + 1 < holes.size(); i += 2) moves.push_back({holes[i], holes[i + 1]});
    return moves;
}

bool LevelCatalogue::WriteBoard(const BoardData& board, const std::vector<Move>& solution, std::string& error) const {
    std::string text = BoardLoader::ToJsonText(board);
    // The solution is written only once the board is in place, under the same file name in the
    // solutions folder.
    if (!WriteText(levelsDir_ + "/" + board.name, text + "\n", error)) return false;
    return WriteText(levelsDir_ + "/solutions/" + board.name, SolutionText(board, solution), error);
}

bool LevelCatalogue::WriteLists(int levels, std::string& error) const {
    for (int step = 1; step <= 2; ++step) {
        Json list = Json::array(), config = Json::array();
        for (int level = 1; level <= levels; ++level) {
            list.push_back({{"id", level}, {"level", BoardName(level, step)}});
            // List ids count from 1 and the configuration counts from 0: level 7 has id 7 but
            // levelRuntime 6.
            config.push_back({{"levelRuntime", level - 1}, {"originConfigId", level - 1}, {"forceRemote", false}, {"levelRemoteName", ""}});
        }
        std::string n = std::to_string(step);
        if (!WriteText(levelsDir_ + "/step" + n + ".json", Json{{"allLevels", list}}.dump(1) + "\n", error)) return false;
        if (!WriteText(levelsDir_ + "/config_step" + n + ".json", Json{{"configRemoteLevels", config}}.dump(2) + "\n", error))
            return false;
    }
    return true;
}

bool LevelCatalogue::WriteTimes(int levels, const std::string& remoteConfigPath, const std::string& levelConfigPath,
                                std::string& error) {
    std::string text;
    if (!ReadText(remoteConfigPath, text)) {
        error = "cannot read " + remoteConfigPath;
        return false;
    }
    // The existing configuration is loaded and two of its keys are replaced, so its other settings
    // survive, in their order, since the JSON type is ordered. Text that does not parse to an
    // object stops here, before anything is written.
    Json remote = Json::parse(text, nullptr, false);
    if (!remote.is_object()) {
        error = remoteConfigPath + " is not a JSON object";
        return false;
    }
    Json playTime = Json::array(), records = Json::array();
    for (int level = 1; level <= levels; ++level) {
        int step1 = LevelCurve::TimeLimit(level, 1), step2 = LevelCurve::TimeLimit(level, 2);
        playTime.push_back({{"level", level}, {"timePlay", step2}});
        records.push_back({{"level", level}, {"step1", 0}, {"step2", 0}, {"step1Time", step1}, {"step2Time", step2}});
    }
    remote["Playtime_Stage2"] = Json{{"playTime", playTime}};
    remote["level_config_data_editor"] = Json{{"levelConfig", records}};
    // The remote file is written first, so a failure on the second path leaves it already updated.
    if (!WriteText(remoteConfigPath, remote.dump(2) + "\n", error)) return false;
    return WriteText(levelConfigPath, Json{{"levelConfig", records}}.dump(2) + "\n", error);
}

bool LevelCatalogue::WriteAuthoringCatalogue(const std::map<std::string, BoardMeasure>& measures, int levels,
                                             std::string& error) const {
    Json list = Json::array();
    for (int level = 1; level <= levels; ++level) {
        LevelModelData model;
        model.id = level;
        Json entry;
        Json steps[2];
        for (int step = 1; step <= 2; ++step) {
            std::string name = BoardName(level, step);
            std::string text;
            if (!ReadText(levelsDir_ + "/" + name, text)) {
                error = "cannot read " + name;
                return false;
            }
            // One board that cannot be read or parsed ends the run; the catalogue is written after
            // the last level, so the old one stays untouched.
            auto parsed = BoardLoader::Parse(text, name);
            if (!parsed.board) {
                error = parsed.error;
                return false;
            }
            LevelStepModelData data;
            // Steps are stored from 0, so step 1 becomes 0 and step 2 becomes 1.
            data.step = step - 1;
            data.CheckLevelType(*LevelPrefab::Make(*parsed.board));
            auto found = measures.find(name);
            // A board without a measurement, as the obstacle boards are, gets Notset instead of
            // failing.
            data.levelRate = found == measures.end() ? LevelRate::Notset : found->second.Rate();
            Json types = Json::array();
            for (LevelType type : data.listLevelType) types.push_back(static_cast<int>(type));
            steps[step - 1] = {{"step", data.step}, {"levelPrefab", name}, {"hint", ""},
                               {"levelRate", static_cast<int>(data.levelRate)}, {"listLevelType", types},
                               {"levelType", data.GetLevelType()}, {"rate", BoardMeasure::RateName(data.levelRate)}};
            // The level as a whole takes the rate of its second step.
            if (step == 2) model.levelRate = data.levelRate;
        }
        list.push_back({{"id", model.id}, {"levelRate", static_cast<int>(model.levelRate)},
                        {"rate", BoardMeasure::RateName(model.levelRate)}, {"step1Data", steps[0]}, {"step2Data", steps[1]}});
    }
    return WriteText(levelsDir_ + "/catalogue.json", Json{{"listLevelModelData", list}}.dump(1) + "\n", error);
}

}  // namespace levels
