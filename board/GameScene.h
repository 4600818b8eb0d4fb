#pragma once

#include <optional>

// The game scene (scene 2) built in code: the camera with its fit to the screen, the foundation managers
// when the scene is opened directly, pools of board pieces, GamePlay with LevelManager and the tap effect.
class GameScene {
public:
    static constexpr int BUILD_INDEX = 2;
    static constexpr int SCREW_POOL = 48;

    static void Build();
    // `plankora --level N`: N counted from 1 becomes the saved level, and the game scene opens there.
    static void StartAtLevel(int levelNumber);
    // Applies a level asked for by StartAtLevel once the save record is loaded (GamePlay's start).
    static void ApplyPendingLevel();

private:
    static void EnsureFoundation();
    static void BuildPools();
    static inline std::optional<int> pendingLevel;
};
