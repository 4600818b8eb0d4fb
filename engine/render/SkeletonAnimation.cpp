/*
 * Plays named animations on numbered tracks and turns their elapsed time into an offset, rotation
 * and scale for one sprite. Each update adds scaled time to the current entry of every track,
 * fires completion, and hands over to queued entries whose start has come. Drawing only reads that
 * state: the pose is computed afresh from the track times and applied to the sprite's placement.
 * Callbacks may change the tracks while they run, so the code settles its own state first, calls
 * copies of the callback lists, and looks the track up again afterwards.
 */
#include "engine/render/SkeletonAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldRenderer.h"

namespace engine {
namespace {

// Progress through the animation from 0 to 1. With a duration of 2 and a track time of 5, a
// looping entry gives fmod(5, 2) / 2 = 0.5, a non-looping one stays at 1. A zero duration counts
// as finished, which also avoids dividing by zero.
float Phase(const TrackEntry& e) {
    float d = e.animation.duration;
    if (d <= 0) return 1;
    if (e.loop) return std::fmod(std::max(0.0f, e.trackTime), d) / d;
    return Mathf::Clamp01(e.trackTime / d);
}

// Adds one entry's motion to the pose; offsets and rotations add up and scales multiply, so tracks
// combine. Played once, each motion is back at the neutral pose when p reaches 1, so a finished
// entry can stay on its track without showing.
void ApplyMotion(const TrackEntry& e, SkeletonPose& pose) {
    if (e.trackTime < 0) return;  // still waiting for its delay
    float p = Phase(e);
    float a = e.animation.amount;
    const float twoPi = 2 * Mathf::PI;
    switch (e.animation.motion) {
        case SkeletonMotion::Idle: break;
        case SkeletonMotion::Pulse:
            pose.scale *= 1 + a * (e.loop ? std::sin(twoPi * p) : std::sin(Mathf::PI * p));
            break;
        case SkeletonMotion::Bounce: pose.offset.y += a * std::sin(Mathf::PI * p); break;
        // A full clockwise turn per pass, whatever the amount.
        case SkeletonMotion::Rotate: pose.rotation -= 360 * p; break;
        case SkeletonMotion::Swing: pose.rotation += a * std::sin(twoPi * p) * (e.loop ? 1 : 1 - p * 0.5f); break;
        case SkeletonMotion::Shake: pose.offset.x += a * std::sin(twoPi * 5 * p) * (e.loop ? 1 : 1 - p); break;
        case SkeletonMotion::Pop: {
            // Grows from nothing to 1 + a over the first 60%, then settles to 1. With a = 0.15: p
            // = 0.3 gives 1.15 * 0.75 = 0.8625, p = 0.6 gives 1.15, p = 0.8 gives 1.075.
            float s = p < 0.6f ? (1 + a) * (1 - (1 - p / 0.6f) * (1 - p / 0.6f)) : Mathf::Lerp(1 + a, 1, (p - 0.6f) / 0.4f);
            pose.scale *= s;
            break;
        }
    }
}

}  // namespace

// Covers destruction without a preceding OnDisable; after one, this is a second removal.
SkeletonAnimation::~SkeletonAnimation() { WorldRenderer::Remove(this); }

void SkeletonAnimation::OnEnable() { WorldRenderer::Add(this); }
void SkeletonAnimation::OnDisable() { WorldRenderer::Remove(this); }

// A skin or track 0 animation set before Start is kept.
void SkeletonAnimation::Start() {
    if (skin_.empty() && !initialSkinName.empty()) SetSkin(initialSkinName);
    if (!animationName.empty() && !GetCurrent(0)) SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

std::shared_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int track, const std::string& animation, bool loopIt,
                                                         float delay) {
    auto e = std::make_shared<TrackEntry>();
    e->trackIndex = track;
    // Without data the entry still plays, for one second with a motion guessed from its name.
    e->animation = skeletonData ? skeletonData->FindAnimation(animation)
                                : SkeletonAnimationInfo{animation, 1.0f, SkeletonData::GuessMotion(animation), 0.1f};
    e->loop = loopIt;
    e->delay = delay;
    return e;
}

void SkeletonAnimation::StartEntry(const std::shared_ptr<TrackEntry>& e) {
    // Iterates a copy, because a callback may add handlers to this same entry and reallocate the
    // vector.
    auto callbacks = e->onStart;
    for (auto& c : callbacks) c(*e);
}

void SkeletonAnimation::EndEntry(const std::shared_ptr<TrackEntry>& e) {
    if (!e) return;
    auto callbacks = e->onEnd;
    for (auto& c : callbacks) c(*e);
}

// Replaces the current entry and drops the queue; onEnd fires for queued entries too, though they
// never started. The new entry is in place before any callback runs, so GetCurrent already returns
// it there. Its onStart fires before this returns.
std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& animation, bool loopIt) {
    Track& t = tracks_[track];
    auto old = t.current;
    auto queued = std::move(t.queue);
    t.queue.clear();
    auto e = MakeEntry(track, animation, loopIt, 0);
    tracks_[track].current = e;
    EndEntry(old);
    for (auto& q : queued) EndEntry(q);
    StartEntry(e);
    return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, const std::string& animation, bool loopIt,
                                                            float delay) {
    Track& t = tracks_[track];
    auto e = MakeEntry(track, animation, loopIt, delay);
    if (!t.current) {
        // On an empty track the delay becomes negative track time: a delay of 0.5 starts at -0.5
        // and shows no motion until it reaches 0. onStart fires at once, not after the wait.
        e->trackTime = -std::max(0.0f, delay);
        t.current = e;
        StartEntry(e);
    } else {
        t.queue.push_back(e);
    }
    return e;
}

void SkeletonAnimation::ClearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    auto current = it->second.current;
    auto queued = std::move(it->second.queue);
    // Erased before the callbacks, so an onEnd handler can start a new animation on this track
    // without losing it.
    tracks_.erase(it);
    EndEntry(current);
    for (auto& q : queued) EndEntry(q);
}

void SkeletonAnimation::ClearTracks() {
    // Indices are gathered first because ClearTrack erases from the map and its callbacks may
    // insert.
    std::vector<int> indices;
    for (auto& [i, t] : tracks_) indices.push_back(i);
    for (int i : indices) ClearTrack(i);
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.current;
}

int SkeletonAnimation::AddCompleteListener(TrackEntry::Callback callback) {
    int id = nextListener_++;
    completeListeners_[id] = std::move(callback);
    return id;
}

void SkeletonAnimation::RemoveCompleteListener(int id) { completeListeners_.erase(id); }

void SkeletonAnimation::SetSkin(const std::string& skin) {
    // An unknown skin is still stored; CurrentSprite then falls back to the data's own sprite.
    if (!skin.empty() && skeletonData && !skeletonData->skins.empty() && !skeletonData->skins.count(skin))
        Log::Warning("Skeleton: '" + skeletonData->name + "' has no skin '" + skin + "'");
    skin_ = skin;
}

void SkeletonAnimation::Initialize(bool overwrite) {
    if (!overwrite && !tracks_.empty()) return;
    // Dropped entries get no onEnd here, unlike with ClearTracks.
    tracks_.clear();
    std::string skin = initialSkinName;
    if (skin.empty() && skeletonData && !skeletonData->skins.empty()) skin = skeletonData->skins.begin()->first;
    skin_ = skin;
    if (!animationName.empty()) SetAnimation(0, animationName, loop);
}

void SkeletonAnimation::Advance(float dt) {
    if (dt < 0) return;
    std::vector<int> indices;
    for (auto& [i, t] : tracks_) indices.push_back(i);
    for (int i : indices) AdvanceTrack(i, dt * timeScale);
}

void SkeletonAnimation::AdvanceTrack(int index, float dt) {
    auto it = tracks_.find(index);
    if (it == tracks_.end() || !it->second.current) return;
    auto e = it->second.current;
    e->trackTime += dt * e->timeScale;
    // Queued entries take over when their start comes (relative to the start of the one before).
    while (true) {
        // A callback may have replaced or cleared the entry; then it is no longer ours to advance.
        if (!CompleteIfDone(index, e)) return;
        it = tracks_.find(index);
        if (it->second.queue.empty()) return;
        auto next = it->second.queue.front();
        // A positive delay counts from the previous start, otherwise from its end. With duration 1
        // and delay -0.2 the next entry starts at 0.8; if the track time is 0.9, it begins at 0.1,
        // so no time is lost. A long step can pass through several entries.
        float startAt = next->delay > 0 ? next->delay : e->animation.duration + next->delay;
        if (e->trackTime < startAt) return;
        it->second.queue.pop_front();
        next->trackTime = e->trackTime - startAt;
        it->second.current = next;
        EndEntry(e);
        StartEntry(next);
        // onEnd or onStart may have changed the track; go on only if the new entry still holds it.
        it = tracks_.find(index);
        if (it == tracks_.end() || it->second.current != next) return;
        e = next;
    }
}

bool SkeletonAnimation::CompleteIfDone(int index, const std::shared_ptr<TrackEntry>& e) {
    if (!e->loop && !e->complete && e->trackTime >= e->animation.duration) {
        // Set before the callbacks, so one that advances the animation again cannot fire
        // completion twice.
        e->complete = true;
        auto callbacks = e->onComplete;
        for (auto& c : callbacks) c(*e);
        auto listeners = completeListeners_;
        for (auto& [id, c] : listeners) c(*e);
    }
    auto it = tracks_.find(index);
    return it != tracks_.end() && it->second.current == e;
}

SkeletonPose SkeletonAnimation::Pose() const {
    SkeletonPose pose;
    for (auto& [i, t] : tracks_)
        if (t.current) ApplyMotion(*t.current, pose);
    return pose;
}

std::shared_ptr<Sprite> SkeletonAnimation::CurrentSprite() const {
    if (!skeletonData) return nullptr;
    if (auto it = skeletonData->skins.find(skin_); it != skeletonData->skins.end() && it->second) return it->second;
    return skeletonData->sprite;
}

// Copies the settings only; tracks, listeners and the current skin stay behind, and the copy
// begins from its own Start.
std::unique_ptr<Component> SkeletonAnimation::Clone() const {
    auto c = std::make_unique<SkeletonAnimation>();
    c->skeletonData = skeletonData;
    c->animationName = animationName;
    c->loop = loop;
    c->initialSkinName = initialSkinName;
    c->timeScale = timeScale;
    c->useUnscaledTime = useUnscaledTime;
    c->color = color;
    c->sortingOrder = sortingOrder;
    c->sortingLayerID = sortingLayerID;
    return c;
}

void SkeletonAnimation::EmitWorld(DrawList& list, const WorldView& view) {
    auto sprite = CurrentSprite();
    if (!sprite || color.a <= 0) return;
    SpritePlacement pl = SpritePlacement::FromTransform(*transform());
    SkeletonPose pose = Pose();
    float r = pose.rotation * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    auto turn = [&](Vector2 v) { return Vector2(v.x * c - v.y * s, v.x * s + v.y * c) * pose.scale; };
    // The offset is measured in the sprite's axes before they are turned and scaled, so a bounce
    // keeps its direction and height while other tracks rotate or pulse.
    pl.origin += pl.axisX * pose.offset.x + pl.axisY * pose.offset.y;
    pl.axisX = turn(pl.axisX);
    pl.axisY = turn(pl.axisY);
    if (SpriteDrawer::OffScreen(view, *sprite, pl)) return;
    SpriteLook look;
    look.color = color;
    SpriteDrawer::Emit(list, view, *sprite, pl, look, Time::unscaledTime);
}

}  // namespace engine
