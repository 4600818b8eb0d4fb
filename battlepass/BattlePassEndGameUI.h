#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Routine;
class Text;
class Transform;
}  // namespace engine

// The end-of-level pass panel shown over the win or lose popup: it slides in, flies up to ten plate
// icons into the pass's bar while the numbers count, banks the level's points, levels the pass up
// (opening the pass popup only when it did), saves and slides out.
class BattlePassEndGameUI : public engine::Component {
public:
    static constexpr int MAX_ICONS = 10;
    // The panel last started; absent when none exists.
    static inline engine::Ref<BattlePassEndGameUI> Instance;
    // The panel without a report: a level often ends with none.
    static BattlePassEndGameUI* Peek() { return Instance.get(); }

    engine::Ref<engine::Transform> battlePassInfo;
    engine::Ref<engine::Transform> woodsOnPass;
    engine::Ref<engine::Transform> woodsMove;
    engine::Ref<engine::Transform> woodsClaim;
    engine::Ref<engine::Text> lblNumbWoods;
    engine::Ref<engine::Text> lblLevel;
    engine::Ref<engine::Text> lblProgress;
    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::Transform> pointStart;
    engine::Ref<engine::Transform> pointEnd;
    engine::Ref<engine::Transform> pointEnd2;
    engine::Ref<engine::Transform> notifiLvUp;
    engine::Ref<engine::Button> btnBattlePass;
    engine::Ref<engine::GameObject> bgObj;
    std::vector<std::string> sprWoods;
    // The "points still to fly" label's values, one per icon landing (kept for the tests and the log).
    std::vector<int> flownRemains;

    void Awake() override;
    void Start() override;

    void BattlePassAction();
    static void ScaleTransAnim(engine::Transform* target);
    // The routine has banked the level's points (the panel may still be sliding out).
    bool IsFinished() const { return banked_; }
    // The game screen's revive: hidden and destroyed wherever the routine stands; unbanked points stay pending.
    void HideAndDestroy();

    // The panel's content on the popup kind's root.
    static void Build(engine::GameObject& root);

    // Points of each icon: step = n / k, s = round-half-even(step * (i + 1)).
    static int FlownAfter(int pending, int icon);

private:
    engine::Routine ShowRoutine();
    void SetProgress(int points, int request);

    // The pass button opens nothing until the points are banked and saved (a press still looks live).
    bool canOpenPass_ = false;
    bool finishedFly_ = false;
    bool banked_ = false;
};
