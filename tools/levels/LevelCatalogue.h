#pragma once

#include <map>
#include <string>
#include <utility>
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

    // Hand-made obstacle boards the step-1 lists carry in place of a designed board (the designer's model
    // refuses obstacles, so these are neither designed nor measured here).
    static constexpr std::pair<int, const char*> OBSTACLE_BOARDS[] = {
        {6, "step1_06_keys.json"},       {8, "step1_08_extra_hole.json"},  {12, "step1_12_bomb_timer.json"},
        {14, "step1_14_ice_area.json"},  {15, "step1_15_bomb_move.json"},  {18, "step1_18_arena_lock.json"},
        {22, "step1_22_ice_plate.json"}};

    // The board file of a level's step as the lists name it.
    static std::string BoardName(int level, int step);
    static bool IsObstacleBoard(int level, int step);
    static bool ReadText(const std::string& path, std::string& out);
    static bool WriteText(const std::string& path, const std::string& text, std::string& error);

private:
    std::string levelsDir_;
};

}  // namespace levels
