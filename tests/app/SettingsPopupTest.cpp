/*
 * Drives the settings popup through real taps on the running game and checks each tap in three
 * places: the save record, the objects on screen, and the recorded sound, vibration, link and
 * consent calls. SetUp installs scripted services, Boot starts the game and waits for the home
 * screen, and the tests open and close the popup from there. Restart quits and boots again on the
 * same folder with the same scripted services, which is how the tests tell a saved choice from one
 * held only in memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Localization.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "foundation/PrefKeys.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "platform/AdServices.h"
#include "platform/IUrlOpener.h"
#include "platform/PlatformServices.h"
#include "platform/ScriptedHaptics.h"
#include "platform/ScriptedMediationService.h"
#include "screens/home/FormHome.h"
#include "screens/home/PopupSetting.h"
#include "support/GameHarness.h"

namespace {

const std::string HOME = "HomeCanvas/FormHome/";
// The paths build on each other, so their order matters: strings in one file are initialised from
// top to bottom.
const std::string SETTING = HOME + "Popups/PopupSetting";
const std::string MAIN = SETTING + "/Panel/Main/";

// Null counts as hidden, so a lookup that yields no object reads as not shown. An object under an
// inactive parent is hidden too.
bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }

// Opens links as a phone does: web addresses, not the social app's own links (no such app here).
struct WebOnlyOpener : platform::IUrlOpener {
    // Each address is noted before it is judged, so tried also holds the refused ones. The false
    // result is what sends the game on from the app link to the web page.
    bool OpenURL(const std::string& url) override {
        tried.push_back(url);
        const bool web = url.rfind("https://", 0) == 0;
        if (web) opened.push_back(url);
        return web;
    }
    std::vector<std::string> tried, opened;
};

class SettingsPopupTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests run side by side do not share saves.
        dataDir =
            testing::TempDir() + "plankora-settings-" + testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dataDir);
        // The fixture keeps its own pointer to each scripted service, so a test can change its
        // script or read its calls while the game uses it.
        mediation = std::make_shared<platform::ScriptedMediationService>();
        platform::AdServices::SetMediation(mediation);
        haptics = std::make_shared<platform::ScriptedHaptics>();
        platform::PlatformServices::SetHaptics(haptics);
        opener = std::make_shared<WebOnlyOpener>();
        platform::PlatformServices::SetUrlOpener(opener);
    }
    void TearDown() override {
        // The game stops before its services are swapped and its folder goes, since it may use
        // both until then.
        h.Stop();
        platform::PlatformServices::UseLocal();
        std::filesystem::remove_all(dataDir);
    }
    void Boot(const std::string& scene = "Home") {
        GameHarness::Options options;
        options.dataDir = dataDir;
        h.Start(scene, options);
        // Waits at most 40 steps of 0.25 s, which is 10 s of game time, and stops as soon as the
        // home form is active.
        for (int i = 0; i < 40 && !(Home() && Home()->isActiveAndEnabled()); ++i) h.Advance(0.25f);
        ASSERT_NE(Home(), nullptr);
        h.Advance(1.0f);
    }
    // Quits as the window's close does, then starts a new run on the same data folder.
    void Restart(const std::string& scene = "Home") {
        // The quit is sent while the game still runs, so its handlers can act before the stop.
        // Boot does not empty the folder, so the next run finds what was saved.
        engine::Application::SendQuit();
        h.Stop();
        platform::AdServices::SetMediation(mediation);
        // The same haptics object goes on into the new run, so its pulse list keeps growing across
        // a restart.
        platform::PlatformServices::SetHaptics(haptics);
        platform::PlatformServices::SetUrlOpener(opener);
        Boot(scene);
    }
    // Gives null until the Home scene is the active one, which lets Boot ask repeatedly while
    // another scene is still up.
    FormHome* Home() const {
        if (engine::SceneManager::GetActiveScene().name() != "Home") return nullptr;
        return UIManager::instance ? UIManager::instance->formHome.get() : nullptr;
    }
    // A reference into the current run's manager: ask again after Restart, and copy a number that
    // is needed for a later comparison.
    DataManager::Data& Data() { return DataManager::instance->dataSaved; }
    bool Shown(const std::string& path) { return Active(h.Find(path)); }
    void OpenSettings() {
        ASSERT_TRUE(h.Click(HOME + "TopBar/Settings"));
        h.Advance(0.5f);
        ASSERT_TRUE(Shown(SETTING));
    }
    void CloseSettings() {
        ASSERT_TRUE(h.Click(SETTING + "/Panel/Close"));
        h.Advance(0.5f);
        ASSERT_FALSE(Shown(SETTING));
    }
    int Clicks() { return engine::AudioRecorder::CountHeard("ui_click"); }
    size_t Pulses() { return haptics->pulses.size(); }

    GameHarness h;
    std::string dataDir;
    std::shared_ptr<platform::ScriptedMediationService> mediation;
    std::shared_ptr<platform::ScriptedHaptics> haptics;
    std::shared_ptr<WebOnlyOpener> opener;
};

TEST_F(SettingsPopupTest, MusicSwitchMutesTheMusicAndComesBackOn) {
    Boot();
    OpenSettings();
    engine::AudioSource* music = SoundManager::instance->backgroundMusic.get();
    ASSERT_TRUE(music && music->isPlaying());
    EXPECT_FALSE(music->mute);
    // Each switch has two faces and the one shown names the present state, so a tap on On turns
    // the music off and brings up Off.
    ASSERT_TRUE(h.Click(MAIN + "Music/On"));
    EXPECT_FALSE(Data().isMusicOn);
    EXPECT_TRUE(music->mute);
    EXPECT_TRUE(Shown(MAIN + "Music/Off"));
    EXPECT_FALSE(Shown(MAIN + "Music/On"));
    ASSERT_TRUE(h.Click(MAIN + "Music/Off"));
    EXPECT_TRUE(Data().isMusicOn);
    EXPECT_FALSE(music->mute);
    EXPECT_TRUE(Shown(MAIN + "Music/On"));
}

TEST_F(SettingsPopupTest, SoundOffIsSilentAndVibrationOffStillClicksWithoutAPulse) {
    Boot();
    OpenSettings();
    // The counts start after the popup has opened, so the tap that opened it is not among them.
    int clicks = Clicks();
    size_t pulses = Pulses();
    ASSERT_TRUE(h.Click(MAIN + "Sound/On"));
    EXPECT_FALSE(Data().isSoundOn);
    // The feedback follows the switch's new value: turning sound off adds 0 clicks, turning it on
    // adds 1. Vibration below behaves the same way with pulses.
    EXPECT_EQ(Clicks(), clicks) << "turning sound off makes no click";
    EXPECT_EQ(Pulses(), pulses + 1);
    ASSERT_TRUE(h.Click(MAIN + "Sound/Off"));
    EXPECT_TRUE(Data().isSoundOn);
    EXPECT_EQ(Clicks(), clicks + 1);

    // Counted afresh, because the sound taps above moved both numbers. Sound is on again here, so
    // a click can be heard.
    clicks = Clicks();
    pulses = Pulses();
    ASSERT_TRUE(h.Click(MAIN + "Vibration/On"));
    EXPECT_FALSE(Data().isVibrate);
    EXPECT_EQ(Clicks(), clicks + 1) << "turning vibration off still clicks";
    EXPECT_EQ(Pulses(), pulses) << "but no pulse";
    ASSERT_TRUE(h.Click(MAIN + "Vibration/Off"));
    EXPECT_TRUE(Data().isVibrate);
    EXPECT_EQ(Pulses(), pulses + 1) << "turning it on pulses";
}

// The switches are kept in the save record: a new run starts with the music muted and the faces as left.
TEST_F(SettingsPopupTest, SwitchesAreSavedAndTheNextRunStartsWithThem) {
    Boot();
    OpenSettings();
    ASSERT_TRUE(h.Click(MAIN + "Music/On"));
    ASSERT_TRUE(h.Click(MAIN + "Sound/On"));
    ASSERT_TRUE(h.Click(MAIN + "Vibration/On"));
    CloseSettings();
    // Reopening within the run shows that the faces are drawn from the record; the restart below
    // shows that the record reached the disk.
    OpenSettings();
    for (const char* row : {"Music", "Sound", "Vibration"}) {
        EXPECT_TRUE(Shown(MAIN + row + "/Off")) << row << " as it was left";
        EXPECT_FALSE(Shown(MAIN + row + "/On")) << row;
    }

    Restart();
    EXPECT_FALSE(Data().isMusicOn);
    EXPECT_FALSE(Data().isSoundOn);
    EXPECT_FALSE(Data().isVibrate);
    EXPECT_TRUE(SoundManager::instance->backgroundMusic->mute);
    const int clicks = Clicks();
    const size_t pulses = Pulses();
    // This tap comes after the counts were taken, so equal counts mean that even opening the popup
    // is silent and still with both switches off.
    OpenSettings();
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(Pulses(), pulses);
    for (const char* row : {"Music", "Sound", "Vibration"}) EXPECT_TRUE(Shown(MAIN + row + "/Off")) << row;
}

TEST_F(SettingsPopupTest, TheConsentButtonShowsOnlyUnderTheConsentRulesAndOpensTheFlow) {
    Boot();
    OpenSettings();
    EXPECT_FALSE(Shown(MAIN + "Consent"));
    CloseSettings();
    // The region changes while the popup is closed, and the button appears at the next opening.
    mediation->script.consentRegion = true;
    OpenSettings();
    ASSERT_TRUE(Shown(MAIN + "Consent"));
    ASSERT_TRUE(h.Click(MAIN + "Consent"));
    int flows = 0;
    // The comparison adds 1 for a consent call and 0 for any other, so a flow started twice would
    // give 2.
    for (const auto& call : mediation->Calls()) flows += call.what == "consent";
    EXPECT_EQ(flows, 1);
}

TEST_F(SettingsPopupTest, TheSocialPagePaysTenGoldenScrewsOnlyTheFirstTime) {
    Boot();
    const int golden = Data().goldenScrew;
    OpenSettings();
    ASSERT_TRUE(Shown(MAIN + "FanPageReward"));
    EXPECT_FALSE(Shown(MAIN + "FanPage"));
    ASSERT_TRUE(h.Click(MAIN + "FanPageReward"));
    // The record is paid at the tap. The count in the top bar is read only further down, after the
    // flight has had time to land.
    EXPECT_EQ(Data().goldenScrew, golden + 10);
    EXPECT_FALSE(Data().isFirstClickFacebook);
    EXPECT_TRUE(Shown(MAIN + "FanPage")) << "the plain face at once";
    EXPECT_FALSE(Shown(MAIN + "FanPageReward"));
    EXPECT_TRUE(opener->tried.empty()) << "the page opens 2 s later";
    // Just past the 2 s delay. The opener refuses the app link and accepts the web page, hence two
    // addresses tried and one opened.
    h.Advance(2.2f);
    ASSERT_EQ(opener->tried.size(), 2u) << "the app link first, then the web page";
    EXPECT_EQ(opener->tried[0], "plankora-social://page/plankora.game");
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_EQ(opener->opened[0], "https://social.plankora.example.invalid/plankora.game");
    h.Advance(4.0f);
    EXPECT_EQ(h.ReadText(HOME + "TopBar/GoldenScrews/Count"), std::to_string(golden + 10)) << "the screws fly home";

    // Later visits: no reward, the page at once.
    CloseSettings();
    OpenSettings();
    EXPECT_TRUE(Shown(MAIN + "FanPage"));
    ASSERT_TRUE(h.Click(MAIN + "FanPage"));
    EXPECT_EQ(Data().goldenScrew, golden + 10);
    // No time is advanced after this tap, so the second opened page shows that the delay belongs
    // to the rewarded visit only.
    EXPECT_EQ(opener->opened.size(), 2u);
}

TEST_F(SettingsPopupTest, ChoosingFrenchRedrawsTheHomeScreenAndTheNextRunKeepsIt) {
    Boot();
    EXPECT_EQ(h.ReadText(HOME + "LevelPill/LevelText"), "LEVEL 1");
    OpenSettings();
    ASSERT_TRUE(h.Click(MAIN + "Language"));
    EXPECT_FALSE(Shown(SETTING + "/Panel/Main"));
    const std::string languages = SETTING + "/Panel/Languages/";
    ASSERT_TRUE(Shown(languages + "en/Tick"));
    ASSERT_TRUE(h.Click(languages + "fr"));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "fr");
    EXPECT_TRUE(Shown(languages + "fr/Tick"));
    EXPECT_FALSE(Shown(languages + "en/Tick"));
    // Read straight after the tap, with no time advanced and the popup still open, so the form
    // behind it was redrawn by the language change itself.
    EXPECT_EQ(h.ReadText(HOME + "LevelPill/LevelText"), "NIVEAU 1");
    EXPECT_EQ(h.ReadText(HOME + "PlayButton/Label"), "Jouer");
    EXPECT_EQ(h.ReadText(SETTING + "/Panel/Header/Title"), "Paramètres");
    ASSERT_TRUE(h.Click(languages + "Back"));
    EXPECT_TRUE(Shown(SETTING + "/Panel/Main"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(PrefKeys::LANGUAGE), "fr");

    // This run starts at Loading instead of directly at Home, so the language must hold on the way
    // through both scenes.
    Restart("Loading");
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "fr");
    EXPECT_EQ(h.ReadText(HOME + "PlayButton/Label"), "Jouer");
}

}  // namespace
