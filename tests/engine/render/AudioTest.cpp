/*
 * Plays sounds and haptic pulses without an audio device and checks them through the logs that
 * AudioRecorder and Haptics keep. Those logs and the sound and music switches are static, shared
 * by all tests, so the fixture resets them around each one. A test builds a source, plays it,
 * steps frames so that clip time passes, then reads the log for what started and the source for
 * what still runs.
 */
#include "engine/core/EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Haptics.h"

namespace {

using engine::AudioRecorder;

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::AddModule(std::make_shared<engine::AudioModule>(true));
        AudioRecorder::Clear();
        engine::Haptics::Clear();
        engine::AudioSettings::SetSoundOn(true);
        engine::AudioSettings::SetMusicOn(true);
    }
    // Puts the switches back on before the engine is torn down, so a test that turned music off
    // does not silence later ones.
    void TearDown() override {
        engine::AudioSettings::SetSoundOn(true);
        engine::AudioSettings::SetMusicOn(true);
        EngineTest::TearDown();
    }
    engine::AudioSource* Source(const std::string& clip, bool music = false) {
        auto* go = engine::GameObject::Create("Audio");
        auto* s = go->AddComponent<engine::AudioSource>();
        s->clip = engine::AudioClips::Get(clip);
        s->isMusic = music;
        return s;
    }
};

TEST_F(AudioTest, HeadlessPlaysAreRecordedInOrderAndEndWithTheirClip) {
    EXPECT_TRUE(engine::AudioSystem::isNullDevice());
    auto* fx = Source("screw_insert");
    fx->Play();
    fx->PlayOneShot(engine::AudioClips::Get("pop"));
    EXPECT_EQ(AudioRecorder::Names(), (std::vector<std::string>{"screw_insert", "pop"}));
    EXPECT_TRUE(fx->isPlaying());
    float length = fx->clip->length();
    ASSERT_GT(length, 0.05f);
    ASSERT_LT(length, 1.0f);
    // The cast drops the fraction and the 2 extra frames make up for it: a 0.31 s clip gives 18 +
    // 2 = 20 frames, past its 18.6.
    Frames(static_cast<int>(length * 60) + 2);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(AudioTest, LoopingMusicKeepsPlayingAndFollowsTheMusicSwitch) {
    auto* music = Source("music", true);
    music->loop = true;
    music->Play();
    float length = music->clip->length();
    Frames(static_cast<int>(length * 60) + 30);
    EXPECT_TRUE(music->isPlaying());
    engine::AudioSettings::SetMusicOn(false);
    music->Play();
    // Playing with music off is still logged, with volume 0. Entries therefore counts both plays,
    // while CountHeard leaves out the silent one.
    ASSERT_EQ(AudioRecorder::Entries().size(), 2u);
    EXPECT_TRUE(AudioRecorder::Entries()[1].loop);
    EXPECT_EQ(AudioRecorder::Entries()[1].volume, 0);  // still runs, silently
    EXPECT_EQ(AudioRecorder::CountHeard("music"), 1);
    EXPECT_TRUE(music->isPlaying());
    // Sound effects do not follow the music switch.
    Source("ui_click")->Play();
    EXPECT_EQ(AudioRecorder::CountHeard("ui_click"), 1);
}

TEST_F(AudioTest, PlayRestartsStopEndsAndMuteSilences) {
    auto* fx = Source("chime");
    fx->Play();
    Frames(5);
    fx->Play();  // from the start again, one voice
    EXPECT_EQ(engine::AudioSystem::voiceCount(), 1);
    // Five frames had taken the first play to about 0.083 s, so a time under 0.02 s shows that it
    // restarted.
    EXPECT_LT(fx->time(), 0.02f);
    fx->Stop();
    EXPECT_FALSE(fx->isPlaying());
    fx->mute = true;
    fx->Play();
    EXPECT_EQ(AudioRecorder::Entries().back().volume, 0);
    fx->gameObject()->SetActive(false);  // a disabled source stops
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(AudioTest, DelayedPlayStartsAfterItsDelay) {
    auto* fx = Source("reward");
    fx->PlayDelayed(0.2f);
    // 6 frames are 0.1 s, half the delay; 13 are 0.217 s, just past it.
    Frames(6);
    EXPECT_TRUE(AudioRecorder::Entries().empty());
    Frames(7);
    EXPECT_EQ(AudioRecorder::Names(), std::vector<std::string>{"reward"});
}

TEST_F(AudioTest, EveryBuiltInClipSynthesisesWithinRange) {
    for (const std::string& name : engine::AudioClips::Names()) {
        auto clip = engine::AudioClips::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
        float peak = 0;
        // The peak is taken over absolute values, so negative samples count too. The lower bound
        // catches a nearly silent clip, the upper one samples outside -1 to 1.
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << name;
        EXPECT_LE(peak, 1.0f) << name;
    }
    EXPECT_EQ(engine::AudioClips::Get("no-such-clip"), nullptr);
    auto* s = Source("no-such-clip");
    s->Play();  // nothing to play: nothing recorded, no crash
    EXPECT_TRUE(AudioRecorder::Entries().empty());
}

TEST_F(AudioTest, HapticPulsesAreRecordedClamped) {
    engine::Haptics::Pulse(engine::Haptics::MEDIUM);
    engine::Haptics::Pulse(3);
    // The request for 3 is logged as 1, while MEDIUM passes through unchanged.
    EXPECT_EQ(engine::Haptics::Recorded(), (std::vector<float>{engine::Haptics::MEDIUM, 1.0f}));
}

}  // namespace
