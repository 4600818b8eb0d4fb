#pragma once

#include <string>
#include <vector>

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
class PlayerTournament;

// "Balloon Race": one stage of the tournament ladder. The player and four generated opponents rise as
// balloons; the first to climb the stage's levels before its time runs out wins the stage's reward and
// the next stage; a loss pays nothing and sends the player back to the first stage.
class PopupTournament : public HomeLeastPopup {
public:
    static inline engine::Ref<PopupTournament> instance;

    engine::Ref<engine::RectTransform> startPoint, endPoint;
    float heighRoad = 0;
    float heighFlyPerLevel = 0;
    int levelTowin = 1;
    engine::Ref<PlayerTournament> Player;
    std::vector<engine::Ref<PlayerTournament>> OtherPlayers;
    engine::Ref<engine::Text> txtLevelToWin;
    engine::Ref<engine::Image> imgFinish, imgWinTour;
    engine::Ref<engine::Image> screwSkinAnimWin;
    engine::Ref<engine::Text> txtTimeCD;
    engine::Ref<engine::Button> btContinue, btClaim, btnFinish, btBigClose;
    std::vector<engine::Ref<engine::Button>> btCloses;
    engine::Ref<LocalizeStringFormatter> txtBannerMid;
    int index = 0;
    int remainTime = 0;
    bool isFinish = false;
    bool isContinue = false;
    std::vector<RewardUnit> tourReward;
    std::vector<RewardUnit> firstStage{{RewardType::TICKET, 5}};
    std::vector<RewardUnit> secondStage{{RewardType::TICKET, 10}, {RewardType::SILVER_TICKET, 1}};
    std::vector<RewardUnit> thirdStage{
        {RewardType::TICKET, 20}, {RewardType::SILVER_TICKET, 3}, {RewardType::GOLDEN_SCREW, 1}};
    engine::Ref<engine::GameObject> firstStageReward, secondStageReward, thirsStageReward;

    void Awake() override;
    void Start() override;
    void Init(int levelToWin);
    void UpdateFly();
    void ProcessWinTour(const std::string& winnerId, bool isPlayer);
    void FinishTour(bool isPlayerWin);
    void ClaimRewardTournament();
    void ClickCOntinue();
    void FinishTourClaim(bool continueFlag);
    void CloseBtn();
    void Close() override;
    void HideButtonContinue();
    void ShowButtonContinue();
    void LockButtonClose();
    void UnlockButtonClose();
    void FakeData() {}

    static PopupTournament* Create(engine::Transform* parent);

private:
    bool settled_ = false;
    bool playerReachedInTime_ = false;
    void ApplyTimeUpPush();
};
