/*
 * Checks the easing curves through Easing::Evaluate. The table ALL feeds a parameterised suite
 * that tests each listed ease for exact ends, range, monotonic rise and agreement with its curve
 * function. Plain tests then compare In curves with Out curves, pin a few known values and cover
 * custom functions. An ease that is not in the table gets none of the parameterised checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

namespace {

struct EaseCase {
    Ease ease;
    // More than a label: MidpointsAreSane looks for "Bounce" and a leading "InOut" in it to choose
    // its checks, and it becomes the test's name suffix, so it has to be unique and a valid
    // identifier part.
    const char* name;
    bool staysInRange;  // Back and Elastic overshoot, Bounce touches 0 and 1 in between
};

const std::vector<EaseCase> ALL = {
    {Ease::Linear, "Linear", true},        {Ease::InSine, "InSine", true},
    {Ease::OutSine, "OutSine", true},      {Ease::InOutSine, "InOutSine", true},
    {Ease::InQuad, "InQuad", true},        {Ease::OutQuad, "OutQuad", true},
    {Ease::InOutQuad, "InOutQuad", true},  {Ease::InCubic, "InCubic", true},
    {Ease::OutCubic, "OutCubic", true},    {Ease::InOutCubic, "InOutCubic", true},
    {Ease::InQuart, "InQuart", true},      {Ease::OutQuart, "OutQuart", true},
    {Ease::InOutQuart, "InOutQuart", true}, {Ease::InExpo, "InExpo", true},
    {Ease::OutExpo, "OutExpo", true},      {Ease::InOutExpo, "InOutExpo", true},
    {Ease::InBack, "InBack", false},       {Ease::OutBack, "OutBack", false},
    {Ease::InOutBack, "InOutBack", false}, {Ease::InElastic, "InElastic", false},
    {Ease::OutElastic, "OutElastic", false}, {Ease::InOutElastic, "InOutElastic", false},
    {Ease::InBounce, "InBounce", true},    {Ease::OutBounce, "OutBounce", true},
    {Ease::InOutBounce, "InOutBounce", true},
};

class EveryEase : public testing::TestWithParam<EaseCase> {};

TEST_P(EveryEase, EndsAreExactAndTheCurveIsContinuousThere) {
    Ease e = GetParam().ease;
    EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
    // Progress outside 0 .. 1 is clamped to the nearer end, and NaN counts as 0, so a bad time
    // cannot spread into a position.
    EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(e, std::nanf("")), 0.0f);
    // Catches a jump between the exact end and the formula beside it: a curve that tended to 0.05
    // near zero would pass the checks above and fail here.
    EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.0f, 0.01f);
    EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.01f);
}

TEST_P(EveryEase, MidpointsAreSane) {
    const EaseCase& c = GetParam();
    float previous = 0;
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        float v = Easing::Evaluate(c.ease, t);
        ASSERT_TRUE(std::isfinite(v)) << "t=" << t;
        if (c.staysInRange) {
            EXPECT_GE(v, 0.0f) << "t=" << t;
            EXPECT_LE(v, 1.0f) << "t=" << t;
        } else {
            EXPECT_GT(v, -0.5f) << "t=" << t;
            EXPECT_LT(v, 1.5f) << "t=" << t;
        }
        // Bounce curves stay in range but fall back between bounces, so range alone does not imply
        // a steady rise.
        bool monotonic = c.staysInRange && std::string(c.name).find("Bounce") == std::string::npos;
        if (monotonic) {
            EXPECT_GE(v, previous) << "t=" << t;
        }
        previous = v;
    }
    // rfind with position 0 tests for a prefix. The two halves of an InOut curve meet at (0.5,
    // 0.5).
    if (std::string(c.name).rfind("InOut", 0) == 0) {
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), 0.5f, 1e-5f);
    }
}

// The per-ease function tweens call every frame is the ease itself, clamping included.
TEST_P(EveryEase, ItsCurveFunctionGivesTheSameValues) {
    Ease e = GetParam().ease;
    Easing::Curve curve = Easing::CurveOf(e);
    ASSERT_NE(curve, nullptr);
    for (float t : {-0.5f, 0.0f, 0.05f, 0.2f, 0.37f, 0.5f, 0.63f, 0.8f, 0.95f, 1.0f, 1.5f, std::nanf("")})
        EXPECT_EQ(curve(t), Easing::Evaluate(e, t)) << "t=" << t;
}

INSTANTIATE_TEST_SUITE_P(Easing, EveryEase, testing::ValuesIn(ALL),
                         [](const testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

// Out curves are the In curves turned around: out(t) = 1 - in(1 - t).
TEST(Easing, OutCurvesMirrorInCurves) {
    const std::vector<std::pair<Ease, Ease>> pairs = {
        {Ease::InSine, Ease::OutSine},   {Ease::InQuad, Ease::OutQuad},       {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart}, {Ease::InExpo, Ease::OutExpo},       {Ease::InBack, Ease::OutBack},
        {Ease::InBounce, Ease::OutBounce}, {Ease::InElastic, Ease::OutElastic},
    };
    // With InQuad at t = 0.3: in(0.7) = 0.49, so out(0.3) must be 0.51. The tolerance absorbs the
    // rounding in 1 - t.
    for (auto [in, out] : pairs)
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            EXPECT_NEAR(Easing::Evaluate(out, t), 1.0f - Easing::Evaluate(in, 1.0f - t), 1e-4f)
                << static_cast<int>(out) << " at " << t;
}

TEST(Easing, KnownValues) {
    // 1 - 0.75 * 0.75 = 0.4375; the next line is 0.5 cubed.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.25f), 0.4375f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);   // overshoots
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);    // pulls back first
    // The first arc of the bounce reaches 1 at t = 1 / 2.75.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f);
}

TEST(Easing, CustomCurveKeepsExactEnds) {
    // On its own this function gives 0.01 at 0 and 0.99 at 1, so the exact ends below come from
    // Evaluate. In the middle its value is used as it is: 0.49 + 0.01 = 0.5.
    engine::EaseFunction sloppy = [](float t) { return t * 0.98f + 0.01f; };
    EXPECT_EQ(Easing::Evaluate(sloppy, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(sloppy, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(sloppy, 0.5f), 0.5f);
    // An empty function is accepted and gives the linear value here.
    EXPECT_FLOAT_EQ(Easing::Evaluate(engine::EaseFunction{}, 0.5f), 0.5f);
}

}  // namespace
