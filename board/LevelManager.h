#pragma once

#include <functional>
#include <memory>

#include "foundation/SingletonComponent.h"

namespace engine {
class GameObject;
class Routine;
}  // namespace engine

class Level;
struct LevelPrefab;
using LevelAsset = std::shared_ptr<const LevelPrefab>;
enum class ExceptionLoadLevelType;

// Runs one step of a level in the game scene: loads its board, counts taps and plates left, and
// decides what a win means (step 1: on to step 2; step 2: the level is completed).
class LevelManager : public SingletonComponent<LevelManager> {
public:
    static constexpr float NEXT_STEP_DELAY = 2.0f;

    engine::Ref<Level> currentLevel;
    int timeHit = 0;
    int objectLeft = 0;
    int levelCount = 0;
    bool isHoleAds = false;
    // Called with the board once it is set up (tools and tests wait on it).
    std::function<void(Level*)> onLevelLoaded;
    // Victory ran in this step.
    bool isVictory = false;
    // A board played in place of the catalogue's at the next load (the replay tool).
    static inline LevelAsset boardOverride;

    void OnEnable() override;
    void Update() override;

    void LoadLevel();
    void CheckHoleConfig();
    void Victory();
    void CheckBackendCPEnd();
    void Defeat();
    void DefeatByBomb(engine::GameObject* bomb);
    int IndexLevel() const { return indexLevel; }

    // Sets up a board as the loader's completion does (the replay tool loads one board file this way).
    void SetupBoard(std::shared_ptr<const LevelPrefab> board);

private:
    void OnBoardLoaded(std::shared_ptr<const LevelPrefab> board, ExceptionLoadLevelType result);
    // The next step without a game screen: what the win popups would lead to.
    engine::Routine GoOnWithoutScreen();
    int indexLevel = 0;
};
