#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class CanvasGroup;
class RectTransform;

// What a UI animation state does to its object, relative to the object's resting pose.
enum class UIMotion {
    None = 0,        // timing only
    PopIn = 1,       // grows from the centre with a slight overshoot and fades in
    PopOut = 2,      // shrinks towards the centre and fades out
    ScaleHeightIn = 3,
    ScaleHeightOut = 4,
    SlideInBottom = 5,  // rises from below the parent
    SlideOutBottom = 6,
    SlideInLeft = 7,
    SlideOutLeft = 8,
    SlideInRight = 9,
    SlideOutRight = 10,
    FadeIn = 11,
    FadeOut = 12
};

struct UIAnimationClip {
    std::string name;
    float length = 0;  // seconds
    UIMotion motion = UIMotion::None;
};

// Named animation states for a UI object (show and hide moves, scales and fades), played one at a
// time. Fades drive a CanvasGroup on the object (added when missing).
class UIAnimator : public Component {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

    UpdateMode updateMode = UpdateMode::Normal;
    float speed = 1;
    // After every state that plays to its end, with the state's name.
    UIEvent<const std::string&> onStateComplete;

    void AddState(const std::string& name, UIMotion motion, float length);
    bool HasState(const std::string& name) const;
    // The clip length of a state; 0 when there is no such state.
    float GetClipLength(const std::string& name) const;
    const std::vector<UIAnimationClip>& clips() const { return clips_; }

    // Starts a state from its beginning (the pose of its first frame is shown at once). An unknown name
    // logs and changes nothing. onComplete runs once, when this play reaches its end.
    void Play(const std::string& name, std::function<void()> onComplete = nullptr);
    // Jumps the current state to its end pose and completes it.
    void Finish();
    void Stop();
    const std::string& currentStateName() const { return current_; }
    float currentClipLength() const;
    float normalizedTime() const;
    bool isPlaying() const { return playing_; }
    // Takes the object's current pose as its resting pose.
    void CaptureRestPose();

    void Update() override;
    std::unique_ptr<Component> Clone() const override;

private:
    const UIAnimationClip* Find(const std::string& name) const;
    void Apply(const UIAnimationClip& clip, float t);
    void Complete();
    void RestorePose();
    CanvasGroup* Group();

    std::vector<UIAnimationClip> clips_;
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    bool atRest_ = true;
    bool hasRest_ = false;
    Vector2 restPosition_;
    Vector3 restScale_{1, 1, 1};
    float restAlpha_ = 1;
    std::function<void()> pendingComplete_;
};

}  // namespace engine
