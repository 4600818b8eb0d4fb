#pragma once

#include "engine/core/Component.h"
#include "meta/CacheAnimScrewManager.h"

namespace engine {
class Image;
}

// A leaderboard figure that runs no animation of its own: every frame, after the frame's updates, it
// draws what its cached figure shows at that moment (picture, tint, pose).
class CacheAnimItemController : public engine::Component {
public:
    engine::Ref<engine::Image> graphic;  // what this figure draws into
    bool m_IsInit = false;
    CacheAnimModel cacheAnimModel;

    // Does nothing when the model has no mesh or texture: the figure stays blank.
    void InitData(CacheAnimModel model);
    void LateUpdate() override;

private:
    void Redraw();
};
