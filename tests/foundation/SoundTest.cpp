/*
 * Drives the sound and vibration managers and checks what they play through a recorder and a
 * scripted haptics device. SetUp places the saved data, then the sound manager, whose music starts
 * at once. Tests change settings through the manager or directly in the save, step frames to let
 * delayed sounds start, and read the recorded clips back in play order. Effects share one source
 * and music has another, so a later effect can replace an earlier one.
 */
#include <memory>
#include <string>
#include <vector>

#include "PoolsFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "foundation/DataManager.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "foundation/VibrationManager.h"
#include "platform/ScriptedHaptics.h"

using engine::AudioRecorder;

namespace {

class SoundTest : public PoolsTest {
protected:
    // The recorder is cleared before the sound manager exists, so the log begins with the track
    // that the manager starts by itself. Clearing it later would lose the "music_game" entry that
    // the music test expects first.
    void SetUp() override {
        PoolsTest::SetUp();
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        AudioRecorder::Clear();
        sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    // Returns clip names in play order with music left out, so the track started in SetUp does not
    // disturb the effect checks.
    std::vector<std::string> Effects() const {
        std::vector<std::string> names;
        for (const auto& entry : AudioRecorder::Entries())
            if (!entry.music) names.push_back(entry.clip);
        return names;
    }
    std::vector<std::string> Music() const {
        std::vector<std::string> names;
        for (const auto& entry : AudioRecorder::Entries())
            if (entry.music) names.push_back(entry.clip);
        return names;
    }
    DataManager* data = nullptr;
    SoundManager* sound = nullptr;
};

}  // namespace

TEST_F(SoundTest, EachKindPlaysItsClipOnTheEffectsSourceWhileSoundIsOn) {
    struct Case {
        SOUND_TYPE type;
        const char* clip;
    };
    const Case cases[] = {{SOUND_TYPE::SCREW_REMOVE, "screw_remove"}, {SOUND_TYPE::SCREW_INSERT, "screw_insert"},
                          {SOUND_TYPE::UI_CLICK, "ui_click"},         {SOUND_TYPE::POPUP_CLICK, "popup_click"},
                          {SOUND_TYPE::GAME_WIN, "win"},              {SOUND_TYPE::REWARD, "reward"},
                          {SOUND_TYPE::SPIN, "spin"}};
    for (bool soundOn : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.clip) + (soundOn ? " with sound on" : " with sound off"));
            // The setting goes through the manager each time, which also writes the save; the last
            // pass leaves it off, as the final check expects.
            sound->ChangeSoundSetting(soundOn);
            AudioRecorder::Clear();
            sound->PlaySound(c.type);
            Frames(20);  // past the reward's delay
            if (soundOn) {
                EXPECT_EQ(Effects(), std::vector<std::string>{c.clip});
                // A muted source still leaves an entry, at volume 0, so being heard is checked
                // apart from being played.
                EXPECT_EQ(AudioRecorder::CountHeard(c.clip), 1);
            } else {
                EXPECT_TRUE(Effects().empty());
                EXPECT_FALSE(engine::Tween::IsTweening(sound));  // nothing scheduled either
            }
        }
    }
    EXPECT_FALSE(data->dataSaved.isSoundOn);
}

TEST_F(SoundTest, RewardStartsAFifthOfASecondLaterWithWhatTheSourceHoldsThen) {
    engine::Time::timeScale = 0;  // real time: a paused game still hears it
    sound->PlaySound(SOUND_TYPE::REWARD);
    Frames(6);  // 0.1 s
    EXPECT_TRUE(Effects().empty());
    // 13 frames at 60 a second come to about 0.217 s, just past the 0.2 s delay.
    Frames(7);
    engine::Time::timeScale = 1;
    EXPECT_EQ(Effects(), std::vector<std::string>{"reward"});

    AudioRecorder::Clear();
    sound->PlaySound(SOUND_TYPE::REWARD);
    Frames(3);
    // The click puts its own clip on the shared source while the reward waits. When the delay
    // ends, the source plays what it holds, so the click sounds twice and the reward clip not at
    // all.
    sound->PlaySound(SOUND_TYPE::UI_CLICK);
    Frames(15);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"ui_click", "ui_click"}));
}

// The scene change stops a reward sound that is still waiting: the sound manager is kept across scenes
// (as the game places it), and the change goes through UIManager as every caller's does.
TEST_F(SoundTest, ASceneChangeSilencesAWaitingRewardSound) {
    // The manager already woke in SetUp, so its object is also kept by hand and does not depend on
    // the flag being read later.
    sound->isDontDestroy = true;
    engine::DontDestroyOnLoad(sound->gameObject());
    // Scenes are registered under their enum values, since the loads below use the same cast.
    for (Scene scene : {Scene::Loading, Scene::Home, Scene::Game, Scene::Challenge})
        engine::SceneManager::Register(static_cast<int>(scene), SceneName(scene), [] {});
    engine::SceneManager::LoadScene(static_cast<int>(Scene::Home));
    Frames(1);
    UIManager* ui = UIManager::Create();
    Frames(1);
    AudioRecorder::Clear();
    sound->PlaySound(SOUND_TYPE::REWARD);
    ui->ChangeScene(Scene::Game);
    // One second covers both the scene change and the 0.2 s wait, so a reward that survived would
    // have been recorded.
    Frames(60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Game");
    EXPECT_TRUE(Effects().empty());
}

TEST_F(SoundTest, TwoEffectsInOneFrameLeaveOnlyTheSecondPlaying) {
    // The count is compared with a starting value because the music already holds a voice. Two
    // effects add one voice, not two, as the second takes over the source.
    int before = engine::AudioSystem::voiceCount();
    sound->PlaySound(SOUND_TYPE::SCREW_REMOVE);
    sound->PlaySound(SOUND_TYPE::SCREW_INSERT);
    EXPECT_EQ(engine::AudioSystem::voiceCount(), before + 1);
    EXPECT_EQ(sound->soundFx->clip->name, "screw_insert");
    EXPECT_TRUE(sound->soundFx->isPlaying());
}

TEST_F(SoundTest, MusicSwitchesTrackOnceAndTheSwitchOnlyMutes) {
    EXPECT_EQ(Music(), std::vector<std::string>{"music_game"});  // a new manager is on the game track
    // Asking for the track that is already on adds no entry, so the music does not start over.
    sound->PlaySoundBackground(BACKGROUND_TYPE::GAME);
    EXPECT_EQ(Music().size(), 1u);
    sound->PlaySoundBackground(BACKGROUND_TYPE::HOME);
    sound->PlaySoundBackground(BACKGROUND_TYPE::HOME);
    EXPECT_EQ(Music(), (std::vector<std::string>{"music_game", "music_home"}));
    EXPECT_TRUE(AudioRecorder::Entries().back().loop);

    sound->ChangeMusicSetting(false);
    EXPECT_FALSE(data->dataSaved.isMusicOn);
    EXPECT_TRUE(sound->backgroundMusic->mute);
    sound->PlaySoundBackground(BACKGROUND_TYPE::GAME);  // switched and started while muted
    EXPECT_EQ(Music().back(), "music_game");
    EXPECT_EQ(AudioRecorder::Entries().back().volume, 0);
    sound->ChangeMusicSetting(true);
    // The third entry comes from the switch made while muted. Unmuting adds no fourth, so the
    // track keeps its position.
    EXPECT_EQ(Music().size(), 3u);  // unmuted, not restarted
    EXPECT_FALSE(sound->backgroundMusic->mute);
    EXPECT_TRUE(sound->backgroundMusic->isPlaying());

    // Values without a clip change nothing: the track stays, and the 20 frames give a delayed
    // effect time to show.
    sound->PlaySoundBackground(static_cast<BACKGROUND_TYPE>(7));
    sound->PlaySound(static_cast<SOUND_TYPE>(9));
    Frames(20);
    EXPECT_EQ(Music().size(), 3u);
    EXPECT_TRUE(Effects().empty());
}

// OnStart is called by hand, once for each state, to show that it both sets and lifts the mute
// from the save.
TEST_F(SoundTest, OnStartAppliesTheSavedSwitches) {
    data->dataSaved.isMusicOn = false;
    data->dataSaved.isSoundOn = false;
    sound->OnStart();
    EXPECT_TRUE(sound->backgroundMusic->mute);
    EXPECT_TRUE(sound->soundFx->mute);
    data->dataSaved.isMusicOn = true;
    data->dataSaved.isSoundOn = true;
    sound->OnStart();
    EXPECT_FALSE(sound->backgroundMusic->mute);
    EXPECT_FALSE(sound->soundFx->mute);
}

TEST_F(SoundTest, VibrationFollowsItsSwitchExceptTheDefaultVibration) {
    using platform::HapticPulse;
    // The test keeps its own shared pointer so that it can read the pulses after handing the
    // device over.
    auto haptics = std::make_shared<platform::ScriptedHaptics>();
    platform::PlatformServices::SetHaptics(haptics);
    struct Case {
        bool on;
        std::vector<HapticPulse> expected;
    };
    // The pulses follow the order of the three calls below. With the switch off, only the last
    // call still reaches the device.
    const Case cases[] = {{true, {HapticPulse::Medium, HapticPulse::Heavy, HapticPulse::DefaultVibration}},
                          {false, {HapticPulse::DefaultVibration}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on ? "vibration on" : "vibration off");
        data->dataSaved.isVibrate = c.on;
        haptics->pulses.clear();
        VibrationManager::TriggerVibrate();
        VibrationManager::TriggerWarning();
        VibrationManager::TriggerDefault();
        EXPECT_EQ(haptics->pulses, c.expected);
    }
    // ChangeMusicSetting flips the vibration flag. The loop ended with it off, so two calls give
    // on and then off.
    VibrationManager::ChangeMusicSetting();
    EXPECT_TRUE(data->dataSaved.isVibrate);
    VibrationManager::ChangeMusicSetting();
    EXPECT_FALSE(data->dataSaved.isVibrate);
}
