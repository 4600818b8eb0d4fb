/*
 * Tests UIAnimator states and the UITween helpers by stepping the application with a fixed time
 * step. Both fixtures add a TweenModule after the base setup, and Run then advances time, since
 * nothing moves between steps. The animator tests centre on the resting pose: show states end at
 * it, hide states leave it, and it must survive interrupted and repeated plays. The tween test
 * checks final values, stopping tweens by owner, and the destruction of a target while its tween
 * runs.
 */
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UITween.h"

using namespace engine;

class UIAnimatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Application::AddModule(std::make_shared<TweenModule>());
        Canvas* canvas = MakeCanvas("Canvas");
        // The position (0, 100) is the resting pose that the tests expect show states to return
        // to; being off centre, it differs from a reset to zero.
        popup = MakeImage(canvas->transform(), "Popup", {0, 100}, {800, 600});
        animator = popup->gameObject()->AddComponent<UIAnimator>();
        animator->AddState("ShowPopup", UIMotion::PopIn, 0.3f);
        animator->AddState("HidePopupBottom", UIMotion::SlideOutBottom, 0.25f);
        animator->AddState("ShowPopupBottom", UIMotion::SlideInBottom, 0.4f);
        animator->AddState("HidePopupFade", UIMotion::FadeOut, 0.2f);
        animator->AddState("HidePopupCenter", UIMotion::ScaleHeightOut, 0.2f);
        // Has no motion, just a length, so a test can observe timing alone.
        animator->AddState("Wait", UIMotion::None, 1.0f);
    }
    // Advances in whole steps. The slack of 1e-4 keeps rounding in the running sum from adding a
    // step: 0.15 seconds is meant to be 9 steps of 1/60, not 10.
    void Run(float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Application::Step(dt);
    }
    RectTransform* rt() { return popup->rectTransform(); }

    Image* popup = nullptr;
    UIAnimator* animator = nullptr;
};

// An unknown name gives length 0, and playing one leaves the current state as it was.
TEST_F(UIAnimatorTest, ClipLengthsByName) {
    EXPECT_FLOAT_EQ(animator->GetClipLength("ShowPopup"), 0.3f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("HidePopupBottom"), 0.25f);
    EXPECT_FLOAT_EQ(animator->GetClipLength("Missing"), 0);
    animator->Play("HidePopupFade");
    EXPECT_EQ(animator->currentStateName(), "HidePopupFade");
    EXPECT_FLOAT_EQ(animator->currentClipLength(), 0.2f);
    animator->Play("Missing");
    EXPECT_EQ(animator->currentStateName(), "HidePopupFade");
}

TEST_F(UIAnimatorTest, ShowStartsHiddenAndEndsAtRestThenCompletes) {
    std::vector<std::string> completed;
    animator->onStateComplete.AddListener([&](const std::string& s) { completed.push_back(s); });
    animator->Play("ShowPopup");
    // Read before any step: Play must apply the first pose at once, or the popup would flash at
    // full size for a frame. SetUp adds no CanvasGroup, so the animator has to provide the one
    // read below.
    EXPECT_NEAR(popup->transform()->localScale().x, 0.6f, 1e-4f);
    EXPECT_NEAR(popup->GetComponent<CanvasGroup>()->alpha, 0, 1e-4f);
    Run(0.15f);
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_TRUE(completed.empty());
    // Brings the total to 0.35 seconds, past the clip length of 0.3. The end values are then
    // compared exactly, so the last step must land on the resting pose itself.
    Run(0.2f);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(completed, (std::vector<std::string>{"ShowPopup"}));
    EXPECT_EQ(popup->transform()->localScale(), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_EQ(rt()->anchoredPosition(), (Vector2{0, 100}));
}

struct HideCase {
    const char* state;
    Vector2 position;  // where the popup ends
    Vector3 scale;
    float alpha;
};

// The cases share one popup, so each starts correctly only if the previous round brought it back
// to rest. The slide ends at 100 - (1920 + 600) = -2420.
TEST_F(UIAnimatorTest, HideStatesEndOffscreenShrunkOrFaded) {
    // The canvas is 1920 tall and the popup 600: sliding down takes both heights.
    const HideCase cases[] = {
        {"HidePopupBottom", {0, 100 - 2520}, {1, 1, 1}, 1},
        {"HidePopupFade", {0, 100}, {1, 1, 1}, 0},
        {"HidePopupCenter", {0, 100}, {1, 0, 1}, 1},
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.state);
        animator->Play(c.state);
        Run(animator->currentClipLength() + 0.05f);
        EXPECT_EQ(rt()->anchoredPosition(), c.position);
        EXPECT_EQ(popup->transform()->localScale(), c.scale);
        auto* group = popup->GetComponent<CanvasGroup>();
        // A state that does not fade may leave the popup without a CanvasGroup, which counts as
        // fully opaque.
        EXPECT_FLOAT_EQ(group ? group->alpha : 1.0f, c.alpha);
        // Showing again returns to the same resting pose.
        animator->Play("ShowPopupBottom");
        Run(0.45f);
        // The second show state starts from a popup already at rest and must not shift it.
        animator->Play("ShowPopup");
        Run(0.35f);
        EXPECT_EQ(rt()->anchoredPosition(), (Vector2{0, 100}));
        EXPECT_EQ(popup->transform()->localScale(), (Vector3{1, 1, 1}));
    }
}

// With timeScale 0 the scaled mode makes no progress, so the one-second state is still playing
// after 1.1 seconds. In unscaled mode the same run finishes it and calls the callback given to
// Play.
TEST_F(UIAnimatorTest, UnscaledModeRunsWhileTimeIsStopped) {
    Time::timeScale = 0;
    animator->Play("Wait");
    Run(1.1f);
    EXPECT_TRUE(animator->isPlaying());
    animator->updateMode = UIAnimator::UpdateMode::UnscaledTime;
    bool done = false;
    animator->Play("Wait", [&] { done = true; });
    Run(1.1f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(animator->isPlaying());
    // timeScale is static and would otherwise stay at 0 after this test. The EXPECT checks above
    // do not return early, so a failed one still reaches this line.
    Time::timeScale = 1;
}

TEST_F(UIAnimatorTest, PlayingAgainMidwayRestartsFromTheRestingPose) {
    animator->Play("HidePopupBottom");
    Run(0.1f);
    EXPECT_LT(rt()->anchoredPosition().y, 100);
    // The popup is partway down here. The slide in must end at the original pose, not at the place
    // where it was interrupted.
    animator->Play("ShowPopupBottom");
    Run(0.5f);
    EXPECT_EQ(rt()->anchoredPosition(), (Vector2{0, 100}));
    // A move made while at rest becomes the new resting pose.
    rt()->SetAnchoredPosition({50, 0});
    animator->Play("HidePopupBottom");
    // Long enough for the 0.25 second slide to finish. The off-screen end position must not be
    // taken as a new resting pose, although the popup now stands still there.
    Run(0.3f);
    animator->Play("ShowPopupBottom");
    Run(0.5f);
    EXPECT_EQ(rt()->anchoredPosition(), (Vector2{50, 0}));
}

// Like the animator fixture but without a popup, so the tween test builds its own target.
class UITweenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Application::AddModule(std::make_shared<TweenModule>());
    }
    void Run(float seconds, float dt = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) Application::Step(dt);
    }
};

TEST_F(UITweenTest, UiValuesReachTheirEndsAndStopWithTheirOwners) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* bar = MakeImage(canvas->transform(), "Bar", {0, 0}, {400, 40});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0;
    auto* group = bar->gameObject()->AddComponent<CanvasGroup>();
    bool done = false;
    UITween::AnchorPos(bar->rectTransform(), {100, -200}, 0.5f).OnComplete([&] { done = true; });
    UITween::Size(bar->rectTransform(), {600, 60}, 0.5f);
    UITween::FillAmount(bar, 0.75f, 0.5f);
    UITween::Fade(group, 0.25f, 0.5f);
    UITween::Color(bar, Color(0, 0, 1, 1), 0.5f);
    // Halfway through, the fill is only bounded loosely, so the check does not depend on the exact
    // easing curve.
    Run(0.25f);
    EXPECT_GT(bar->fillAmount, 0.1f);
    EXPECT_LT(bar->fillAmount, 0.75f);
    Run(0.3f);
    EXPECT_TRUE(done);
    EXPECT_EQ(bar->rectTransform()->anchoredPosition(), (Vector2{100, -200}));
    EXPECT_EQ(bar->rectTransform()->sizeDelta(), (Vector2{600, 60}));
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(bar->color, Color(0, 0, 1, 1));

    // Rect tweens belong to the Transform: killing its tweens stops them.
    UITween::AnchorPosY(bar->rectTransform(), 500, 1.0f);
    Run(0.1f);
    // The count is 1 because the earlier tweens of the rectangle have finished and no longer
    // belong to the Transform.
    EXPECT_EQ(Tween::Kill(bar->transform()), 1);
    float y = bar->rectTransform()->anchoredPosition().y;
    Run(0.5f);
    // Half a second later the height is unchanged, so the kill froze the value and did not jump to
    // the end at 500.
    EXPECT_FLOAT_EQ(bar->rectTransform()->anchoredPosition().y, y);
    // A destroyed image's fade ends quietly.
    UITween::Fade(static_cast<Graphic*>(bar), 0, 1.0f);
    // The target goes away while its fade has a full second left. The tween must drop out without
    // touching the image, and the final count of 0 shows that nothing is left running.
    Destroy(bar->gameObject());
    Run(1.1f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}
