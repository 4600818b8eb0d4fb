#pragma once

#include <optional>
#include <string>

#include "challenge/ChallengeBoardFile.h"

// One run of the authoring tool on a picture, in the running engine's active scene: places the tool's
// objects (ChallengeSpawn with its templates, ChallengeSpawnUI, the level being authored), presses the
// build button, checks the board and writes its template; the objects are removed afterwards.
class ChallengeBoardTool {
public:
    struct Result {
        std::optional<ChallengeBoardRecord> board;  // set when the board can be played
        std::string error;                          // why not, when it cannot
        int paletteSize = 0;
        int sampleHoles = 0;
    };

    // The board built from the picture, named by `name` (the text term of the result picture).
    static Result Build(const std::string& picturePath, const std::string& name);
    // Build, then write the template to `outPath` (nothing is written for a refused board).
    static Result Write(const std::string& picturePath, const std::string& outPath, const std::string& name);
};
