/*
 * Runs small screen effects in a headless engine and checks their numbers at chosen moments:
 * paging, pulses, pop-ins, scrolling textures, moving texts and an inverted mask. The tests build
 * their objects under the fixture's canvas and set the component's fields; for effects that play
 * over time, Run then steps the application by fixed frames before scale, position, material or
 * activity is read. Effects that start on being enabled need their fields set before the object is
 * switched on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "screens/common/BtnEffect.h"
#include "screens/common/CutOut.h"
#include "screens/common/MoveText.h"
#include "screens/common/PopupEffect.h"
#include "screens/common/ScrollTex.h"
#include "screens/common/ShakeEffect.h"
#include "screens/common/SwipeController.h"
#include "screens/common/VFX_txt.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A headless engine on a 1080x1920 screen with one empty scene and a canvas in it.
class UiEffectsTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets a directory named after itself, so tests do not share saved state;
        // leftovers of an aborted run are deleted before the engine starts.
        dataDir =
            testing::TempDir() + "plankora-ui-effects-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataDir);
        engine::EngineOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir;
        options.app.logToFile = false;
        // A fatal failure here makes gtest skip the test body, so no test runs without an engine
        // and a canvas.
        ASSERT_TRUE(engine::StartEngine(options));
        engine::Renderer::SetScreenSize(1080, 1920);
        engine::SceneManager::Register(0, "Effects", [] {});
        engine::SceneManager::LoadScene(0);
        canvas = engine::UIFactory::CreateCanvas("Canvas");
    }
    void TearDown() override {
        // The engine stops before its data directory is deleted. The scene registry and the event
        // system are static and could otherwise carry state into the next test.
        engine::StopEngine();
        engine::SceneManager::ClearRegistry();
        engine::EventSystem::Reset();
        std::filesystem::remove_all(dataDir);
    }
    // Steps until the frames add up to the given seconds. The slack of 1e-4 keeps rounding in the
    // sum from adding a frame: 0.25 s is 15 frames of 1/60 s, and a sum just under 0.25 would
    // otherwise bring a 16th. Zero seconds run no frame.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) engine::Application::Step(dt);
    }
    engine::RectTransform* Rect(const std::string& name, Vector2 at = {0, 0}, Vector2 size = {200, 200},
                                engine::Transform* parent = nullptr) {
        return engine::UIFactory::CreateRect(parent ? parent : canvas->transform(), name, at, size);
    }

    std::string dataDir;
    engine::Canvas* canvas = nullptr;
};

// ---- Pager ----

class PagerTest : public UiEffectsTest {
protected:
    // Makes a pager whose strip lies at x = -400 for page 1. Each page moves the strip by
    // pageStep, so page n rests at -400 - 600 * (n - 1). The dot count is separate from the page
    // count so that a test can leave dots out.
    void Build(int pages, int dots) {
        engine::RectTransform* view = Rect("Pager", {0, 0}, {600, 300});
        pager = view->gameObject()->AddComponent<SwipeController>();
        pager->maxPage = pages;
        pager->pageStep = {-600, 0, 0};
        pager->tweenTime = 0.2f;
        strip = Rect("Strip", {-400, 0}, {600, 300}, view->transform());
        pager->levelPagesRect = strip;
        for (int i = 0; i < dots; ++i)
            pager->dotImages.emplace_back(engine::UIFactory::CreateImage(view->transform(), "Dot" + std::to_string(i),
                                                                         {0, -200}, {20, 20}, engine::Color::white()));
        pager->prevBtn = engine::UIFactory::CreateIconButton(view->transform(), "Prev", "left", {-350, 0}, 80,
                                                             engine::Color::white());
        pager->nextBtn = engine::UIFactory::CreateIconButton(view->transform(), "Next", "right", {350, 0}, 80,
                                                             engine::Color::white());
        // Comes last, since it sets up page, dots and arrows from the fields filled in above.
        pager->ResetSwipe();
    }
    // Which dot shows the open look.
    int OpenDot() const {
        // Gives the first match only, or -1 when no dot has the open colour.
        for (size_t i = 0; i < pager->dotImages.size(); ++i)
            if (pager->dotImages[i]->color == pager->dotOpenColor) return static_cast<int>(i);
        return -1;
    }
    // Hands the pager just the end of a drag, so the strip has not moved with the finger. A
    // negative dx is a finger going left.
    void EndDrag(float dx) {
        engine::PointerEventData data;
        data.pressPosition = {500, 900};
        data.position = {500 + dx, 900};
        pager->OnEndDrag(data);
    }
    SwipeController* pager = nullptr;
    engine::RectTransform* strip = nullptr;
};

TEST_F(PagerTest, ArrowsStepThroughThePagesAndStopAtTheEnds) {
    Build(3, 3);
    EXPECT_EQ(pager->currentPage, 1);
    EXPECT_EQ(OpenDot(), 0);
    EXPECT_FALSE(pager->prevBtn->interactable);
    EXPECT_TRUE(pager->nextBtn->interactable);
    // A fifth of the screen width: 216 of 1080 pixels.
    EXPECT_FLOAT_EQ(pager->dragThreshold, 0.2f * 1080);
    // The page number changes at once while the strip slides for 0.2 s, so two calls in a row
    // reach page 3, and 0.3 s is enough for the strip to arrive.
    pager->Next();
    pager->Next();
    Run(0.3f);
    EXPECT_EQ(pager->currentPage, 3);
    EXPECT_EQ(OpenDot(), 2);
    EXPECT_NEAR(strip->transform()->localPosition().x, -400 - 1200, 0.5f);
    EXPECT_FALSE(pager->nextBtn->interactable);
    pager->Next();  // on the last page: no further
    Run(0.3f);
    EXPECT_EQ(pager->currentPage, 3);
    EXPECT_NEAR(strip->transform()->localPosition().x, -1600, 0.5f);
    pager->Prev();
    Run(0.3f);
    EXPECT_EQ(pager->currentPage, 2);
    EXPECT_TRUE(pager->nextBtn->interactable);
    EXPECT_TRUE(pager->prevBtn->interactable);
}

TEST_F(PagerTest, ASwipePastTheThresholdTurnsThePageAndAShorterOneSnapsBack) {
    Build(3, 3);
    const float threshold = pager->dragThreshold;
    EndDrag(-(threshold + 1));  // finger to the left: the next page
    EXPECT_EQ(pager->currentPage, 2);
    EndDrag(threshold + 1);  // to the right: back
    EXPECT_EQ(pager->currentPage, 1);
    EndDrag(-threshold);  // exactly the threshold is no swipe
    EXPECT_EQ(pager->currentPage, 1);
    // Puts the strip 50 off its place, so that the snap back can be seen.
    strip->transform()->SetLocalPosition({-450, 0, 0});  // dragged a little
    EndDrag(-threshold);
    Run(0.3f);
    EXPECT_NEAR(strip->transform()->localPosition().x, -400, 0.5f) << "back to the current page";
}

TEST_F(PagerTest, APagerWithTooFewDotsStillTurnsItsPages) {
    Build(3, 1);
    pager->Next();
    pager->Next();
    EXPECT_EQ(pager->currentPage, 3);
    // Page 3 would need dot index 2, and dot 0 must not stay open in its place.
    EXPECT_EQ(OpenDot(), -1) << "the page has no dot of its own";
    pager->Prev();
    pager->Prev();
    EXPECT_EQ(OpenDot(), 0);
}

// ---- Pulses and pop-ins ----

TEST_F(UiEffectsTest, APulseRestartsFromTheScaleItFirstHad) {
    engine::RectTransform* target = Rect("Target");
    target->transform()->SetLocalScale({2, 2, 1});
    auto* pulse = target->gameObject()->AddComponent<ShakeEffect>();
    pulse->shakeTf = target->transform();
    pulse->shakeScale = 3;
    // Switching the object off and on enables the pulse again, now that its fields are set.
    target->gameObject()->SetActive(false);
    target->gameObject()->SetActive(true);
    Run(0.25f);
    // One way takes half a second, so after a quarter the scale is somewhere around the middle of
    // 2 and 3.
    const float mid = target->transform()->localScale().x;
    EXPECT_GT(mid, 2.2f);
    EXPECT_LT(mid, 2.8f);
    Run(0.25f);
    EXPECT_NEAR(target->transform()->localScale().x, 3, 0.05f);
    Run(0.5f);
    EXPECT_NEAR(target->transform()->localScale().x, 2, 0.05f) << "and back, yoyo";
    Run(0.25f);
    // Enabled again mid-pulse: from the remembered scale, not the one reached.
    target->gameObject()->SetActive(false);
    target->gameObject()->SetActive(true);
    // No frame has run since, so the scale is put back on enabling. Starting from the scale
    // reached, about 2.5, would let the resting size drift with each restart.
    EXPECT_NEAR(target->transform()->localScale().x, 2, 1e-4f);
    EXPECT_EQ(pulse->startScale.x, 2);
    Run(0.5f);
    EXPECT_NEAR(target->transform()->localScale().x, 3, 0.05f);
}

TEST_F(UiEffectsTest, APopupPopsInFromSevenTenthsWithAnOvershoot) {
    engine::RectTransform* panel = Rect("Panel");
    panel->gameObject()->SetActive(false);
    auto* effect = panel->gameObject()->AddComponent<PopupEffect>();
    effect->popupTf = panel->transform();
    effect->scaleTarget = 1;
    panel->gameObject()->SetActive(true);
    EXPECT_NEAR(panel->transform()->localScale().x, 0.7f, 1e-4f);
    float peak = 0;
    // Goes frame by frame through 0.4 s, because the overshoot lies between start and end and a
    // single Run would only show the final scale.
    for (int i = 0; i < 24; ++i) {
        Run(1.0f / 60.0f);
        peak = std::max(peak, panel->transform()->localScale().x);
    }
    EXPECT_GT(peak, 1.01f) << "overshoots";
    EXPECT_NEAR(panel->transform()->localScale().x, 1, 1e-3f);
}

TEST_F(UiEffectsTest, AButtonBreathesFromItsFirstFrame) {
    engine::RectTransform* button = Rect("Button");
    auto* effect = button->gameObject()->AddComponent<BtnEffect>();
    // No switching off and on here: the fields are set after the component is added but before the
    // first frame, and that must be early enough.
    effect->tf = button->transform();
    effect->scale = 1.2f;
    Run(0.5f);
    EXPECT_NEAR(button->transform()->localScale().x, 1.2f, 0.02f);
    Run(0.5f);
    EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 0.02f);
}

// ---- Textures and texts ----

TEST_F(UiEffectsTest, AScrollingTextureMovesItsOwnMaterialOnly) {
    auto shared = std::make_shared<engine::UIMaterial>();
    engine::Image* a =
        engine::UIFactory::CreateImage(canvas->transform(), "A", {0, 0}, {100, 100}, engine::Color::white());
    engine::Image* b =
        engine::UIFactory::CreateImage(canvas->transform(), "B", {0, 0}, {100, 100}, engine::Color::white());
    a->material = shared;
    b->material = shared;
    auto* scroll = a->gameObject()->AddComponent<ScrollTex>();
    scroll->img = a;
    scroll->speed = {0.25f, 0.1f};
    Run(1.0f);
    EXPECT_NE(a->material, shared);
    EXPECT_NEAR(a->material->mainTextureOffset.x, 0.25f, 0.02f);
    EXPECT_NEAR(a->material->mainTextureOffset.y, 0.1f, 0.02f);
    EXPECT_EQ(shared->mainTextureOffset.x, 0) << "the shared material stays";
    EXPECT_EQ(b->material, shared);
    Run(3.0f);
    // A whole turn of the texture: back where it started, the offset kept within one turn.
    const float x = a->material->mainTextureOffset.x;
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 1);
    // After 4 s the offset is 4 * 0.25 = 1, a whole turn. Rounding can leave it just above 0 or
    // just below 1, so the distance to the nearer end is measured.
    EXPECT_LT(std::min(x, 1 - x), 0.02f);
}

TEST_F(UiEffectsTest, ATickerCrossesTheScreenAndStartsAgainMeasuredAfresh) {
    engine::RectTransform* line = Rect("Ticker", {0, 0}, {2000, 60});
    // Anchored to the left edge, so x = 1080 is the right edge of the screen.
    line->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {2000, 60});
    engine::Text* text = line->gameObject()->AddComponent<engine::Text>();
    text->fontSize = 40;
    text->wrap = false;
    text->SetText("A short line");
    auto* ticker = line->gameObject()->AddComponent<MoveText>();
    ticker->speed = 50;
    Run(1.0f / 60.0f);
    const float width = text->preferredWidth();
    ASSERT_GT(width, 0);
    EXPECT_NEAR(ticker->textWidth, width, 1e-3f);
    EXPECT_NEAR(line->anchoredPosition().x, 1080, 1) << "enters from the right edge";
    Run(10.0f);
    EXPECT_NEAR(line->anchoredPosition().x, 1080 - 500, 2);
    // The text changes in the middle of a pass; this pass must still end by the old width, and the
    // new one counts from the next pass.
    text->SetText("A much longer line than before, it keeps going");
    // A pass covers the screen and the text's own width; a width of 220 would give (1080 + 220) /
    // 50 = 26 s.
    const float pass = (1080 + width) / 50;
    // The extra 0.1 s carries the line into the next pass, where it has moved about 5 units, hence
    // the tolerance of 6.
    Run(pass - 10.0f + 0.1f);
    EXPECT_NEAR(line->anchoredPosition().x, 1080, 6) << "restarted at the right edge";
    EXPECT_NEAR(ticker->textWidth, text->preferredWidth(), 1e-3f) << "and measured again";
}

TEST_F(UiEffectsTest, PraiseTextsPlayInOrderAlternatingTheirWay) {
    engine::RectTransform* root = Rect("Praise");
    auto* vfx = root->gameObject()->AddComponent<VFX_txt>();
    EXPECT_EQ(VFX_txt::ins.get(), vfx);
    vfx->obj_fxHighLight = Rect("HighLight", {0, 100}, {10, 10}, root->transform())->gameObject();
    vfx->obj_fxHighLight->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* text = Rect("Text" + std::to_string(i), {0, 0}, {10, 10}, root->transform())->gameObject();
        text->SetActive(false);
        vfx->list_text.emplace_back(text);
    }
    const int expected[] = {0, 1, 2, 0};
    // The way alternates by play, not by text: text 0 turns by -20 on the first play and by 20 on
    // the fourth.
    const float turn[] = {-20, 20, -20, 20};
    for (int play = 0; play < 4; ++play) {
        SCOPED_TRACE(play);
        vfx->PlayVFX();
        EXPECT_EQ(vfx->ran, expected[play]);
        engine::Transform* t = vfx->list_text[static_cast<size_t>(expected[play])]->transform();
        EXPECT_TRUE(t->gameObject()->activeSelf());
        EXPECT_TRUE(vfx->obj_fxHighLight->activeSelf());
        Run(0.9f);
        // An angle of -20 may be reported as 340, so values above 180 are brought back by
        // subtracting 360.
        float z = t->localEulerAngles().z;
        if (z > 180) z -= 360;
        EXPECT_GT(z * turn[play], 0) << "turning " << turn[play];
        EXPECT_GT(t->localPosition().y, 0);
        EXPECT_GT(t->localPosition().x * (turn[play] < 0 ? 1 : -1), 0) << "to the side that goes with the turn";
        Run(0.2f);
        EXPECT_FALSE(t->gameObject()->activeSelf()) << "hidden after a second";
        EXPECT_FALSE(vfx->obj_fxHighLight->activeSelf());
    }
}

TEST_F(UiEffectsTest, PraiseWithoutTextsDoesNothing) {
    auto* vfx = Rect("Praise")->gameObject()->AddComponent<VFX_txt>();
    // With an empty list there is no text to pick, so the call must leave the index where it is.
    vfx->PlayVFX();
    EXPECT_EQ(vfx->index, 0);
}

// ---- Inverted mask ----

TEST_F(UiEffectsTest, ACutOutDrawsOnlyOutsideItsParentsMask) {
    engine::RectTransform* hole = Rect("Hole", {0, 0}, {400, 400});
    engine::RectTransform* cover = Rect("Cover", {0, 0}, {1080, 1920}, hole->transform());
    auto* dim = cover->gameObject()->AddComponent<CutOut>();
    dim->color = engine::Color(1, 0, 0, 1);
    engine::OffscreenTarget target(1080, 1920);
    // Black behind a red cover lets the red channel tell whether the cover was drawn at a pixel.
    // The 400 wide parent spans x 340 to 740 and y 760 to 1160, so (730, 770) is inside and (770,
    // 960) outside.
    target.Draw(engine::Renderer::BuildFrame(), engine::Color::black());
    EXPECT_LT(target.ColorAt(540, 960).r, 0.1f) << "the mask's middle stays clear";
    EXPECT_LT(target.ColorAt(540 + 190, 960 - 190).r, 0.1f);
    EXPECT_GT(target.ColorAt(540 + 230, 960).r, 0.9f) << "just outside it";
    EXPECT_GT(target.ColorAt(100, 100).r, 0.9f);
    EXPECT_GT(target.ColorAt(1000, 1800).r, 0.9f);
    // It is hit outside the mask only.
    EXPECT_FALSE(dim->HitTest({0, 0}));
    EXPECT_TRUE(dim->HitTest({300, 0}));
}

TEST_F(UiEffectsTest, ACutOutKeepsOneRenderingMaterialPerBaseMaterial) {
    auto* dim = Rect("Hole")->gameObject()->AddComponent<CutOut>();
    auto base = std::make_shared<engine::UIMaterial>();
    base->tint = engine::Color(0.5f, 0.5f, 0.5f, 1);
    auto first = dim->GetModifiedMaterial(base);
    auto second = dim->GetModifiedMaterial(base);
    EXPECT_EQ(first, second) << "mended: no new copy on every query";
    EXPECT_NE(first.get(), base.get());
    // Draws only where the stencil differs from the reference value, which inverts the mask.
    EXPECT_EQ(first->stencilComp, static_cast<int>(CutOut::CompareFunction::NotEqual));
    EXPECT_EQ(first->tint, base->tint);
    // A change to the base after the copy was made must show up at the next query, so the kept
    // copy has to be refreshed each time.
    base->tint = engine::Color(1, 0, 0, 1);
    EXPECT_EQ(dim->GetModifiedMaterial(base)->tint, base->tint) << "the copy follows its base";
    auto other = std::make_shared<engine::UIMaterial>();
    EXPECT_NE(dim->GetModifiedMaterial(other), first);
    EXPECT_EQ(dim->GetModifiedMaterial(nullptr), dim->GetModifiedMaterial(nullptr));
}

}  // namespace
