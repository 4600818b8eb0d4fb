/*
 * These tests run the daily challenge calendar against a fake clock and a saved record. Each one
 * sets the date and the record first, then opens a calendar, because opening it reads both: it
 * lays the month out on 42 cells, clears the record for a new month, selects today and starts the
 * progress bar and any claim. Cells are counted from the Sunday of the first week, so a record
 * index is a grid position and not a day number. Later checks often open a second calendar on the
 * same record to show what was saved and what lived only in the popup.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "challenge/ChallengeBtn.h"
#include "challenge/PopupDailyChallenge.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/GameManagerFixture.h"

namespace {

// An empty reference counts as hidden, and so does an active object under an inactive parent.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// The calendar on a bare canvas; without a home screen its clock is the device clock. Play loads an empty
// Challenge scene.
class CalendarTest : public GameManagerTest {
protected:
    void SetUp() override {
        GameManagerTest::SetUp();
        // Play needs a scene of this name to load, and the empty function builds nothing in it.
        engine::SceneManager::Register(3, "Challenge", [] {});
        PlaceCore();
        Frames(1);
        canvas = engine::UIFactory::CreateCanvas("HomeCanvas");
        // Play changes to the Challenge scene: what the test looks at stays.
        for (engine::Component* kept : std::initializer_list<engine::Component*>{data, config, manager, canvas})
            engine::DontDestroyOnLoad(kept->gameObject());
    }
    // Opens a calendar (a new visit of the home screen builds a new one) and lets the bar and the claim run.
    PopupDailyChallenge* Open(float seconds = 1.2f) {
        PopupDailyChallenge* popup = PopupDailyChallenge::Create(canvas->transform());
        popup->Show();
        // The default 1.2 s gives 72 frames, enough for the bar to fill and the claim to be paid.
        // A shorter time stops the calendar between the two.
        Frames(static_cast<int>(seconds * 60));
        return popup;
    }
    // Won flags for the given cells of the month on the record.
    void Won(std::initializer_list<int> cells) {
        // The list is replaced as a whole, so wins set by an earlier call are gone.
        data->dataSaved.allDailyChallengeStatus.assign(42, false);
        for (int cell : cells) data->dataSaved.allDailyChallengeStatus[static_cast<size_t>(cell)] = true;
    }
    // Months are counted from March 2023 as 0, so March 2024 is 12. Without this call the calendar
    // may take the date for a new month and clear the flags a test has just set.
    void ThisMonth() { data->dataSaved.monthCount = (clock->Now().Year() - 2023) * 12 + clock->Now().Month() - 3; }
    ChallengeBtn& Cell(PopupDailyChallenge& popup, int i) { return *popup.allChallengeBtns.at(static_cast<size_t>(i)); }

    engine::Canvas* canvas = nullptr;
};

// firstWeekday counts from Sunday as 0 and is also the cell of the 1st. The label is the year
// followed by the month without a leading zero.
struct MonthCase {
    int year, month, day;
    int firstWeekday, days;
    const char* title;
    const char* label;
};

class CalendarMonthTest : public CalendarTest, public testing::WithParamInterface<MonthCase> {};

// Walks all 42 cells and derives the expected state of each from the date alone, so the layout is
// checked at both ends of the month.
TEST_P(CalendarMonthTest, TheGridStartsOnTheFirstWeekdayAndLaterDaysAreDisabled) {
    const MonthCase c = GetParam();
    clock->SetLocal(c.year, c.month, c.day, 10, 0, 0);
    ThisMonth();
    Won({c.firstWeekday});  // the 1st was won
    PopupDailyChallenge& popup = *Open();
    EXPECT_EQ(PopupDailyChallenge::GetStartDayInMonth(clock->Now()), c.firstWeekday);
    EXPECT_EQ(PopupDailyChallenge::GetNumDayInMonth(clock->Now()), c.days);
    EXPECT_EQ(popup.monthYearText->text(), c.title);
    EXPECT_EQ(config->dailyPlayDate, c.label);
    for (int i = 0; i < 42; ++i) {
        ChallengeBtn& cell = Cell(popup, i);
        // The cell of the 1st gives day 1: with a first weekday of 6, cell 6 is the 1st and cell
        // 36 the 31st. Cells that fall outside the month are hidden.
        const int day = i - c.firstWeekday + 1;
        SCOPED_TRACE("cell " + std::to_string(i));
        if (day < 1 || day > c.days) {
            EXPECT_FALSE(cell.gameObject()->activeSelf());
            continue;
        }
        ASSERT_TRUE(cell.gameObject()->activeSelf());
        EXPECT_EQ(cell.dayPlay, day);
        EXPECT_EQ(cell.dayText->text(), std::to_string(day));
        EXPECT_EQ(cell.isCurrent, day == c.day);
        EXPECT_EQ(cell.btn->interactable, day <= c.day) << "later days cannot be chosen";
        // The order matters: today is selected on opening and its look comes before the others,
        // then later days, then the won 1st. What remains is an earlier day not won.
        const std::string look = day == c.day ? popup.choosenSpr
                                 : day > c.day ? popup.notAvailableSpr
                                 : day == 1    ? popup.doneSpr
                                               : popup.notDoneSpr;
        EXPECT_EQ(cell.spriteImg->sprite, engine::Textures::Find(look)) << look;
    }
    // For 10 March 2025 this is cell 6 + 10 - 1 = 15.
    EXPECT_EQ(popup.currentChallengeBtn.get(), &Cell(popup, c.firstWeekday + c.day - 1));
}

// The cases cover a month that reaches the sixth week, a leap February whose last day is today and
// so has no later days, a two-digit month in the label, and a 28-day month that fills exactly four
// rows.
INSTANTIATE_TEST_SUITE_P(
    Months, CalendarMonthTest,
    testing::Values(MonthCase{2025, 3, 10, 6, 31, "March 2025", "20253"},  // a Saturday 1st: cells 6 to 36
                    MonthCase{2024, 2, 29, 4, 29, "February 2024", "20242"},
                    MonthCase{2023, 10, 2, 0, 31, "October 2023", "202310"},
                    MonthCase{2026, 2, 14, 0, 28, "February 2026", "20262"}));

TEST_F(CalendarTest, ANewMonthClearsTheDaysTheUnlocksAndTheMilestones) {
    clock->SetLocal(2024, 5, 1, 9, 0, 0);
    data->dataSaved.monthCount = 13;  // April 2024
    Won({3, 4, 5});
    data->dataSaved.allDailyChallengeUnlockStatus.assign(42, true);
    data->dataSaved.allDailyChallengeRewardStatus.assign(5, true);
    PopupDailyChallenge& popup = *Open();
    // May 2024 is (2024 - 2023) * 12 + 5 - 3 = 14, one more than the record held, and that
    // difference triggers the clearing.
    EXPECT_EQ(data->dataSaved.monthCount, 14);
    EXPECT_EQ(std::count(data->dataSaved.allDailyChallengeStatus.begin(), data->dataSaved.allDailyChallengeStatus.end(), true), 0);
    EXPECT_EQ(std::count(data->dataSaved.allDailyChallengeUnlockStatus.begin(),
                         data->dataSaved.allDailyChallengeUnlockStatus.end(), true),
              0);
    EXPECT_EQ(std::count(data->dataSaved.allDailyChallengeRewardStatus.begin(),
                         data->dataSaved.allDailyChallengeRewardStatus.end(), true),
              0);
    EXPECT_EQ(popup.countWin, 0);
    // The bar shows its fill as the horizontal scale of the image, from 0 to 1.
    EXPECT_FLOAT_EQ(popup.fillProgress->transform()->localScale().x, 0);
    for (auto& tick : popup.allTargetTicks) EXPECT_FALSE(tick->activeSelf());

    // A clock that went back a month changes nothing.
    Won({3});
    // April counts as 13, below the saved 14. Only a higher count starts a new month, so the win
    // and the saved count stay.
    clock->SetLocal(2024, 4, 20, 9, 0, 0);
    Open();
    EXPECT_EQ(data->dataSaved.monthCount, 14);
    EXPECT_TRUE(data->dataSaved.allDailyChallengeStatus[3]);
}

TEST_F(CalendarTest, TheBarMovesLinearlyBetweenMilestonesAndSurvivesOddTargets) {
    // The calendar is created but not shown, so the formula can be called directly with targets
    // and pass counts set by hand.
    PopupDailyChallenge* popup = PopupDailyChallenge::Create(canvas->transform());
    popup->allProgressTarget = {3, 7, 12, 18, 25};
    popup->passCount = 2;
    // Each of the five milestones is worth a fifth of the bar. Two passed give 0.4, and 8 wins are
    // one of the five steps from 7 to 12, which adds 0.2 / 5 = 0.04.
    EXPECT_NEAR(popup->TakePercentOnProgress(8), 0.44f, 1e-5f);
    popup->passCount = 0;
    // Before the first milestone the part runs from 0 to its target: one win of three is a third
    // of 0.2.
    EXPECT_NEAR(popup->TakePercentOnProgress(1), 0.2f / 3, 1e-5f);
    popup->passCount = 5;
    // With every milestone passed the bar is full, however many wins there are.
    EXPECT_FLOAT_EQ(popup->TakePercentOnProgress(30), 1);
    // A first target of 0 and two equal targets would divide by zero.
    struct Case {
        std::vector<int> targets;
        int passCount, wins;
        float fill;
    };
    // A first target of 0 counts as reached and fills its fifth. Equal neighbours add nothing to
    // the fifths already passed: 2 * 0.2 = 0.4 and 4 * 0.2 = 0.8.
    for (const Case& c : {Case{{0, 7, 12, 18, 25}, 0, 0, 0.2f}, Case{{3, 7, 7, 18, 25}, 2, 7, 0.4f},
                          Case{{5, 5, 5, 5, 5}, 4, 5, 0.8f}}) {
        popup->allProgressTarget = c.targets;
        popup->passCount = c.passCount;
        const float fill = popup->TakePercentOnProgress(c.wins);
        EXPECT_TRUE(std::isfinite(fill));
        EXPECT_NEAR(fill, c.fill, 1e-5f);
    }
}

// The month's wins equal a milestone's target: it is paid once, when the bar has filled.
TEST_F(CalendarTest, AMilestoneIsPaidOnceAtItsExactTarget) {
    clock->SetLocal(2024, 3, 20, 9, 0, 0);
    ThisMonth();
    // March 2024 starts on a Friday, cell 5, so these cells are the 1st to the 7th.
    Won({5, 6, 7, 8, 9, 10, 11});  // seven days
    data->dataSaved.allDailyChallengeRewardStatus.assign(5, false);
    data->dataSaved.ticket = 1;
    data->dataSaved.silverTicket = 1;
    data->dataSaved.goldenScrew = 1;
    // 18 frames stop while the bar is still moving. The milestone is already counted in passCount,
    // but nothing is paid or ticked yet.
    PopupDailyChallenge& popup = *Open(0.3f);
    EXPECT_EQ(popup.countWin, 7);
    EXPECT_EQ(popup.passCount, 2);
    EXPECT_EQ(popup.rewardTicks, 1) << "the milestone reached is ticked by its claim";
    EXPECT_FALSE(popup.allTargetTicks[1]->activeSelf());
    EXPECT_EQ(data->dataSaved.ticket, 1) << "paid before the bar filled";
    Frames(60);
    EXPECT_EQ(data->dataSaved.ticket, 1 + popup.allTargetTicketRewards[1]);
    EXPECT_EQ(data->dataSaved.silverTicket, 1 + popup.allTargetSilverTicketRewards[1]);
    EXPECT_EQ(data->dataSaved.goldenScrew, 1 + popup.allTargetGoldenScrewRewards[1]);
    // The saved flag is what stops a later visit from paying again.
    EXPECT_TRUE(data->dataSaved.allDailyChallengeRewardStatus[1]);
    EXPECT_FALSE(data->dataSaved.allDailyChallengeRewardStatus[0]) << "a target passed unseen is not paid";
    EXPECT_TRUE(popup.allTargetTicks[1]->activeSelf());
    // The tick takes the place of the gift once it is claimed.
    EXPECT_FALSE(popup.allTargetGos[1]->activeSelf());
    EXPECT_TRUE(manager->canTicketFly);
    // The manager gets the amount just paid, not the new total of tickets.
    EXPECT_EQ(manager->ticketCount, popup.allTargetTicketRewards[1]);
    EXPECT_TRUE(manager->canGoldenScrewFly);
    // Seven wins end exactly on the second milestone, so the bar stands at two fifths.
    EXPECT_NEAR(popup.fillProgress->transform()->localScale().x, 0.4f, 1e-4f);

    const int tickets = data->dataSaved.ticket;
    PopupDailyChallenge& again = *Open();
    EXPECT_EQ(data->dataSaved.ticket, tickets) << "the milestone was paid twice";
    // The new calendar shows both ticks at once, because no claim is waiting this time.
    EXPECT_EQ(again.rewardTicks, 2);

    // Eight wins still pass the second milestone, but a claim needs the exact number.
    Won({5, 6, 7, 8, 9, 10, 11, 12});  // one past the target: nothing to pay
    Open();
    EXPECT_EQ(data->dataSaved.ticket, tickets);
}

class CalendarSkinTest : public CalendarTest, public testing::WithParamInterface<int> {};

// The last milestone gives the month's screw skin; a skin id the game does not have gives none, and the
// milestone's currencies are still paid.
TEST_P(CalendarSkinTest, TheLastMilestoneGivesTheMonthsSkinWhenItExists) {
    const int skin = GetParam();
    clock->SetLocal(2024, 7, 30, 9, 0, 0);
    ThisMonth();
    std::vector<bool> won(42, false);
    // July 2024 starts on a Monday, cell 1, so this fills the 1st to the 28th: 28 wins, the last
    // target.
    for (int i = 0; i < 28; ++i) won[static_cast<size_t>(i + 1)] = true;
    data->dataSaved.allDailyChallengeStatus = won;
    // The first four are already claimed, which leaves the last one as the only possible payment.
    data->dataSaved.allDailyChallengeRewardStatus = {true, true, true, true, false};
    data->dataSaved.currentScrewSkin = 0;
    // A copy, so that a missing skin can be shown to leave every unlock as it was.
    const std::vector<bool> skinsBefore = data->dataSaved.screwSkinUnlockStatus;
    PopupDailyChallenge* popup = PopupDailyChallenge::Create(canvas->transform());
    // The list is indexed by the month number, so 7 is July. It has to be set between Create and
    // Show, which is why Open is not used here.
    popup->skinMonthIds[7] = skin;
    const int tickets = data->dataSaved.ticket;
    popup->Show();
    Frames(75);
    EXPECT_TRUE(data->dataSaved.allDailyChallengeRewardStatus[4]);
    EXPECT_EQ(data->dataSaved.ticket, tickets + popup->allTargetTicketRewards[4]);
    EXPECT_FALSE(Shown(popup->popupGO)) << "the calendar closes for the skin";
    const bool exists = skin >= 0 && skin < static_cast<int>(skinsBefore.size());
    if (exists) {
        // The skin is put on as well as unlocked.
        EXPECT_EQ(data->dataSaved.currentScrewSkin, skin);
        EXPECT_TRUE(data->dataSaved.screwSkinUnlockStatus[static_cast<size_t>(skin)]);
    } else {
        EXPECT_EQ(data->dataSaved.currentScrewSkin, 0);
        EXPECT_EQ(data->dataSaved.screwSkinUnlockStatus, skinsBefore);
        // -1 stands for no skin to show.
        EXPECT_EQ(popup->skinId, -1);
    }
}

// -2 is refused for being negative. For the other two ids the length of the unlock list decides
// which branch applies.
INSTANTIATE_TEST_SUITE_P(Skins, CalendarSkinTest, testing::Values(12, 99, -2));

TEST_F(CalendarTest, ShortListsFromAnOlderRecordArePaddedAndKeepTheirDays) {
    clock->SetLocal(2024, 3, 20, 9, 0, 0);
    ThisMonth();
    // A record with three entries, the last of them a win. The padding must add entries behind it
    // and not rebuild the list.
    data->dataSaved.allDailyChallengeStatus = {false, false, true};
    data->dataSaved.allDailyChallengeUnlockStatus = {};
    data->dataSaved.allDailyChallengeRewardStatus = {false, false};
    PopupDailyChallenge& popup = *Open();
    EXPECT_EQ(data->dataSaved.allDailyChallengeStatus.size(), 42u);
    EXPECT_EQ(data->dataSaved.allDailyChallengeUnlockStatus.size(), 42u);
    EXPECT_EQ(data->dataSaved.allDailyChallengeRewardStatus.size(), 5u);
    EXPECT_TRUE(data->dataSaved.allDailyChallengeStatus[2]);
    // The count goes by flags alone: cell 2 lies before the 1st, which is cell 5 in this month,
    // and still counts.
    EXPECT_EQ(popup.countWin, 1);
    // A cell past the old list's end can be chosen and unlocked.
    popup.ChooseNewBtn(&Cell(popup, 30));
    data->dataSaved.ticket = 2;
    // The unlock list was empty before, so index 30 exists only because of the padding. The direct
    // call does not depend on whether the cell's button can be pressed.
    popup.TicketPlayDaily();
    EXPECT_TRUE(data->dataSaved.allDailyChallengeUnlockStatus[30]);
}

TEST_F(CalendarTest, TodayPlaysFreeAndAnEarlierDayForOneTicket) {
    clock->SetLocal(2024, 3, 5, 9, 0, 0);  // the 1st is a Friday: today is cell 9
    ThisMonth();
    Won({});
    data->dataSaved.ticket = 1;
    PopupDailyChallenge& popup = *Open();
    // Opening selects today without a press.
    ASSERT_EQ(popup.currentChallengeBtn.get(), &Cell(popup, 9));
    EXPECT_TRUE(Shown(popup.playBtn));
    EXPECT_FALSE(Shown(popup.stepHolder));
    EXPECT_TRUE(Shown(Cell(popup, 9).noti));
    popup.PlayDailyChallenge();
    // The day is added to the month label: 20243 and 5.
    EXPECT_EQ(config->dailyPlayDate, "202435");
    EXPECT_EQ(data->dataSaved.currentDailyChallenge, 9);
    EXPECT_TRUE(config->isPlayCurrentDaily);
    EXPECT_EQ(data->dataSaved.ticket, 1);

    PopupDailyChallenge& again = *Open();
    // The 1st is cell 5, so cell 6 is the 2nd. It offers the ticket in place of the play button.
    again.ChooseNewBtn(&Cell(again, 6));  // the 2nd, not unlocked
    EXPECT_FALSE(Shown(again.playBtn));
    EXPECT_TRUE(Shown(again.stepHolder));
    // Only one cell has the selected look, so today falls back to the look of a day not won.
    EXPECT_EQ(Cell(again, 6).spriteImg->sprite, engine::Textures::Find(again.choosenSpr));
    EXPECT_EQ(Cell(again, 9).spriteImg->sprite, engine::Textures::Find(again.notDoneSpr));
    // One call pays the ticket, saves the unlock and starts the challenge.
    again.TicketPlayDaily();
    EXPECT_EQ(data->dataSaved.ticket, 0);
    EXPECT_TRUE(data->dataSaved.allDailyChallengeUnlockStatus[6]);
    EXPECT_EQ(config->dailyPlayDate, "202432") << "the label is the month's, not the one before with a day added";
    EXPECT_EQ(data->dataSaved.currentDailyChallenge, 6);
    // An earlier day is not today's challenge, so the flag left true by the first play must be
    // cleared.
    EXPECT_FALSE(config->isPlayCurrentDaily);

    // Unlocked for the month: the next visit plays it without paying; won days show the won mark.
    data->dataSaved.allDailyChallengeStatus[7] = true;
    PopupDailyChallenge& third = *Open();
    // No ticket is left by now, so the play button can only come from the saved unlock.
    third.ChooseNewBtn(&Cell(third, 6));
    EXPECT_TRUE(Shown(third.playBtn));
    EXPECT_FALSE(Shown(third.stepHolder));
    // Cell 7 is the 3rd, marked as won above. A won day offers neither play nor ticket.
    third.ChooseNewBtn(&Cell(third, 7));
    EXPECT_TRUE(Shown(third.doneBtn));
    EXPECT_FALSE(Shown(third.playBtn));
    EXPECT_FALSE(Shown(third.stepHolder));
}

TEST_F(CalendarTest, APressAnywhereClosesAnOpenGiftDescription) {
    clock->SetLocal(2024, 3, 5, 9, 0, 0);
    PopupDailyChallenge& popup = *Open();
    popup.OpenDesGift();
    EXPECT_TRUE(popup.descGift->activeSelf());
    EXPECT_TRUE(popup.isOpenGift);
    // Press and release each get a frame of their own, so that the calendar sees both.
    engine::Input::InjectPointerDown(10, 10);
    Frames(1);
    engine::Input::InjectPointerUp(10, 10);
    Frames(1);
    EXPECT_FALSE(popup.descGift->activeSelf());
    EXPECT_FALSE(popup.isOpenGift);
    // The two descriptions are separate objects, and opening the second must not bring back the
    // first.
    popup.OpenDesGift2();
    EXPECT_TRUE(popup.descGift2->activeSelf());
    EXPECT_FALSE(popup.descGift->activeSelf());
}

}  // namespace
