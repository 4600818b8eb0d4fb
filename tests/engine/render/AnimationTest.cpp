/*
 * Runs skeleton animations and particle systems for a counted number of 60 Hz frames and checks
 * their state just before and just after a time limit. Each fixture has a Make() that builds a
 * fresh object with short known timings, which a test then adjusts before starting playback.
 * Callbacks write into locals captured by reference, so those locals have to live until the last
 * Frames call. Nothing advances between Frames calls, which makes the frame counts the real timing
 * of each test.
 */
#include "engine/core/EngineFixture.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/Sprites.h"

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonMotion;

class SkeletonTest : public EngineTest {
protected:
    // Gives two clips whose lengths the frame counts below rely on: "Hammer" lasts 0.5 s, or 30
    // frames, and "Loop" 1 s, or 60. Changing either one shifts the limits in the tests.
    SkeletonAnimation* Make() {
        auto data = engine::SkeletonData::Create("hammer", engine::Sprites::Get("star"));
        data->AddAnimation("Hammer", 0.5f, SkeletonMotion::Swing).AddAnimation("Loop", 1.0f, SkeletonMotion::Pulse);
        data->AddSkin("gold", engine::Sprites::Get("circle"));
        auto* go = engine::GameObject::Create("Skeleton");
        auto* s = go->AddComponent<SkeletonAnimation>();
        s->skeletonData = data;
        return s;
    }
};

TEST_F(SkeletonTest, OnceCompletesExactlyOnceAfterItsDuration) {
    auto* s = Make();
    int entryCompletes = 0, listenerCompletes = 0;
    s->SetAnimation(0, "Hammer", false)->OnComplete([&](engine::TrackEntry& e) {
        ++entryCompletes;
        EXPECT_EQ(e.name(), "Hammer");
    });
    s->AddCompleteListener([&](engine::TrackEntry&) { ++listenerCompletes; });
    Frames(29);  // 0.483 s
    EXPECT_EQ(entryCompletes, 0);
    // 31 frames are 0.517 s, just past the 0.5 s clip. The 60 after them would show a second
    // completion if the entry fired again.
    Frames(2);
    EXPECT_EQ(entryCompletes, 1);
    Frames(60);
    EXPECT_EQ(entryCompletes, 1);
    EXPECT_EQ(listenerCompletes, 1);
    EXPECT_TRUE(s->GetCurrent(0)->complete);  // holds its last pose
}

TEST_F(SkeletonTest, LoopNeverCompletes) {
    auto* s = Make();
    int completes = 0;
    s->SetAnimation(0, "Loop", true)->OnComplete([&](engine::TrackEntry&) { ++completes; });
    Frames(300);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(s->GetCurrent(0)->complete);
}

TEST_F(SkeletonTest, TimeScaleStretchesTheDuration) {
    auto* s = Make();
    // At half speed the 0.5 s clip needs 1 s of frames: 45 frames advance it by 0.375 s, 61 by
    // 0.508 s.
    s->timeScale = 0.5f;
    bool done = false;
    s->SetAnimation(0, "Hammer", false)->OnComplete([&](engine::TrackEntry&) { done = true; });
    Frames(45);
    EXPECT_FALSE(done);
    Frames(16);
    EXPECT_TRUE(done);
}

TEST_F(SkeletonTest, QueuedAnimationFollowsAndClearEndsTheTrack) {
    auto* s = Make();
    std::vector<std::string> events;
    auto first = s->SetAnimation(0, "Hammer", false);
    first->OnEnd([&](engine::TrackEntry& e) { events.push_back("end " + e.name()); });
    auto next = s->AddAnimation(0, "Loop", true, 0);
    next->OnStart([&](engine::TrackEntry& e) { events.push_back("start " + e.name()); });
    next->OnEnd([&](engine::TrackEntry& e) { events.push_back("end " + e.name()); });
    // 20 frames are 0.33 s, so the first entry is still current; at 32 frames (0.53 s) the queued
    // one has taken over. The looping entry has no end of its own, so its "end" event comes from
    // ClearTrack.
    Frames(20);
    EXPECT_EQ(s->GetCurrent(0), first);
    Frames(12);
    EXPECT_EQ(s->GetCurrent(0), next);
    EXPECT_TRUE(first->complete);
    s->ClearTrack(0);
    EXPECT_EQ(s->GetCurrent(0), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"end Hammer", "start Loop", "end Loop"}));
}

TEST_F(SkeletonTest, CompletionCallbackMayStartTheNextAnimation) {
    auto* s = Make();
    int loops = 0;
    // Captures itself by reference to re-register on each new entry, so it must outlive the
    // frames. Completions 1 and 2 start another run and the third does not: three runs of 30
    // frames fit in 100.
    std::function<void(engine::TrackEntry&)> again = [&](engine::TrackEntry&) {
        if (++loops < 3) s->SetAnimation(0, "Hammer", false)->OnComplete(again);
    };
    s->SetAnimation(0, "Hammer", false)->OnComplete(again);
    Frames(100);
    EXPECT_EQ(loops, 3);
}

TEST_F(SkeletonTest, SkinsSwapTheSpriteAndUnknownAnimationsStillComplete) {
    auto* s = Make();
    EXPECT_EQ(s->CurrentSprite(), engine::Sprites::Get("star"));
    s->SetSkin("gold");
    EXPECT_EQ(s->CurrentSprite(), engine::Sprites::Get("circle"));
    s->Initialize(true);  // back to the data's first skin
    EXPECT_EQ(s->skinName(), "gold");
    bool done = false;
    // The data has no "Appear", yet the entry must complete within 61 frames, or code waiting for
    // its callback would hang.
    s->SetAnimation(1, "Appear", false)->OnComplete([&](engine::TrackEntry&) { done = true; });
    Frames(61);
    EXPECT_TRUE(done);
}

TEST_F(SkeletonTest, PoseMovesWhilePlaying) {
    auto* s = Make();
    s->SetAnimation(0, "Hammer", false);
    // 8 frames are 0.13 s, about a quarter of the swing, where the rotation is well away from
    // rest; fabs accepts either direction.
    Frames(8);
    engine::SkeletonPose mid = s->Pose();
    EXPECT_GT(std::fabs(mid.rotation), 5.0f);
    s->SetAnimation(0, "Loop", true);
    Frames(15);
    EXPECT_GT(s->Pose().scale, 1.01f);
}

class ParticleTest : public EngineTest {
protected:
    engine::ParticleSystem* Make() {
        auto* go = engine::GameObject::Create("Vfx");
        auto* p = go->AddComponent<engine::ParticleSystem>();
        p->startLifetime = {0.5f, 1.0f};
        p->bursts = {{0, 12}};
        p->duration = 0.2f;
        return p;
    }
};

TEST_F(ParticleTest, BurstEmitsItsCountAndEveryParticleExpiresByItsLifetime) {
    auto* p = Make();
    p->Play({2, 3, 0});
    EXPECT_EQ(p->transform()->position(), engine::Vector3(2, 3, 0));
    Frames(1);
    EXPECT_EQ(p->particleCount(), 12);
    for (const auto& q : p->particles()) {
        EXPECT_GE(q.lifetime, 0.5f);
        EXPECT_LE(q.lifetime, 1.0f);
    }
    // With the frame above this makes 28, under the 0.5 s minimum. The next 35 bring it to 63, or
    // 1.05 s, beyond the 1 s maximum.
    Frames(27);  // 0.47 s: no particle is past its shortest lifetime
    EXPECT_EQ(p->particleCount(), 12);
    EXPECT_TRUE(p->IsAlive());
    Frames(35);  // past the longest lifetime
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    // Reseeds before creating anything, so both runs draw the same random sequence and may be
    // evaluated in either order. The positions are compared exactly, without tolerance.
    auto run = [&] {
        engine::Random::InitState(42);
        auto* p = Make();
        p->startSpeed = {1, 5};
        p->Play();
        Frames(10);
        std::vector<float> xs;
        for (const auto& q : p->particles()) xs.push_back(q.position.x);
        engine::Destroy(p->gameObject());
        Frames(1);
        return xs;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ParticleTest, ContinuousRateLoopsAndStopsEmitting) {
    auto* p = Make();
    p->bursts.clear();
    p->rateOverTime = 30;
    p->loop = true;
    // Emission for 60 frames spans two 0.5 s cycles, so 30 a second gives about 30 particles;
    // without looping it would end near 15. The 10 s lifetime keeps expiry out of the counts.
    p->duration = 0.5f;
    p->startLifetime = {10, 10};
    p->Play();
    Frames(60);
    EXPECT_NEAR(p->particleCount(), 30, 1);
    p->Stop();
    Frames(60);
    EXPECT_NEAR(p->particleCount(), 30, 1);  // no new ones; the old ones live on
    EXPECT_TRUE(p->isPlaying());
    p->Stop(true);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, GravityPullsDownAndTheCapHolds) {
    auto* p = Make();
    p->bursts = {{0, 50}};
    p->maxParticles = 20;
    // No start speed, so the fall comes from gravity alone. Passing -1 within 31 frames (0.52 s)
    // takes an acceleration of about 7.5 units per second squared.
    p->startSpeed = {0, 0};
    p->gravityModifier = 1;
    p->startLifetime = {2, 2};
    p->Play();
    Frames(31);
    EXPECT_EQ(p->particleCount(), 20);
    for (const auto& q : p->particles()) EXPECT_LT(q.position.y, -1.0f);
}

}  // namespace
