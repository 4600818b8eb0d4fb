#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

// A small copy of the booster popup's payment layout, for a silver-ticket booster at tier 1: the same
// four layouts (by the game screen's tier, then the share capping), the same day's ad slots with their
// refill countdown. It shows no balance, picture or description and pays for nothing itself: what its
// buttons lead to is set where it is placed.
class BoosterCellUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> adsClaimBtn;
    engine::Ref<engine::GameObject> shareClaimBtn;
    engine::Ref<engine::GameObject> ticketHolder;
    engine::Ref<engine::GameObject> ticketClaimBtn;
    engine::Ref<engine::GameObject> ticketTwiceClaimBtn;
    engine::Ref<engine::GameObject> ticketThriceClaimBtn;
    bool isSilverTicket = false;
    engine::Ref<engine::GameObject> silverTicketHolder;
    engine::Ref<engine::GameObject> silverTicketClaimBtn;
    engine::Ref<engine::GameObject> silverTicketTwiceClaimBtn;
    engine::Ref<engine::GameObject> silverTicketThriceClaimBtn;
    engine::Ref<engine::GameObject> adsClaimCountBtn;
    int timeRefill = 600;
    int slotMax = 3;
    engine::Ref<engine::Text> countTimeText;
    engine::Ref<engine::Text> adsProgressText;
    engine::TweenHandle currentAdsCountTween;
    engine::Coroutine ieCountTime;
    engine::Ref<engine::GameObject> adsClaimTimeHolder;
    engine::Ref<engine::GameObject> skipAdsHolder;
    engine::Ref<engine::GameObject> holeConfig;
    engine::Ref<engine::GameObject> adsHoleConfig;
    engine::Ref<engine::GameObject> ticketHoleConfig;
    int ticketNeed = 1;
    bool isTwice = false;
    bool isThrice = false;

    void OnEnable() override;
    void OnDisable() override;
    void RequireOnce();
    void RequireTwice();
    void RequireThrice();
    void SetupNormal();
    void SetupShare();
    void SetupTwice();
    void SetupThrice();
    static std::string ConvertIntToTime(int timeInt);
    engine::Routine IELoadUI();

    // The cell as the pause popup's hint offer places it; every button runs `onTap`.
    static BoosterCellUI* Create(engine::Transform* parent, const std::string& name, std::function<void()> onTap);

private:
    void CheckResetAdsCount();
    engine::Routine IECountTimeLeft(int timeLeft);
    void ShowCurrencyButton(int tier);
    void StopCountTime();

    int currentBoosterId = 0;
    engine::Coroutine loadRoutine;
};
