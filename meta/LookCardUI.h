#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

// What the skin shop's baseplate and screw-look cards share: the status a look has in the record, and the
// card's frame with its chosen ring, lock veil and tick.
class LookCardUI {
public:
    // 0 locked, 1 unlocked, 2 chosen.
    static int StatusOf(const std::vector<bool>& unlocked, int current, int id);
    // The card's frame under parent, with its chosen ring; the picture goes on it before the veil.
    static engine::Image* Frame(engine::Transform* parent, const std::string& name, engine::Image*& chosen);
    // The lock veil and the tick, over what the frame already shows.
    static void LockAndTick(engine::Image* frame, engine::Ref<engine::GameObject>& lockGO,
                            engine::Ref<engine::GameObject>& tickGO);
};
