#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/levels/BoardMeasure.h"
#include "tools/levels/BoardModel.h"

struct BoardData;

namespace levels {

// Writes what the game reads about its levels: board files with their recorded solutions, the built-in
// step lists, the per-step index configurations, the step time limits of the level configuration, and
// the authoring catalogue with each level's difficulty rate.
class LevelCatalogue {
public:
    explicit LevelCatalogue(std::string levelsDir) : levelsDir_(std::move(levelsDir)) {}

    // The board file and its solution as taps (the lifted screw's hole, then the target hole).
    bool WriteBoard(const BoardData& board, const std::vector<Move>& solution, std::string& error) const;
    static std::string SolutionText(const BoardData& board, const std::vector<Move>& solution);
    // Reads a solution file back into moves (hole indices of the board); empty when it does not fit.
    static std::vector<Move> ReadSolution(const BoardData& board, const std::string& text);

    // step1.json / step2.json (board files in level order) and config_step1.json / config_step2.json.
    bool WriteLists(int levels, std::string& error) const;
    // Step-2 times into "Playtime_Stage2" and both times into "level_config_data_editor" of the remote
    // configuration, and the same records into the shipped level configuration default.
    static bool WriteTimes(int levels, const std::string& remoteConfigPath, const std::string& levelConfigPath,
                           std::string& error);
    // catalogue.json: per level the two steps' boards, their rates and obstacle classes.
    bool WriteAuthoringCatalogue(const std::map<std::string, BoardMeasure>& measures, int levels, std::string& error) const;

    static std::string BoardName(int level, int step);
    static bool ReadText(const std::string& path, std::string& out);
    static bool WriteText(const std::string& path, const std::string& text, std::string& error);

private:
    std::string levelsDir_;
};

}  // namespace levels
