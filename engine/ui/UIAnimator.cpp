/*
 * Moves, scales and fades a UI object through named clips, writing each frame as an offset from a
 * captured resting pose. Play picks the clip, captures that pose when allowed and draws the first
 * frame; Update then advances the time and passes Apply a fraction of the clip length. Complete
 * draws the last frame, settles the playing and at-rest flags and only then runs callbacks, so a
 * callback can start the next state. The at-rest flag ties plays together: while it is false, the
 * next play reuses the earlier resting pose.
 */
#include "engine/ui/UIAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Splits motions that end at the resting pose from those that end hidden. A new showing motion
// must be listed here: the default treats it as hiding, so a slide would run backwards and
// Complete would skip RestorePose.
bool IsShowing(UIMotion m) {
    switch (m) {
        case UIMotion::None:
        case UIMotion::PopIn:
        case UIMotion::ScaleHeightIn:
        case UIMotion::SlideInBottom:
        case UIMotion::SlideInLeft:
        case UIMotion::SlideInRight:
        case UIMotion::FadeIn: return true;
        default: return false;
    }
}

bool Fades(UIMotion m) {
    return m == UIMotion::PopIn || m == UIMotion::PopOut || m == UIMotion::FadeIn || m == UIMotion::FadeOut;
}

constexpr float POP_SCALE = 0.6f;

}  // namespace

// Adding an existing name edits that clip in place, so names stay unique. A new name may
// reallocate the list, so pointers from Find must not be held across this call.
void UIAnimator::AddState(const std::string& name, UIMotion motion, float length) {
    for (auto& c : clips_)
        if (c.name == name) {
            c.motion = motion;
            c.length = length;
            return;
        }
    clips_.push_back({name, length, motion});
}

const UIAnimationClip* UIAnimator::Find(const std::string& name) const {
    for (auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

bool UIAnimator::HasState(const std::string& name) const { return Find(name) != nullptr; }

float UIAnimator::GetClipLength(const std::string& name) const {
    const UIAnimationClip* c = Find(name);
    return c ? c->length : 0.0f;
}

float UIAnimator::currentClipLength() const { return GetClipLength(current_); }

float UIAnimator::normalizedTime() const {
    float length = currentClipLength();
    // A played state with no length reports 1, and 0 is reported before the first Play. Otherwise
    // 0.15 s into a 0.3 s clip gives 0.5.
    return length > 0 ? Mathf::Clamp01(time_ / length) : (current_.empty() ? 0.0f : 1.0f);
}

CanvasGroup* UIAnimator::Group() {
    if (auto* g = GetComponent<CanvasGroup>()) return g;
    return gameObject()->AddComponent<CanvasGroup>();
}

void UIAnimator::CaptureRestPose() {
    RectTransform* rt = EnsureRectTransform(gameObject());
    restPosition_ = rt->anchoredPosition();
    restScale_ = transform()->localScale();
    // Only reads the group: an object without one counts as fully opaque and gains none until a
    // fade needs it.
    auto* g = GetComponent<CanvasGroup>();
    restAlpha_ = g ? g->alpha : 1.0f;
    hasRest_ = true;
}

void UIAnimator::Play(const std::string& name, std::function<void()> onComplete) {
    const UIAnimationClip* clip = Find(name);
    if (!clip) {
        Log::Warning("UI: no animation state '" + name + "' on '" + gameObject()->name + "'");
        return;
    }
    // The resting pose is taken whenever the object is known to be at rest, so moves made between
    // plays are kept.
    if (!hasRest_ || (atRest_ && !playing_)) CaptureRestPose();
    current_ = name;
    time_ = 0;
    playing_ = true;
    // Stays false through a play, after Stop and after a hide, so the next Play does not capture a
    // half-moved or hidden pose as the resting one.
    atRest_ = false;
    // Replaces the callback of an interrupted play, which is dropped without being run.
    pendingComplete_ = std::move(onComplete);
    Apply(*clip, 0);
    // A clip with no length completes here, so its callbacks run before Play returns.
    if (clip->length <= 0) Complete();
}

void UIAnimator::Update() {
    if (!playing_) return;
    const UIAnimationClip* clip = Find(current_);
    if (!clip) {
        playing_ = false;
        return;
    }
    time_ += (updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    if (time_ >= clip->length) {
        Complete();
        return;
    }
    Apply(*clip, time_ / clip->length);
}

void UIAnimator::Finish() {
    if (playing_) Complete();
}

// Leaves the object in its mid-motion pose and runs no callbacks.
void UIAnimator::Stop() {
    playing_ = false;
    pendingComplete_ = nullptr;
}

void UIAnimator::Complete() {
    const UIAnimationClip* clip = Find(current_);
    if (!clip) return;
    time_ = clip->length;
    Apply(*clip, 1);
    playing_ = false;
    if (clip->motion != UIMotion::None) {
        atRest_ = IsShowing(clip->motion);
        // A shown object is in its whole resting pose, whatever the state animated.
        if (atRest_) RestorePose();
    }
    // The callback may call Play, which overwrites current_ and pendingComplete_, so both are
    // taken out first. The event still reports the state that ended.
    std::string name = current_;
    auto callback = std::move(pendingComplete_);
    pendingComplete_ = nullptr;
    if (callback) callback();
    onStateComplete.Invoke(name);
}

// Resets all three properties because a motion writes only its own: a PopOut leaves the scale at
// 0.6, and a following FadeIn changes only alpha.
void UIAnimator::RestorePose() {
    EnsureRectTransform(gameObject())->SetAnchoredPosition(restPosition_);
    transform()->SetLocalScale(restScale_);
    if (auto* g = GetComponent<CanvasGroup>()) g->alpha = restAlpha_;
}

void UIAnimator::Apply(const UIAnimationClip& clip, float t) {
    if (clip.motion == UIMotion::None) return;
    RectTransform* rt = EnsureRectTransform(gameObject());
    const bool showing = IsShowing(clip.motion);
    // p runs from the hidden pose (0) to the resting pose (1).
    float p = 0;
    switch (clip.motion) {
        // OutBack overshoots, so p passes 1 for a moment and the object grows beyond its resting
        // scale before settling.
        case UIMotion::PopIn: p = Easing::Evaluate(Ease::OutBack, t); break;
        case UIMotion::PopOut: p = 1 - Easing::Evaluate(Ease::InBack, t); break;
        case UIMotion::ScaleHeightIn: p = Easing::Evaluate(Ease::OutBack, t); break;
        case UIMotion::ScaleHeightOut: p = 1 - Easing::Evaluate(Ease::InQuad, t); break;
        case UIMotion::FadeIn: p = Easing::Evaluate(Ease::OutQuad, t); break;
        case UIMotion::FadeOut: p = 1 - Easing::Evaluate(Ease::InQuad, t); break;
        default: p = showing ? Easing::Evaluate(Ease::OutCubic, t) : 1 - Easing::Evaluate(Ease::InCubic, t); break;
    }
    if (Fades(clip.motion)) {
        // Pops fade on raw time, not on the overshooting p: PopIn is opaque from t = 0.6 and
        // PopOut is clear from t = 0.8.
        float fade = clip.motion == UIMotion::PopIn ? Mathf::Clamp01(t / 0.6f)
                     : clip.motion == UIMotion::PopOut ? 1 - Mathf::Clamp01(t / 0.8f)
                                                       : Mathf::Clamp01(p);
        // Scales the resting alpha instead of replacing it: with a resting alpha of 0.8, PopIn at
        // t = 0.3 gives 0.8 * 0.5 = 0.4.
        Group()->alpha = restAlpha_ * fade;
    }
    switch (clip.motion) {
        case UIMotion::PopIn:
        case UIMotion::PopOut: {
            // Maps p 0 to 0.6 and p 1 to 1; an overshoot to p = 1.1 gives 1.04.
            float s = POP_SCALE + (1 - POP_SCALE) * p;
            transform()->SetLocalScale({restScale_.x * s, restScale_.y * s, restScale_.z});
            break;
        }
        case UIMotion::ScaleHeightIn:
        case UIMotion::ScaleHeightOut:
            transform()->SetLocalScale({restScale_.x, restScale_.y * p, restScale_.z});
            break;
        case UIMotion::SlideInBottom:
        case UIMotion::SlideOutBottom:
        case UIMotion::SlideInLeft:
        case UIMotion::SlideOutLeft:
        case UIMotion::SlideInRight:
        case UIMotion::SlideOutRight: {
            RectTransform* parent = rt->parentRect();
            // Parent size plus own size clears the parent from any resting place inside it: a
            // 400-high object in a 1920-high parent starts 2320 lower.
            Vector2 room = (parent ? parent->Size() : Vector2{}) + rt->Size();
            Vector2 away{0, -room.y};
            if (clip.motion == UIMotion::SlideInLeft || clip.motion == UIMotion::SlideOutLeft) away = {-room.x, 0};
            if (clip.motion == UIMotion::SlideInRight || clip.motion == UIMotion::SlideOutRight) away = {room.x, 0};
            rt->SetAnchoredPosition(restPosition_ + away * (1 - p));
            break;
        }
        default: break;
    }
}

// Copies settings and clips, but not listeners, playback or resting pose, so the clone starts idle
// and captures its own pose on its first Play.
std::unique_ptr<Component> UIAnimator::Clone() const {
    auto c = std::make_unique<UIAnimator>();
    c->updateMode = updateMode;
    c->speed = speed;
    c->clips_ = clips_;
    return c;
}

}  // namespace engine
