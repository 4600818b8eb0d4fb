#pragma once

#include <string>
#include <vector>

#include "foundation/PlayerRecord.h"
#include "foundation/RewardTypes.h"
#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class PlayerRace;

// "Screw Race": the player and four generated opponents climb a track; the first to win
// raceLevelToWin levels since the join wins, and the race ends at local midnight. Shows the progress
// made since it was last shown as a climb, decides the winner, pays the place reward and ends the race.
class PopupRace : public HomeLeastPopup {
public:
    static inline engine::Ref<PopupRace> instance;

    engine::Ref<engine::RectTransform> startPoint, endPoint;
    engine::Ref<PlayerRace> player;
    std::vector<engine::Ref<PlayerRace>> OtherPlayers;
    engine::Ref<engine::Button> btContinue, btClaim, btnFinish, btBigClose;
    std::vector<engine::Ref<engine::Button>> btCloses;
    engine::Ref<engine::Image> screwSkinAnimWin, screwSkinAnimWin1, screwSkinAnimWin2;
    engine::Ref<engine::GameObject> winAnimsContainer;
    std::vector<engine::Ref<engine::Text>> txtLevelCheckPoints;
    engine::Ref<engine::Text> txtCdTime;
    engine::Ref<LocalizeStringFormatter> txtBannerText;

    int remainTime = 0;
    bool isFinish = false;
    std::vector<PlayerRecord> listPLayerWin;
    int finishPos = 0;  // the player's place: 0 first, 1 second, 2 third, 3 other
    std::vector<RewardUnit> raceReward;
    std::vector<RewardUnit> firstPlaceReward{{RewardType::TICKET, 10}, {RewardType::SILVER_TICKET, 2}};
    std::vector<RewardUnit> secondPlaceReward{{RewardType::TICKET, 6}};
    std::vector<RewardUnit> thirdPlaceReward{{RewardType::TICKET, 3}};
    std::vector<RewardUnit> otherPlaceReward{{RewardType::TICKET, 1}};

    void Awake() override;
    void Start() override;
    void Init(int levelToWin);
    void UpdateFly();
    void ProcessWinRace(const std::string& winnerId, bool isPlayer);
    void FinishRace(bool isPlayerWin);
    void ClickCOntinue();
    void FinishRaceClaim();
    void CloseBtn();
    // Called by the home screen after its finish: the rewards fly home and the popup hides.
    void Close() override;
    void HideButtonContinue();
    void ShowButtonContinue();
    void LockButtonClose();
    void UnlockButtonClose();
    void FakeData() {}

    // The levels to win, at least 1 (it divides the track).
    static int LevelToWin();
    static PopupRace* Create(engine::Transform* parent);

private:
    bool settled_ = false;
    bool playerFirst_ = false;  // time is up and the player had reached the goal before it: the player climbs first
    void ApplyTimeUpPush(int levelToWin);
};
