#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/UndoManager.h"
#include "engine/core/Transform.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/IBattlePassManager.h"
#include "foundation/Seam.h"
#include "foundation/UserConfigManager.h"
#include "platform/AdServices.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RemoteConfig.h"
#include "platform/ReportingServices.h"
#include "platform/ScriptedMediationService.h"
#include "screens/game/FormGame.h"
#include "services/BackendManager.h"
#include "support/GameHarness.h"
#include "support/SentEvents.h"

constexpr float DT = 1.0f / 20.0f;  // coarse frames: whole count-downs run in these tests
inline const std::string POPUPS = "GameCanvas/Popups/";
inline const std::string PAY = "GameCanvas/Popups/PopupBooster/Panel/PaymentRow/";

inline bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }

// The battle pass as the screens reach it, counting the end-of-level checks and passing every call on.
struct PassChecks : IBattlePassManager {
    IBattlePassManager* pass = nullptr;
    int checks = 0;
    int closes = 0;
    void AddWoodsDrop(int numbDrop) override {
        if (pass) pass->AddWoodsDrop(numbDrop);
    }
    void CheckEndgameClaimPoint() override {
        ++checks;
        if (pass) pass->CheckEndgameClaimPoint();
    }
    void CloseEndGamePanel() override {
        ++closes;
        if (pass) pass->CloseEndGamePanel();
    }
};

// The game scene of the headless game with what the game screen sends recorded where it ends up: the
// analytics events, the ads the mediation service shows, the battle pass's end-of-level checks and the
// popup sound each opening of the lose popup plays. Each test sets the save record and (re)loads the
// game scene at the step it needs.
class GameScreenTest : public testing::Test {
protected:
    void SetUp() override {
        mediation = std::make_shared<platform::ScriptedMediationService>();
        mediation->autoFinish = true;
        platform::AdServices::SetMediation(mediation);
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::ReportingServices::SetAnalytics(analytics);
        harness.Start("Game");
        engine::Settings::Set("build_flavour", "\"release\"");
        passChecks.pass = Seam<IBattlePassManager>::Peek();
        Seam<IBattlePassManager>::Plug(&passChecks);
        harness.Advance(1.0f, DT);
        // Remote configuration is copied in and the per-user records read from it; tests then set the
        // values freely.
        auto settled = [] {
            BackendManager* backend = BackendManager::Peek();
            UserConfigManager* user = UserConfigManager::Instance.get();
            return (!backend || backend->IsRemoteConfigDone()) && (!user || user->isGetData);
        };
        for (int i = 0; i < 100 && !settled(); ++i) {
            platform::RemoteConfig::DefaultInstance().WaitIdle(1);
            harness.Advance(0.1f, DT);
        }
        ASSERT_TRUE(settled());
        // Step 2 opens with its warning unless a test turns the start-booster panel on.
        if (UserConfigManager::Instance) UserConfigManager::Instance->boosterConfigData.status = 0;
    }
    void TearDown() override { harness.Stop(); }

    DataManager::Data& Save() { return DataManager::instance->dataSaved; }
    GameConfig& Config() { return *GameConfig::instance; }
    FormGame& Form() {
        FormGame* form = FormGame::Current();
        EXPECT_NE(form, nullptr);
        return *form;
    }
    bool Shown(const std::string& popup) { return Active(harness.Find(POPUPS + popup)); }
    // The one currency button the open booster popup shows (its name says the currency and the tier,
    // its label the price), or "" when it shows none or several.
    std::string CurrencyButton() {
        std::string shown;
        int count = 0;
        for (const char* name : {"TicketClaimBtn", "TicketTwiceClaimBtn", "TicketThriceClaimBtn", "SilverTicketClaimBtn",
                                 "SilverTicketTwiceClaimBtn", "SilverTicketThriceClaimBtn"})
            if (Active(harness.Find(PAY + name))) {
                shown = name;
                ++count;
            }
        return count == 1 ? shown : "";
    }
    // What was sent since the last Play, each as "name|value|value...": analytics events with their
    // parameter values, "interstitial|placement" and "rewarded|placement" for ads shown,
    // "battle_pass_check", and "open_popup_lose" for each popup sound heard (only the lose popup opens
    // one in the tests that count it).
    std::vector<std::string> Events() const {
        std::vector<std::string> events = SentEvents(*analytics, *mediation, adsMark);
        for (int i = 0; i < passChecks.checks; ++i) events.push_back("battle_pass_check");
        const int sounds = engine::AudioRecorder::CountHeard("popup_click") - popupSoundsMark;
        for (int i = 0; i < sounds; ++i) events.push_back("open_popup_lose");
        return events;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& e : Events()) n += e.rfind(prefix, 0) == 0;
        return n;
    }
    std::string Last(const std::string& prefix) const {
        const std::vector<std::string> events = Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->rfind(prefix, 0) == 0) return *it;
        return "";
    }
    void ClearEvents() {
        analytics->Clear();
        adsMark = mediation->Calls().size();
        passChecks.checks = 0;
        popupSoundsMark = engine::AudioRecorder::CountHeard("popup_click");
    }

    // Loads the game scene at a level index and step, with the balances given; waits until it runs.
    void Play(int level, bool step2, int goldenScrew = 0) {
        Load(level, step2, goldenScrew);
        harness.Advance(0.6f, DT);  // past the fade-in
        ClearEvents();
    }
    // The load of Play alone: what the step's start sends is kept, and no time has passed yet.
    void Load(int level, bool step2, int goldenScrew = 0) {
        Save().level = level;
        Save().indexLevel = level;
        Save().isNextLevel = step2;
        Save().goldenScrew = goldenScrew;
        Save().silverTicket = 20;
        Save().ticket = 20;
        ClearEvents();
        engine::Ref<engine::GameObject> old(harness.Find("GameCanvas"));
        engine::SceneManager::LoadScene(2);
        harness.Frames(2, DT);
        ASSERT_FALSE(old) << "the old game scene is gone";
        ASSERT_NE(harness.Find("GameCanvas"), nullptr);
    }
    // Moves one screw into a free hole by two taps on the board, as the player would; true once the move
    // can be taken back.
    bool MakeAMove() {
        if (!Level::Instance || !GamePlay::instance) return false;
        for (const auto& from : Level::Instance->holes) {
            if (!from || !from->hasScrew || from->hasLock) continue;
            for (const auto& to : Level::Instance->holes) {
                if (!to || to->hasScrew || to->hasLock) continue;
                auto at = [](const engine::Ref<Hole>& hole) {
                    engine::Vector3 p = hole->transform()->position();
                    return engine::Vector2{p.x, p.y};
                };
                GamePlay::instance->HandleTap(at(from));
                harness.Frames(2, DT);
                GamePlay::instance->HandleTap(at(to));
                harness.Frames(10, DT);
                if (UndoManager::Ins()->CheckCanUndo()) return true;
            }
        }
        return false;
    }
    // Step 2 starts behind the warning: wait until it has closed and the count-down runs.
    void PassWarning() {
        harness.Advance(0.6f, DT);
        ASSERT_TRUE(Shown("PopupWarning"));
        harness.Advance(2.4f, DT);
        ASSERT_FALSE(Shown("PopupWarning"));
    }
    // Frames until the scene changed (fade out, load, fade in): the old screen is gone and a new one runs.
    void AwaitSceneChange(engine::Ref<engine::GameObject> old, float limit = 6) {
        float waited = 0;
        while ((old || !harness.Find("GameCanvas")) && waited < limit) {
            harness.Advance(0.1f, DT);
            waited += 0.1f;
        }
        ASSERT_FALSE(old) << "the game scene was not loaded again";
        ASSERT_NE(harness.Find("GameCanvas"), nullptr);
        harness.Advance(0.5f, DT);
    }
    std::string TimeText() { return harness.ReadText("GameCanvas/HUD/LevelBar/Timer/TimeCount"); }
    int ExpectedStep2Time(int level) {
        int time = 180;  // the screen's own value when the play-time list is too short
        if (level < static_cast<int>(Config().allPlayTimeStage2.size())) {
            time = Config().allPlayTimeStage2[level].timePlay;
            auto remote = UserConfigManager::Instance ? UserConfigManager::Instance->GetLevelRemoteConfig(level + 1)
                                                      : std::nullopt;
            if (remote && remote->step2Time >= 1) time = remote->step2Time;
            else if (time <= 0) time = 180;
        }
        return static_cast<int>(Config().timePlayScale * static_cast<float>(time));
    }

    GameHarness harness;
    std::shared_ptr<platform::ScriptedMediationService> mediation;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
    PassChecks passChecks;
    size_t adsMark = 0;
    int popupSoundsMark = 0;
};
