#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/UndoManager.h"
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

constexpr float DT = 1.0f / 20.0f;
const std::string POPUPS = "GameCanvas/Popups/";

bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }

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
    }
    void TearDown() override { harness.Stop(); }

    DataManager::Data& Save() { return DataManager::instance->dataSaved; }
    FormGame& Form() {
        FormGame* form = FormGame::Current();
        EXPECT_NE(form, nullptr);
        return *form;
    }
    bool Shown(const std::string& popup) { return Active(harness.Find(POPUPS + popup)); }
    void Play(int level, bool step2) {
        Save().level = level;
        Save().indexLevel = level;
        Save().isNextLevel = step2;
        Save().silverTicket = 20;
        Save().ticket = 20;
        engine::SceneManager::LoadScene(2);
        harness.Frames(2, DT);
        harness.Advance(0.6f, DT);
        if (step2) {
            harness.Advance(3.0f, DT);
            ASSERT_FALSE(Shown("PopupWarning"));
        }
    }
    // Toasts shown now.
    int Toasts() {
        engine::Transform* alerts = TextAlert::Ins()->transContainer.get();
        int shown = 0;
        for (engine::Transform* t : alerts->children()) shown += !t->gameObject()->IsDestroyRequested();
        return shown;
    }

    GameHarness harness;
    std::shared_ptr<platform::ScriptedMediationService> mediation;
};

// ---- Boosters that cannot be used ----

TEST_F(GameScreenLookTest, TheHammerIsNotOfferedWhileTheBoardHasNone) {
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
    ASSERT_FALSE(UndoManager::Ins()->CheckCanUndo()) << "no move made: a bomb revive cannot take one back";
    engine::GameObject* bomb = engine::GameObject::Create("Bomb");
    Form().OpenPopupLoseByBomb(bomb);
    harness.Frames(1, DT);
    ASSERT_TRUE(harness.Click(POPUPS + "PopupLoseByBomb/Panel/ReviveBombBtn"));
    harness.Frames(1, DT);
    ASSERT_TRUE(Shown("PopupBooster"));
    const int left = Form().currentDuration;
    ASSERT_GT(left, 0);

    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Ads"));
    harness.Frames(1, DT);
    EXPECT_EQ(Toasts(), 1) << "the player is told";
    EXPECT_TRUE(Shown("PopupBooster")) << "the popup stays open";
    EXPECT_TRUE(Form().isBlockPlay);
    EXPECT_FALSE(Form().countTween.IsPlaying());
    harness.Advance(static_cast<float>(left) + 2, DT);
    EXPECT_EQ(Form().currentDuration, left) << "the count-down stays paused behind the popup";
    EXPECT_FALSE(Shown("PopupLose")) << "no loss on time opens under the popup";

    // Closing it gives the bomb loss back.
    ASSERT_TRUE(harness.Click(POPUPS + "PopupBooster/Panel/Close"));
    harness.Frames(1, DT);
    EXPECT_TRUE(Shown("PopupLoseByBomb"));
}

}  // namespace
