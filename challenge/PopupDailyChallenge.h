#pragma once

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class ChallengeBtn;

// The daily challenge's month calendar on the home screen: today's challenge is free, an earlier day's
// costs one ticket or a rewarded ad, and the month's won days pay five milestones, the last one with the
// month's screw skin. Built once per visit of the home scene, the first time it is shown.
class PopupDailyChallenge : public HomeLeastPopup {
public:
    static constexpr int CELL_COUNT = 42;  // 6 rows of 7, Sunday first
    static constexpr int MILESTONE_COUNT = 5;
    static constexpr float BAR_DELAY = 0.5f;
    static constexpr float BAR_TIME = 0.5f;

    std::vector<engine::Ref<ChallengeBtn>> allChallengeBtns;
    // Cell looks (sprite ids): an earlier day not won, a later day, the chosen cell, a won day.
    std::string notDoneSpr = "challenge_cell_open";
    std::string notAvailableSpr = "challenge_cell_later";
    std::string choosenSpr = "challenge_cell_chosen";
    std::string doneSpr = "challenge_cell_done";
    engine::Ref<ChallengeBtn> currentChallengeBtn;
    engine::Ref<engine::Text> monthYearText;
    engine::Ref<engine::GameObject> doneBtn;
    engine::Ref<engine::GameObject> playBtn;
    engine::Ref<engine::GameObject> stepHolder;
    engine::Ref<engine::Image> fillProgress;  // filled by its horizontal scale
    // The month's milestone win counts, ascending, one per entry of allDailyChallengeRewardStatus.
    std::vector<int> allProgressTarget{3, 7, 14, 21, 28};
    std::vector<int> allTargetTicketRewards{2, 3, 5, 8, 10};
    std::vector<int> allTargetSilverTicketRewards{1, 2, 3, 4, 5};
    std::vector<int> allTargetGoldenScrewRewards{0, 10, 20, 30, 50};
    std::vector<engine::Ref<engine::GameObject>> allTargetGos;
    std::vector<engine::Ref<engine::GameObject>> allTargetTicks;
    int countWin = 0;
    int passCount = 0;
    int rewardTicks = 0;
    // The screw skin of each month, by month number 1 to 12 (entry 0 is never read).
    std::vector<int> skinMonthIds{0, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6};
    int skinId = -1;
    engine::Ref<engine::Image> skinImage;
    engine::Ref<engine::GameObject> descGift;
    engine::Ref<engine::GameObject> descGift2;
    bool isOpenGift = false;

    static PopupDailyChallenge* Create(engine::Transform* parent);

    void Start() override;
    void Update() override;
    void Close() override;
    void CloseOpen();

    // Month number since March 2023 of the home clock; a later month clears the calendar's flags.
    void ResetMonth();
    void SetupCalendar();
    void SetupTarget(bool isNewTarget);
    void SetupProgressReward();
    float TakePercentOnProgress(int wins) const;
    void ChooseNewBtn(ChallengeBtn* button);
    void SetupButton(bool isDone, bool isCurrent, int levelID);
    void PlayDailyChallenge();
    void PlayChallenge();
    void TicketPlayDaily();
    void AdsPlayDaily();
    void OpenDesGift();
    void OpenDesGift2();
    void CloseDesGift();

    // Weekday of the 1st of that date's month (Sunday 0) and the number of days in that month.
    static int GetStartDayInMonth(const engine::DateTime& date);
    static int GetNumDayInMonth(const engine::DateTime& date);

private:
    engine::DateTime Now() const;
    // The calendar's flag lists hold one entry per cell and per milestone, whatever an older record held.
    void PadLists();
    void Choose(ChallengeBtn* button);
    // Pays the milestone reached exactly by this month's wins, once (when the bar has filled).
    void ClaimProgressReward();
    void GiveMonthSkin();
    void SetLook(ChallengeBtn* button, const std::string& sprite);

    bool isSetup_ = false;
    std::string monthPlayDate_;  // year and month digits of the calendar's month
};
