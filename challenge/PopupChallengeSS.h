#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

// The result picture: the capture of the finished board in a frame that pops in, with the board's name.
class PopupChallengeSS : public engine::Component {
public:
    static constexpr float HIDE_DELAY = 0.5f;

    engine::Ref<engine::Image> imgSS;
    engine::Ref<engine::Text> txtLeveName;
    engine::Ref<engine::Transform> transImgSSContainer;
    float rot = -4;     // end angle, degrees
    float dur = 0.8f;   // seconds
    float scale = 1.12f;
    engine::Ref<engine::Button> btContinue;
    // Shown again when the picture hides (the win popup it was opened from).
    engine::Ref<engine::GameObject> prevGO;
    // What the manager would run after the picture; the popup keeps it and does not run it.
    std::function<void()> followUp;

    void Init(std::shared_ptr<engine::Sprite> picture, std::function<void()> then);

    static PopupChallengeSS* Create(engine::Transform* parent);
};
