/*
 * These tests drive the challenge screen through whole attempts on a one-row board: start, time
 * running out, revive, pause, win and result picture. Time passes only through Frames, which steps
 * 60 frames for each game second, so every wait below is a frame count with a few frames to spare.
 * A test calls the popup methods a button would call, then reads back which popup is shown, the
 * clock text and the saved data. The popups hand over to each other, so the order of calls in a
 * test follows the order a player would meet them.
 */
#include <gtest/gtest.h>

#include "challenge/ChallengeFixture.h"
#include "challenge/PopupChallengePause.h"
#include "challenge/PopupChallengeSS.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// An empty reference counts as hidden, and so does an active object under an inactive parent.
bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

TEST(FormChallengeTime, SecondsReadAsMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Minutes do not roll over into hours, so 6000 s reads 100:00, and 605 s is 10 minutes and 5
    // seconds. A negative time reads as zero.
    for (Case c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{60, "01:00"}, Case{605, "10:05"}, Case{6000, "100:00"},
                   Case{-4, "00:00"}})
        EXPECT_EQ(FormChallenge::ConvertTimeToString(c.seconds), c.text) << c.seconds;
    // The win popup's long form, which nothing shows.
    for (Case c : {Case{0, ""}, Case{61, "01 minute 01 seconds"}, Case{125, "02 minutes 05 seconds"}, Case{40, "40 seconds"}})
        EXPECT_EQ(PopupChallengeWin::ConvertTimeToString(c.seconds), c.text) << c.seconds;
}

TEST_F(ChallengeTest, TheFirstChallengeOpensTheTutorialWithTheClockHeldUntilItCloses) {
    StartScene({Row({0, 1, 2, 0})}, 1, false);
    EXPECT_TRUE(data->dataSaved.isTutChallenge);
    ASSERT_TRUE(Shown(form->popupChallengeTut->popupGO));
    // Five seconds pass with the tutorial open, and the clock must still show the full 180 s.
    Frames(300);
    EXPECT_EQ(form->timeCountText->text(), "03:00");
    EXPECT_TRUE(form->isBlockPlay);
    form->popupChallengeTut->Close();
    // Five seconds and five spare frames: 180 - 5 = 175 s, which reads 02:55.
    Frames(305);
    EXPECT_EQ(form->timeCountText->text(), "02:55");
    EXPECT_FALSE(form->isBlockPlay);
}

// A lost attempt offers one revive: 60 s more, for a silver ticket; after it only the restart is left.
TEST_F(ChallengeTest, AnAttemptIsRevivedOnceAndTheNextLossOffersOnlyTheRestart) {
    StartScene({Row({0, 1, 2, 0})});
    // Two tickets, so that one is left after the revive and the last check can tell that the
    // second loss took nothing.
    data->dataSaved.silverTicket = 2;
    // The whole 180 s run out, with five frames more for the loss to appear.
    Frames(60 * 180 + 5);
    PopupChallengeLose& lose = *form->popupChallengeLose;
    ASSERT_TRUE(Shown(lose.popupGO));
    EXPECT_TRUE(form->isBlockPlay);
    EXPECT_TRUE(Shown(lose.reviveGO));
    EXPECT_FALSE(Shown(lose.rechalllengeGO)) << "the restart waits a second";
    Frames(65);
    EXPECT_TRUE(Shown(lose.rechalllengeGO));

    // ReviveTime only swaps the loss popup for the offer. The ticket is taken later, by
    // ReviveTicket.
    lose.ReviveTime();
    PopupChallengeBooster& revive = *form->popupChallengeBooster;
    ASSERT_TRUE(Shown(revive.popupGO));
    EXPECT_FALSE(Shown(lose.popupGO));
    EXPECT_EQ(revive.ticketText->text(), "2");
    revive.ReviveTicket();
    EXPECT_EQ(data->dataSaved.silverTicket, 1);
    EXPECT_TRUE(form->isLoseOnce);
    EXPECT_FALSE(Shown(revive.popupGO));
    EXPECT_EQ(form->timeCountText->text(), "01:00");
    Frames(20);
    EXPECT_FALSE(form->isBlockPlay) << "the board opens again 0.2 s after the revive";
    // With the 20 frames above, about 20.3 s of the extra 60 have passed, so close to 40 s are
    // left.
    Frames(60 * 20);
    // Play time is the 180 s limit less what the clock still holds, so 40 s left gives 140.
    EXPECT_EQ(form->GetPlayTime(), 180 - form->currentDuration);
    EXPECT_NEAR(form->currentDuration, 40, 1);

    // 41 s outlast the roughly 40 that were left, which brings the second loss.
    Frames(60 * 41);
    ASSERT_TRUE(Shown(lose.popupGO));
    EXPECT_FALSE(Shown(lose.reviveGO)) << "a second revive was offered";
    EXPECT_TRUE(Shown(lose.rechalllengeGO)) << "the restart comes at once after the revive";
    EXPECT_EQ(data->dataSaved.silverTicket, 1);
}

TEST_F(ChallengeTest, ClosingTheReviveOfferGoesBackToTheLossWithTheReviveAtOnce) {
    StartScene({Row({0, 1, 2, 0})});
    Frames(60 * 181);
    PopupChallengeLose& lose = *form->popupChallengeLose;
    Frames(65);
    lose.ReviveTime();
    // Closing the offer pays nothing, so isLoseOnce stays false and the revive can still be
    // offered.
    form->popupChallengeBooster->Close();
    ASSERT_TRUE(Shown(lose.popupGO));
    EXPECT_FALSE(form->popupChallengeBooster->prevGO);
    EXPECT_TRUE(Shown(lose.reviveGO));
    // The loss popup starts its one-second wait for the restart again, even though the restart was
    // already visible before the offer opened.
    EXPECT_FALSE(Shown(lose.rechalllengeGO));
    Frames(65);
    EXPECT_TRUE(Shown(lose.rechalllengeGO));
    EXPECT_FALSE(form->isLoseOnce);
}

TEST_F(ChallengeTest, PauseHoldsTheClockAndTheBoard) {
    StartScene({Row({0, 1, 2, 0})});
    Frames(120);
    form->PauseBtn();
    ASSERT_TRUE(Shown(form->popupChallengePause->popupGO));
    const std::string shown = form->timeCountText->text();
    // Ten seconds would change the text by ten if the clock still ran.
    Frames(600);
    EXPECT_EQ(form->timeCountText->text(), shown);
    TapHole(0);
    EXPECT_FALSE(ScrewOn(Hole(0))->isOn);
    form->popupChallengePause->Continue();
    EXPECT_FALSE(Shown(form->popupChallengePause->popupGO));
    // The same tap works after Continue, which shows that the pause, not the choice of hole,
    // stopped the first one.
    TapHole(0);
    EXPECT_TRUE(ScrewOn(Hole(0))->isOn);
}

TEST_F(ChallengeTest, TheWinOfTodaysChallengeMarksItCompleteAndTheCheatWinNeedsAMarketingBuild) {
    StartScene({Row({0, 1, 2, 0})});
    config->isPlayCurrentDaily = true;
    // Cleared first, so that the true value below can only come from this win.
    config->isCompleteCurrentDaily = false;
    form->CheatWin();
    EXPECT_FALSE(manager->isWin) << "the win button works in marketing builds only";
    config->isMkt = true;
    form->CheatWin();
    EXPECT_TRUE(manager->isWin);
    // The win popup comes about a second after the win. 70 frames cover it.
    Frames(70);
    ASSERT_TRUE(Shown(form->popupChallengeWin->popupGO));
    EXPECT_TRUE(config->isCompleteCurrentDaily);
    // The interface can be hidden for a clean picture, and shown again.
    PopupChallengeWin& win = *form->popupChallengeWin;
    win.CheatUI();
    EXPECT_FALSE(win.isUIOn);
    // The groups are hidden by their alpha, while the effects are switched off as objects.
    for (auto& group : win.allCgs) EXPECT_EQ(group->alpha, 0);
    for (auto& effect : win.winEffects) EXPECT_FALSE(effect->activeSelf());
    win.CheatUI();
    for (auto& group : win.allCgs) EXPECT_EQ(group->alpha, 1);
}

// The kept part of the capture starts at its bottom edge; a height factor outside 0..1 stays inside the
// capture instead of reading rows that are not there.
TEST_F(ChallengeTest, TheResultPictureKeepsTheBottomOfTheCaptureWithinItsRows) {
    StartScene({Row({0, 1, 2, 0})});
    engine::TextureData capture;
    capture.width = 2;
    capture.height = 10;  // a tall screen: the second factor
    // Each pixel carries its row number in the top byte, so a kept row can be recognised after the
    // crop. Row 0 is stored first and row 9, the bottom, last.
    for (uint32_t row = 0; row < 10; ++row) capture.pixels.insert(capture.pixels.end(), 2, 0x000000FFu | (row << 24));
    struct Case {
        float factor;
        int rows;
    };
    // Of ten rows, 0.5 keeps 5. 1.7 is held to all 10, and -0.3 still keeps one row, so the
    // picture is never empty.
    for (Case c : {Case{0.5f, 5}, Case{1, 10}, Case{1.7f, 10}, Case{-0.3f, 1}}) {
        manager->ratioHeightTall = c.factor;
        auto sprite = manager->CropCapture(capture);
        ASSERT_TRUE(sprite) << c.factor;
        const engine::TextureData* pixels = engine::Textures::Get(sprite->texture());
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pixels->height, c.rows) << c.factor;
        EXPECT_EQ(pixels->pixels.size(), static_cast<size_t>(2 * c.rows)) << c.factor;
        EXPECT_EQ(pixels->pixels.back() >> 24, 9u) << "the bottom row is kept";
        // The first kept row is 10 less the number kept: 5 rows start at row 5, and a single row
        // is row 9.
        EXPECT_EQ(pixels->pixels.front() >> 24, static_cast<uint32_t>(10 - c.rows)) << c.factor;
    }
    capture.width = 20;  // a wide screen: the first factor
    capture.pixels.assign(200, 0xFFFFFFFFu);
    // The tall factor still holds -0.3 from the last case and would give one row, so a height of 3
    // proves that the wide factor was used.
    manager->ratioHeightWide = 0.3f;
    EXPECT_EQ(engine::Textures::Get(manager->CropCapture(capture)->texture())->height, 3);
}

// The picture button of the win popup captures the finished board without the popup, shows it with the
// board's name, and brings the win popup back when it closes.
TEST_F(ChallengeTest, TheResultPictureShowsTheBoardAndLeadsBackToTheWinPopup) {
    StartScene({Row({0, 1, 2, 0})});
    Solve();
    Frames(70);
    PopupChallengeWin& win = *form->popupChallengeWin;
    ASSERT_TRUE(Shown(win.popupGO));
    win.OpenResultPicture();
    EXPECT_FALSE(Shown(win.popupGO));
    // The capture needs frames to run after the win popup is hidden, so the picture is not ready
    // right after the call.
    Frames(2);
    PopupChallengeSS& picture = *manager->popSS;
    ASSERT_TRUE(picture.gameObject()->activeSelf());
    EXPECT_NE(picture.imgSS->sprite, 0u);
    EXPECT_EQ(picture.txtLeveName->text(), "challenge_name_test") << "a name without text shows as its term";
    ASSERT_TRUE(picture.btContinue);
    // Exactly one listener, so a press closes the picture once.
    EXPECT_EQ(picture.btContinue->onClick.ListenerCount(), 1);
    picture.btContinue->Press();
    // 20 frames are a third of a second, still short of the half second. The next 20 pass it.
    Frames(20);
    EXPECT_TRUE(picture.gameObject()->activeSelf()) << "the picture hides half a second after the click";
    Frames(20);
    EXPECT_FALSE(picture.gameObject()->activeSelf());
    EXPECT_TRUE(Shown(win.popupGO));
}

}  // namespace
