#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "board/BoardHint.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/LevelPrefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Camera.h"
#include "foundation/BoosterManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/UIManager.h"
#include "foundation/UserConfigManager.h"
#include "platform/AdServices.h"
#include "platform/PlatformServices.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ReportingServices.h"
#include "platform/ScriptedMediationService.h"
#include "platform/ScriptedShareSheet.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"
#include "screens/game/PopupBoosterUI.h"
#include "support/GameHarness.h"
#include "support/SentEvents.h"

// The game scene of the headless game for the booster tests: rewarded ads that fill (each test says
// whether they finish by themselves), a share sheet and analytics that record, and helpers to load a
// level step with given balances, to read what the booster popup offers and to play moves by taps.
class BoosterFixture : public testing::Test {
public:
    static constexpr float DT = 1.0f / 20.0f;
    inline static const std::string POPUPS = "GameCanvas/Popups/";
    inline static const std::string BOOSTER = "GameCanvas/Popups/PopupBooster/Panel/";
    inline static const std::string ROW = "GameCanvas/Popups/PopupBooster/Panel/PaymentRow/";

    void SetUp() override {
        mediation = std::make_shared<platform::ScriptedMediationService>();
        mediation->autoFinish = true;
        mediation->script.fill = true;
        mediation->script.loadLatency = 0.1f;
        platform::AdServices::SetMediation(mediation);
        analytics = std::make_shared<platform::RecordingAnalytics>();
        platform::ReportingServices::SetAnalytics(analytics);
        share = std::make_shared<platform::ScriptedShareSheet>();
        platform::PlatformServices::SetShareSheet(share);
        harness.Start("Game");
        engine::Settings::Set("build_flavour", "\"release\"");
        harness.Advance(1.0f, DT);
    }
    void TearDown() override {
        PopupBooster::userBoosterHammer = nullptr;
        PopupBoosterUI::checkHammer = nullptr;
        FormGame::reviveBombItem = nullptr;
        FormGame::bombTypeOf = nullptr;
        BoosterManager::GetInstance().ResetBooster();
        harness.Stop();
    }

    DataManager::Data& Save() { return DataManager::instance->dataSaved; }
    GameConfig& Config() { return *GameConfig::instance; }
    FormGame& Form() {
        FormGame* form = FormGame::Current();
        EXPECT_NE(form, nullptr);
        return *form;
    }
    PopupBooster& Booster() { return *Form().popupBooster; }
    static bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }
    bool Shown(const std::string& popup) { return Active(harness.Find(POPUPS + popup)); }

    // Loads the game scene at a level index and step with those balances; step 2 waits until the warning
    // (or the start-booster panel, left open) is done with.
    void Play(int level, bool step2, int tickets = 20, int silver = 20, const BoardData* board = nullptr) {
        Save().level = level;
        Save().indexLevel = level;
        Save().isNextLevel = step2;
        Save().ticket = tickets;
        Save().silverTicket = silver;
        Save().isOpenHint = false;
        if (board) LevelManager::boardOverride = LevelPrefab::Make(*board);
        engine::Ref<engine::GameObject> old(harness.Find("GameCanvas"));
        engine::SceneManager::LoadScene(2);
        harness.Frames(2, DT);
        ASSERT_FALSE(old) << "the old game scene is gone";
        ASSERT_NE(harness.Find("GameCanvas"), nullptr);
        harness.Advance(0.6f, DT);
        if (step2 && !StartBoosterDue()) {
            harness.Advance(3.0f, DT);
            ASSERT_FALSE(Shown("PopupWarning"));
        }
        ClearEvents();
    }
    bool StartBoosterDue() {
        const auto& rule = UserConfigManager::Instance->boosterConfigData;
        return rule.status == 1 && Save().level >= rule.levelRequest;
    }

    // The payment buttons the booster popup shows now, by name.
    std::set<std::string> Offered() {
        std::set<std::string> shown;
        for (const char* name : {"TicketClaimBtn", "TicketTwiceClaimBtn", "TicketThriceClaimBtn",
                                 "SilverTicketClaimBtn", "SilverTicketTwiceClaimBtn", "SilverTicketThriceClaimBtn",
                                 "AdsClaimBtn", "AdsClaimCountBtn", "ShareClaimBtn", "SkipAdsHolder"})
            if (Active(harness.Find(ROW + name))) shown.insert(name);
        return shown;
    }
    // Taps a payment button of the open booster popup and lets the paid booster take effect.
    testing::AssertionResult Pay(const std::string& button, float settle = 0.6f) {
        testing::AssertionResult clicked = harness.Click(ROW + button);
        if (clicked) harness.Advance(settle, DT);
        return clicked;
    }
    // Lets the popup's pop-in end so its buttons sit where they belong.
    void Settle() { harness.Advance(0.4f, DT); }

    // Analytics events since the last ClearEvents as "name|value|...", and the rewarded and interstitial
    // ads shown as "rewarded|placement" and "interstitial|placement".
    std::vector<std::string> Events() const {
        std::vector<std::string> events = SentEvents(*analytics, *mediation, adsMark);
        return events;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& e : Events()) n += e.rfind(prefix, 0) == 0;
        return n;
    }
    // Events starting with one of the prefixes, in order.
    std::vector<std::string> Matching(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> out;
        for (const std::string& e : Events())
            for (const std::string& p : prefixes)
                if (e.rfind(p, 0) == 0) {
                    out.push_back(e);
                    break;
                }
        return out;
    }
    void ClearEvents() {
        analytics->Clear();
        adsMark = mediation->Calls().size();
    }

    // ---- The board ----
    Hole* FindHole(int id) { return Level::Instance ? BoardHint::FindHole(*Level::Instance, id) : nullptr; }
    // A tap on a hole (or its screw) where the player would tap it on screen.
    void TapHole(int id) {
        Hole* hole = FindHole(id);
        ASSERT_NE(hole, nullptr) << "no hole " << id;
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(hole->transform()->position());
        harness.Tap({screen.x, screen.y});
        harness.Frames(1, DT);
    }
    // A move by taps, then time for the plates to settle.
    void MoveByTaps(const BoardHint::Move& move, float settle = 1.0f) {
        TapHole(move.fromHole);
        TapHole(move.toHole);
        harness.Advance(settle, DT);
    }
    // The first move of the board's recorded solution.
    BoardHint::Move FirstRecordedMove() {
        auto solution = BoardHint::RecordedSolution(Level::Instance->boardName);
        EXPECT_TRUE(solution && !solution->empty()) << Level::Instance->boardName;
        return solution && !solution->empty() ? solution->front() : BoardHint::Move{};
    }
    std::vector<int> ScrewedHoles() {
        std::vector<int> ids;
        for (auto& hole : Level::Instance->holes)
            if (hole && hole->hasScrew) ids.push_back(hole->id);
        return ids;
    }

    GameHarness harness;
    std::shared_ptr<platform::ScriptedMediationService> mediation;
    std::shared_ptr<platform::RecordingAnalytics> analytics;
    std::shared_ptr<platform::ScriptedShareSheet> share;
    size_t adsMark = 0;
};
