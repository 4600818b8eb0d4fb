/*
 * Loads the game scene without a window and checks what a player would see and be able to press:
 * booster buttons, the places of popups and toasts, label colours and drawn pixels. Tests set the
 * save record or a static hook first and load the scene afterwards, because the new screen takes
 * its state as it starts. They then act through clicks by path or direct calls on the form, let
 * frames pass, and measure rectangles in screen pixels or read colours from an offscreen drawing.
 * The scripted ad service is plugged in before the harness starts, and each test gets its own
 * harness.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/Iron.h"
#include "board/Level.h"
#include "board/UndoManager.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameConfig.h"
#include "foundation/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "foundation/DataManager.h"
#include "platform/AdServices.h"
#include "platform/ScriptedMediationService.h"
#include "screens/common/TextAlert.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"
#include "support/GameHarness.h"

namespace {

// Coarse frames keep whole count-downs cheap: 60 s of game time is 1200 frames.
constexpr float DT = 1.0f / 20.0f;
const std::string POPUPS = "GameCanvas/Popups/";

// Null counts as not active, so a path that finds nothing reads the same as a hidden object.
bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }

// A UI object's rectangle on screen in pixels (y up).
engine::Rect ScreenRect(engine::GameObject* go) {
    // The layout is brought up to date first, so a change made since the last frame is already in
    // the corners.
    engine::Canvas::ForceUpdateCanvases();
    auto corners = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
    // Smallest and largest of all the corners, so the result is the upright box around the object
    // even if it is turned or mirrored.
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (auto c : corners) {
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
    }
    return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

// The game scene of the headless game with rewarded ads that fill and finish by themselves; each test
// loads the level step it needs.
class GameScreenLookTest : public testing::Test {
protected:
    void SetUp() override {
        mediation = std::make_shared<platform::ScriptedMediationService>();
        mediation->autoFinish = true;
        mediation->script.fill = true;
        platform::AdServices::SetMediation(mediation);
        harness.Start("Game");
        harness.Advance(1.0f, DT);
        ASSERT_TRUE(harness.AwaitLevelRecords(DT));
    }
    void TearDown() override { harness.Stop(); }

    DataManager::Data& Save() { return DataManager::instance->dataSaved; }
    // Needs a loaded game screen. Play replaces the scene, so ask for the form again after it
    // instead of keeping the reference.
    FormGame& Form() {
        FormGame* form = FormGame::Current();
        EXPECT_NE(form, nullptr);
        return *form;
    }
    bool Shown(const std::string& popup) { return Active(harness.Find(POPUPS + popup)); }
    // The save record is written before the load because the new scene reads its level and step
    // from it. The ASSERT inside leaves only this helper, not the test that called it.
    void Play(int level, bool step2) {
        Save().level = level;
        Save().indexLevel = level;
        Save().isNextLevel = step2;
        Save().silverTicket = 20;
        Save().ticket = 20;
        engine::SceneManager::LoadScene(2);
        harness.Frames(2, DT);
        harness.Advance(0.6f, DT);
        // Step 2 starts behind its warning, which has to be gone before a test clicks anything or
        // expects the count-down to run.
        if (step2) {
            harness.Advance(3.0f, DT);
            ASSERT_FALSE(Shown("PopupWarning"));
        }
    }
    // Toasts shown now.
    int Toasts() {
        engine::Transform* alerts = TextAlert::Ins()->transContainer.get();
        int shown = 0;
        // A toast whose destruction was requested can still be in the container, so it is left
        // out; each remaining one adds 1.
        for (engine::Transform* t : alerts->children()) shown += !t->gameObject()->IsDestroyRequested();
        return shown;
    }

    // Runs the count-down of step 1 out (level 1: 60 s) until the lose popup shows.
    void LoseOnTime() {
        // Waits for the time left now, not a fixed 60 s, so it also works after a revive has set a
        // new count-down. The extra half second lets the last tick open the popup.
        harness.Advance(static_cast<float>(Form().currentDuration) + 0.5f, DT);
        ASSERT_TRUE(Shown("PopupLose"));
    }

    GameHarness harness;
    std::shared_ptr<platform::ScriptedMediationService> mediation;
};

// ---- Boosters that cannot be used ----

TEST_F(GameScreenLookTest, TheHammerIsOfferedOnlyWhileTheBoardHasIt) {
    ASSERT_TRUE(PopupBooster::userBoosterHammer) << "the game hands the hammer to the board";
    Play(4, false);
    // An empty answer means the button can be clicked; otherwise the text gives the reason, which
    // the checks below search for "hidden".
    EXPECT_EQ(harness.WhyNotClickable(Form().hammerBtn.get()), "");
    EXPECT_TRUE(Active(harness.Find("GameCanvas/HUD/Boosters/HammerSlot")));
    // The hook is static, so clearing it outlasts the scene load in Play and the next screen
    // starts without a hammer.
    PopupBooster::userBoosterHammer = nullptr;
    for (bool step2 : {false, true}) {
        SCOPED_TRACE(step2 ? "step 2" : "step 1");
        Play(4, step2);
        EXPECT_NE(harness.WhyNotClickable(Form().hammerBtn.get()).find("hidden"), std::string::npos)
            << harness.WhyNotClickable(Form().hammerBtn.get());
        EXPECT_FALSE(Active(harness.Find("GameCanvas/HUD/Boosters/HammerSlot"))) << "its name and price go with it";
        EXPECT_EQ(harness.WhyNotClickable(Form().screwBtn.get()), "") << "the others stay";
    }
}

TEST_F(GameScreenLookTest, AnAdForABoosterThatCannotActKeepsItsPopupAndTheBoardHeld) {
    Play(1, true);
    // This is what makes the booster unusable later: the bomb revive works by taking a move back,
    // and there is none.
    ASSERT_FALSE(UndoManager::Ins()->CheckCanUndo()) << "no move made: a bomb revive cannot take one back";
    engine::GameObject* bomb = engine::GameObject::Create("Bomb");
    Form().OpenPopupLoseByBomb(bomb);
    harness.Frames(1, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupBooster"));
    const int left = Form().currentDuration;
    // With no time left, the later check that the count-down stood still would prove nothing.
    ASSERT_GT(left, 0);

    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/PaymentRow/AdsClaimBtn"));
    harness.Frames(1, DT);
    EXPECT_EQ(Toasts(), 1) << "the player is told";
    EXPECT_TRUE(Shown("PopupBooster")) << "the popup stays open";
    EXPECT_TRUE(Form().isBlockPlay);
    EXPECT_FALSE(Form().countTween.IsPlaying());
    // Two seconds more than the time left: a running count-down would have reached zero by then
    // and opened PopupLose.
    harness.Advance(static_cast<float>(left) + 2, DT);
    EXPECT_EQ(Form().currentDuration, left) << "the count-down stays paused behind the popup";
    EXPECT_FALSE(Shown("PopupLose")) << "no loss on time opens under the popup";

    // Closing it gives the bomb loss back.
    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Close"));
    harness.Frames(1, DT);
    EXPECT_TRUE(Shown("PopupLoseByBomb"));
}

// ---- Popups and toasts ----

TEST_F(GameScreenLookTest, TheReviveOfferSitsInTheMiddleOnceTheAdOfferIsGone) {
    Play(0, false);
    const std::string lose = POPUPS + "PopupLose/Panel/";
    auto centreX = [&](const std::string& path) {
        engine::Rect r = ScreenRect(harness.Find(path));
        return r.x + r.width / 2;
    };
    LoseOnTime();
    // The middle is measured from the panel itself, so the test does not depend on the screen's
    // width.
    const float middle = centreX(POPUPS + "PopupLose/Panel");
    ASSERT_TRUE(Active(harness.Find(lose + "GoldGO/AdsBtn")));
    EXPECT_LT(centreX(lose + "GoldGO/GoldBtn"), middle - 100) << "beside the ad offer: on its left";
    // Revived by the ad, the next loss offers golden screws alone.
    harness.Advance(1.0f, DT);
    ASSERT_TRUE(harness.Click(lose + "GoldGO/AdsBtn"));
    // Time for the ad to finish by itself and for the revive to close the popup.
    harness.Advance(1.0f, DT);
    ASSERT_FALSE(Shown("PopupLose"));
    LoseOnTime();
    ASSERT_FALSE(Active(harness.Find(lose + "GoldGO/AdsBtn")));
    EXPECT_NEAR(centreX(lose + "GoldGO/GoldBtn"), middle, 1);
    EXPECT_EQ(harness.WhyNotClickable(harness.Get<engine::Button>(lose + "GoldGO/GoldBtn")), "");
}

TEST_F(GameScreenLookTest, ThePictureOfALossKeepsClearOfTheTitle) {
    Play(1, true);
    for (const char* popup : {"PopupLose", "PopupLoseByBomb"}) {
        const std::string panel = POPUPS + popup + "/Panel/";
        if (std::string(popup) == "PopupLose")
            Form().OpenPopupLose();
        else
            Form().OpenPopupLoseByBomb(engine::GameObject::Create("Bomb"));
        harness.Advance(0.5f, DT);  // the panel's pop-in has ended
        ASSERT_TRUE(Shown(popup));
        engine::Rect ribbon = ScreenRect(harness.Find(panel + "Ribbon"));
        engine::Rect picture = ScreenRect(harness.Find(panel + "Picture"));
        engine::Rect line = ScreenRect(harness.Find(panel + "SubLine"));
        EXPECT_FALSE(picture.Overlaps(ribbon)) << popup;
        EXPECT_FALSE(line.Overlaps(picture)) << popup;
        // Hidden directly, so the first popup is out of the way before the second one is measured.
        harness.Find(POPUPS + popup)->SetActive(false);
    }
}

TEST_F(GameScreenLookTest, AToastNeverCoversThePopupTitleBehindIt) {
    Play(1, true);
    Form().OpenPopupLoseByBomb(engine::GameObject::Create("Bomb"));
    harness.Frames(1, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
    harness.Advance(0.5f, DT);
    const engine::Rect ribbon = ScreenRect(harness.Find(POPUPS + "PopupBooster/Panel/Ribbon"));
    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/PaymentRow/AdsClaimBtn"));  // "can't be used" for a bomb without a move
    ASSERT_EQ(Toasts(), 1);
    engine::GameObject* toast = TextAlert::Ins()->transContainer->children().front()->gameObject();
    engine::Ref<engine::GameObject> alive(toast);
    // The reference turns false once the toast is destroyed, and it is tested before each use of
    // the raw pointer. The rectangle is measured anew every 0.1 s because the toast may move
    // during its life.
    for (float t = 0; t < TextAlert::LIFETIME && alive; t += 0.1f) {
        EXPECT_FALSE(ScreenRect(toast).Overlaps(ribbon)) << "at " << t << " s";
        const engine::Rect r = ScreenRect(toast);
        EXPECT_GE(r.y, 0) << "on screen";
        harness.Advance(0.1f, DT);
    }
}

// ---- The booster row ----

TEST_F(GameScreenLookTest, BoosterNamesTurnWhiteOnDarkBottomedBackdrops) {
    struct Case {
        int skin;  // assets/data/backgrounds.json
        bool darkBottom;
    };
    for (const Case c : {Case{0, false}, Case{2, true}, Case{5, true}}) {
        SCOPED_TRACE(c.skin);
        // Guards the table above: if a skin's flag changes in the data, this fails rather than the
        // colour checks.
        ASSERT_EQ(GameConfig::instance->bgDataScript.allBgSkins.at(c.skin).isDarkBottom, c.darkBottom);
        Save().currentBackgroundSkin = c.skin;
        Play(4, false);  // the new scene applies the skin as it starts
        // Exactly five in each round also shows that names from the scene before are no longer in
        // the list.
        ASSERT_EQ(UIManager::instance->allBoosterText.size(), 5u) << "every booster's name";
        for (const char* name : {"Replay", "Hint", "Screw", "Undo", "Hammer"}) {
            auto* label = harness.Get<engine::Text>(std::string("GameCanvas/HUD/Boosters/") + name + "Slot/Name");
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->color, c.darkBottom ? engine::Color(1, 1, 1, 1) : engine::UIStyle::TEXT_DARK) << name;
        }
    }
}

TEST_F(GameScreenLookTest, APlateFallingBehindTheBoosterCardsDoesNotShowThrough) {
    Play(4, false);
    engine::GameObject* card = harness.Find("GameCanvas/HUD/Boosters/ScrewSlot/Screw");
    ASSERT_TRUE(Active(card));
    engine::Rect r = ScreenRect(card);
    // A point of the card's face beside its glyph, and the world point under it.
    engine::Vector2 spot{r.x + r.width * 0.15f, r.y + r.height * 0.6f};
    // ScreenRect counts y from the bottom, while the camera and ColorAt are given y from the top,
    // hence h - y. On a screen 1000 high, a spot at y 200 is passed as 800.
    const float h = static_cast<float>(engine::Renderer::screenHeight());
    engine::Vector3 world = engine::Camera::main()->ScreenToWorldPoint({spot.x, h - spot.y, 0});
    ASSERT_FALSE(Level::Instance->irons.empty());
    engine::Transform* plate = Level::Instance->irons.front()->transform();
    // Draws the whole frame as it stands into a fresh target and reads one pixel, without
    // advancing the game.
    auto colourAtSpot = [&] {
        engine::OffscreenTarget target(engine::Renderer::screenWidth(), engine::Renderer::screenHeight());
        EXPECT_TRUE(target.ok());
        target.Draw(engine::Renderer::BuildFrame(), engine::Color::black());
        return target.ColorAt(static_cast<int>(spot.x), static_cast<int>(h - spot.y));
    };
    const engine::Color clear = colourAtSpot();
    // Makes sure the spot lies on the card's face; on the glyph or outside the card the comparison
    // below would test something else.
    EXPECT_NEAR(clear.r, engine::UIStyle::PANEL.r, 0.05f) << "the card's face";
    // The plate drawn right behind the card, as it passes on its way down.
    plate->SetPosition({world.x, world.y, plate->position().z});
    // No frame runs between moving the plate and this drawing, so the plate has not fallen on and
    // its place is the only difference between the two pictures.
    const engine::Color covered = colourAtSpot();
    // 0.01 is under 3 steps of 255, so even a slightly see-through card would fail when the
    // plate's colour differs clearly from it.
    EXPECT_NEAR(covered.r, clear.r, 0.01f);
    EXPECT_NEAR(covered.g, clear.g, 0.01f);
    EXPECT_NEAR(covered.b, clear.b, 0.01f);
}

}  // namespace
