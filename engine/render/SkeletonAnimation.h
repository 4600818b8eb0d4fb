#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SkeletonData.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class Sprite;

// One animation playing (or queued) on a track.
struct TrackEntry {
    using Callback = std::function<void(TrackEntry&)>;
    int trackIndex = 0;
    SkeletonAnimationInfo animation;
    bool loop = false;
    float delay = 0;      // when queued: seconds after the previous entry started (<= 0: after it ends, plus this)
    float trackTime = 0;  // seconds played
    float timeScale = 1;
    bool complete = false;
    std::vector<Callback> onStart, onComplete, onEnd;

    TrackEntry& OnStart(Callback c) { onStart.push_back(std::move(c)); return *this; }
    // Once, when a non-looping animation reaches its end; a looping one never completes.
    TrackEntry& OnComplete(Callback c) { onComplete.push_back(std::move(c)); return *this; }
    // When the entry is replaced or its track cleared.
    TrackEntry& OnEnd(Callback c) { onEnd.push_back(std::move(c)); return *this; }
    const std::string& name() const { return animation.name; }
    float duration() const { return animation.duration; }
};

// The pose the animations give the sprite, relative to its transform.
struct SkeletonPose {
    Vector2 offset;
    float rotation = 0;  // degrees, counter-clockwise
    float scale = 1;
};

// Stand-in for a skeletal animation: plays named animations on tracks (set, queue, clear, time scale,
// skins) and draws its skin's sprite pulsing, bouncing or turning accordingly.
class SkeletonAnimation : public Component, public WorldDrawable {
public:
    ~SkeletonAnimation() override;

    std::shared_ptr<SkeletonData> skeletonData;
    std::string animationName;  // played on track 0 at Start when set
    bool loop = true;
    std::string initialSkinName;
    float timeScale = 1;
    bool useUnscaledTime = false;
    Color color = Color::white();
    int sortingOrder = 0;
    int sortingLayerID = 0;

    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& animation, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& animation, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    // Listeners for every track's events.
    int AddCompleteListener(TrackEntry::Callback callback);
    void RemoveCompleteListener(int id);

    void SetSkin(const std::string& skin);
    const std::string& skinName() const { return skin_; }
    // Drops the tracks and goes back to the initial skin (or the data's first skin).
    void Initialize(bool overwrite = true);

    // Advances the tracks (Update calls it with the frame's time).
    void Advance(float dt);
    SkeletonPose Pose() const;
    std::shared_ptr<Sprite> CurrentSprite() const;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

    int SortingLayerValue() const override { return sortingLayerID; }
    int SortingOrderValue() const override { return sortingOrder; }
    int CreationOrder() const override { return GetInstanceID(); }
    void EmitWorld(DrawList& list, const WorldView& view) override;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& animation, bool loop, float delay);
    void EndEntry(const std::shared_ptr<TrackEntry>& entry);
    void StartEntry(const std::shared_ptr<TrackEntry>& entry);
    void AdvanceTrack(int index, float dt);
    // Fires the completion once; false when a callback took the entry off its track.
    bool CompleteIfDone(int index, const std::shared_ptr<TrackEntry>& entry);
    std::map<int, Track> tracks_;
    std::map<int, TrackEntry::Callback> completeListeners_;
    int nextListener_ = 1;
    std::string skin_;
};

}  // namespace engine
