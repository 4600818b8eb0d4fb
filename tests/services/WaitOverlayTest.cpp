/*
 * Steps the waiting overlay in fine time slices and checks its ways out: timeout, an ad ready at
 * once, an ad arriving midway, and the popup being reopened. The fixture holds back ad loads, so
 * readiness changes only when a test sets it. Toasts are captured through the plugged seam, and
 * callbacks are counted to show which way out was taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "foundation/ITextAlert.h"
#include "foundation/Seam.h"
#include "services/LoadingAdsControl.h"

namespace {

using platform::AdFormat;

// The toasts the overlay pushes, in place of the screens' toast.
struct RecordedAlerts : ITextAlert {
    std::vector<std::string> texts;
    void PushAlert(const std::string& text) override { texts.push_back(text); }
};

class WaitOverlayTest : public AdsTest {
protected:
    static constexpr float FINE = 1.0f / 64;  // exact in binary, finer than the 0.15 s checks

    void SetUp() override {
        AdsTest::SetUp();
        // Must precede StartGame, or a rewarded ad could load during start-up.
        mediation->holdLoads = true;  // no rewarded ad unless a test makes one ready
        StartGame();
        auto* popup = engine::GameObject::Create("PopupDaily");
        overlay = popup->AddComponent<LoadingAdsControl>();
        auto* indicator = engine::GameObject::Create("Loading", popup->transform());
        indicator->SetActive(false);
        overlay->loadingObj = indicator;
        Seam<ITextAlert>::Plug(&alerts);
    }
    // Rounds to the nearest whole step: 0.1 s is 6.4 steps and runs 6, while 9.4 s is 601.6 and
    // runs 602.
    void Run(float seconds) {
        const int n = static_cast<int>(seconds / FINE + 0.5f);
        for (int i = 0; i < n; ++i) engine::Application::Step(FINE);
    }
    bool Indicator() const { return overlay->loadingObj->activeSelf(); }
    int Toasts() const { return static_cast<int>(alerts.texts.size()); }

    LoadingAdsControl* overlay = nullptr;
    RecordedAlerts alerts;
};

TEST_F(WaitOverlayTest, GivesUpAfterTenSecondsWithExactlyOneToast) {
    Counter shown, ignored;
    overlay->ShowAds(shown.Fn());
    Run(0.1f);
    EXPECT_TRUE(overlay->isCheckShowAds);
    EXPECT_TRUE(Indicator());
    overlay->ShowAds(ignored.Fn());  // ignored while waiting
    Run(9.4f);
    EXPECT_TRUE(overlay->isCheckShowAds) << "still waiting before 10 s";
    EXPECT_EQ(Toasts(), 0);
    // The earlier runs add up to 608 steps, exactly 9.5 s. These 77 more reach about 10.7 s, past
    // the limit.
    Run(1.2f);
    EXPECT_FALSE(overlay->isCheckShowAds);
    EXPECT_FALSE(Indicator());
    EXPECT_EQ(Toasts(), 1);
    Run(1.0f);
    EXPECT_EQ(Toasts(), 1);
    EXPECT_EQ(shown.count, 0);
    EXPECT_EQ(ignored.count, 0);
    EXPECT_EQ(overlay->numbShow, 1);
}

TEST_F(WaitOverlayTest, AdAlreadyReadyHandsBackAfterTwoFramesWithTheIndicatorHidden) {
    mediation->SetReady(AdFormat::Rewarded, Wrapper().RewardUnit(), true);
    bool hiddenAtCallback = false;
    int calls = 0;
    overlay->ShowAds([&] {
        ++calls;
        // Sampled inside the callback, because a later look could not tell whether hiding came
        // before or after the hand-back.
        hiddenAtCallback = !Indicator() && !overlay->isCheckShowAds;
    });
    Run(FINE);
    EXPECT_EQ(calls, 0);
    Run(2 * FINE);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hiddenAtCallback) << "the overlay hides itself before it hands back";
    EXPECT_EQ(Toasts(), 0);
}

TEST_F(WaitOverlayTest, AdLoadingDuringTheWaitIsHandedBackAtTheNextCheck) {
    Counter shown;
    overlay->ShowAds(shown.Fn());
    Run(3);
    mediation->SetReady(AdFormat::Rewarded, Wrapper().RewardUnit(), true);
    // 13 steps, about 0.203 s, so at least one 0.15 s check falls within the run.
    Run(0.2f);
    EXPECT_EQ(shown.count, 1);
    EXPECT_FALSE(Indicator());
    Run(10);
    EXPECT_EQ(Toasts(), 0);
}

TEST_F(WaitOverlayTest, ReopeningThePopupStopsTheWaitSilently) {
    Counter shown;
    overlay->ShowAds(shown.Fn());
    Run(2);
    overlay->gameObject()->SetActive(false);
    overlay->gameObject()->SetActive(true);
    EXPECT_FALSE(overlay->isCheckShowAds);
    // Reads the indicator's own active flag, so a hidden parent would not be enough to pass.
    EXPECT_FALSE(Indicator());
    // Runs past the ten-second limit, where a wait that was still alive would push its toast.
    Run(12);
    EXPECT_EQ(Toasts(), 0);
    EXPECT_EQ(shown.count, 0);
}

}  // namespace
