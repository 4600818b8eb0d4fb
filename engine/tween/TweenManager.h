#pragma once

#include <memory>

namespace engine {
class Object;
}

namespace engine::detail {

class TweenCore;

// The running top-level tweens and sequences. Engine-internal: game code uses Tween.
class TweenManager {
public:
    static void Add(const std::shared_ptr<TweenCore>& tween);
    // Advances every tween once; called by TweenModule in the frame's tween phase.
    static void Update();
    static int Kill(const Object* owner, bool complete);
    static int KillAll(bool spareKeptObjects);
    static bool IsTweening(const Object* owner);
    static int ActiveCount();
    // Forgets every tween without callbacks (application reset).
    static void Clear();
};

}  // namespace engine::detail
