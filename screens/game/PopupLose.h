#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
class LocalizeStringFormatter;

// The popup of a lost step (time out, or a bomb): revives for golden screws at rising prices, for a
// rewarded ad or free in skip-ads time; for a bomb, a bomb revive; the hint; rechallenge and home.
class PopupLose : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::GameObject> rechalllengeGO;
    engine::Ref<engine::GameObject> hintGO;
    engine::Ref<engine::GameObject> noHintGO;
    engine::Ref<engine::GameObject> timeBomb;
    engine::Ref<engine::GameObject> moveBomb;
    engine::Ref<LocalizeStringFormatter> lblTitle;
    engine::Ref<LocalizeStringFormatter> lblTitleShadow;
    engine::Ref<LocalizeStringFormatter> lblTime;
    int boomType = 0;  // BoomType: 0 timer, 1 move
    engine::Ref<engine::GameObject> boomLose;
    bool isLoseBomb = false;
    int loseCount = 1;
    int goldNeed = 60;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Text> goldQuantity;
    engine::Ref<engine::GameObject> goldGO;
    engine::Ref<engine::GameObject> goldBtn;
    engine::Ref<engine::GameObject> adsBtn;
    engine::Ref<engine::GameObject> skipAdsBtn;
    engine::Ref<engine::GameObject> reviveBombBtn;

    // The openers call this right before they show the popup for a new loss; a show without it is the
    // popup coming back from the booster popup or the shop, which keeps the loss as it was.
    void BeginLoss();

    void OnEnable() override;
    void CheckBattlePass();
    void ShowLoseBomb(engine::GameObject* bomb);
    void ReviveTime();
    void WatchReviveTime();
    void SkipAdsReviveTime();
    void OpenShopGolden();
    void Hint();
    void ReviveBomb();
    void Rechallenge();
    void BackHome();
    void Close();
    void ClosePause();

    // The time-out popup, or the bomb popup (no golden-screw offers, a bomb revive instead).
    static PopupLose* Create(engine::Transform* parent, bool bombVariant);

private:
    void SetupOffers();
    void ScheduleBattlePass(float delay);
    void ReportFail(const char* loseType);
    bool freshLoss = true;
    bool battlePassScheduled = false;
};
