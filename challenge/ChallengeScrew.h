#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine
class ChallengeHole;
class ChallengeLevel;

// A coloured screw of the challenge board. It rests on a hole, is lifted, travels to another hole and
// drops there; it counts towards the board's matches while it rests on a hole of its colour.
class ChallengeScrew : public engine::Component {
public:
    static constexpr float LIFT_DEPTH = 5;      // towards the camera while lifted
    static constexpr float TRAVEL_TIME = 0.5f;
    static constexpr float HEAD_UP = 2;         // local heights of the head and the thread when lifted
    static constexpr float BODY_DOWN = -1.75f;
    static constexpr int ORDER_REST = 20;      // drawing order of the head; a lifted screw draws above the rest
    static constexpr int ORDER_LIFTED = 40;

    engine::Ref<engine::Transform> screwTf;
    engine::Ref<engine::Transform> screwHead;
    engine::Ref<engine::Transform> screwHeadRotate;
    engine::Ref<engine::Transform> screwBody;
    engine::Ref<ChallengeHole> currentChallengeHole;
    bool isOn = false;
    float speed = 0.2f;  // seconds of the lift and of the drop
    int screwId = 0;
    engine::Ref<engine::SpriteRenderer> screwRend;
    engine::Ref<engine::SpriteRenderer> bodyRend;
    // Travelling to another hole; the board reads no tap meanwhile.
    bool isTravel = false;
    // Dropping into its hole; the board reads no tap meanwhile either.
    bool isDrop = false;

    void SetupScrew(ChallengeHole* newHole, int newId, engine::Color newColor);
    void PullUp();
    void PullDown();
    void MoveToChallengeHole(ChallengeHole* hole);
    void CheckMatch(bool isOn);

private:
    ChallengeLevel* Level() const;
    void SetOrder(int order);
};
