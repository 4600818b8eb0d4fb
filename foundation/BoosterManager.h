#pragma once

// The start boosters bought on the start-booster panel for the next level; one holder for the run.
class BoosterManager {
public:
    static BoosterManager& GetInstance();

    float bonusTime = 0;         // extra seconds the level's countdown adds
    bool hammerBooster = false;  // the starting bomb was bought

    void ResetBooster();
};
