#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/RewardTypes.h"
#include "foundation/VipInfo.h"

namespace engine {
class GameObject;
class Transform;
}

// What the reward fly needs of the screens and services around it: the token objects built in code,
// the counters of the current screen, the input blocker, the reward sound and the earn analytics.
// Every call finds its target through a Ref and does nothing when the target is gone.
class RewardFly {
public:
    static constexpr int FLY_CANVAS_ORDER = 900;
    static constexpr float TOKEN_SIZE = 110;

    struct Objects {
        engine::Ref<engine::Transform> holder;
        engine::Ref<engine::GameObject> ticket, silverTicket, goldenScrew, gold;
    };
    // A kept overlay canvas holding "ticketHolder" at the screen's centre and the four inactive token
    // templates ("icon/ticket" in two tints, a golden "screw", "icon/coins").
    static Objects Build();

    // The game manager's start-up looks: background skin and sound.
    static void SetupSceneLooks();
    static void ReportEarn(RewardType type, const std::string& placement, int value);
    static void BlockInput();
    static void UnblockInput();
    static void PlayRewardSound();
    // `delay` s later (real time) scales the icon to `factor` times its then-current scale in 0.5 s.
    static void PulseLater(engine::Transform* icon, float delay, float factor);
    // The finish icon's position in the holder's space: UI icons as they are, world objects through the
    // main camera.
    static engine::Vector3 FinishPoint(engine::Transform* finish, engine::Transform* holder);
    // The counters of the current screen for one token kind (GameManager::FlyKind as int): the home or
    // game screen's counters and shop, or the challenge screen's shop.
    static void RefreshCounters(int kind);
    // The home screen's starter-pack placement after an ad removal, when the home screen is current.
    static void SetupStarterPackPos();
    // Opens the home screen's shop at a VIP pack; false when there is no home screen.
    static bool OpenHomeShopAtVip(VipType type);
};
