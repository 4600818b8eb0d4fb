#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Routine;
class Text;
class Transform;
}  // namespace engine

// The home screen's battle-pass button: banks the points a level left pending, then (once the per-user
// configuration is read, and only while the pass is on) shows the share of tiers done, a badge with the
// claimable rewards and the countdown to the end of the season or to the next one. A tap opens the pass.
class HomeBattlePassUI : public engine::Component {
public:
    static inline engine::Ref<HomeBattlePassUI> Instance;

    engine::Ref<engine::GameObject> btnBattlePass;
    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::GameObject> notifiObj;
    engine::Ref<engine::Text> lblNumPrize;
    engine::Ref<engine::Text> lblTime;

    void Start() override;
    void BattlePassAction();
    void ReloadNotifi();
    static std::string ForMatTimeCounterSeason(int seconds);

    // The button, hidden, as a side button under parent (a column of the home screen); the component
    // itself on an object under host, which stays active.
    static HomeBattlePassUI* Create(engine::Transform* parent, engine::Transform* host);

private:
    engine::Routine StartRoutine();
    engine::Routine SeasonEndCountdown();
    engine::Routine NextSeasonCountdown();
    void ShowProgressAndBadge();
    void StartCountdownByStatus(bool reopenAtEnd);

    bool reopenedAtEnd_ = false;
};
