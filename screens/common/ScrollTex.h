#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}  // namespace engine

// Scrolls the texture of an image: its own copy of the material (so no shared one moves) has its main
// texture offset moved by `speed` every second of game time. The offset is kept within one period of the
// texture's pattern (a whole texture by default), where the picture looks the same.
class ScrollTex : public engine::Component {
public:
    engine::Ref<engine::Image> img;
    engine::Vector2 speed{0.05f, 0};
    engine::Vector2 period{1, 1};

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void TakeOwnMaterial();
};
