#pragma once

#include <string>
#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine
class BracketCountBar;

// One bar of the bracket event's ranking.
struct BracketPlayerRecord {
    std::string playerId;
    int lastBracketCount = 0;
    int currentBracketCount = 0;
    int skinId = 0;
    std::string playerCountryCode;
    bool isPlayer = false;
};

// The bracket count event's popup: the player's count among 19 generated opponents, highest count
// first. Each enabling builds the bracket afresh.
class PopupBracketCount : public HomeLeastPopup {
public:
    static constexpr int OPPONENTS = 19;

    int lastRanking = 0, currentRanking = 0;
    BracketPlayerRecord playerRecord;
    std::vector<BracketPlayerRecord> otherPlayersRecords;
    engine::Ref<BracketCountBar> playerRecordBar;
    engine::Ref<engine::Transform> barHolder;
    float barYInit = 0, barYSpace = 0;

    void OnEnable() override;
    void RandomOtherPlayer();
    void RandomOtherPlayers();
    void SetupLastRecord();
    static PopupBracketCount* Create(engine::Transform* parent);

private:
    std::vector<engine::Ref<BracketCountBar>> opponentBars_;
};
