#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class GameObject;
}  // namespace engine

// A praise text that flies off: each play shows the next text of the list (in order, round and round) at
// a highlight, turns it 20 degrees and sends it up and to one side (the other side each time) over 2 s,
// and hides it with the highlight after 1 s.
class VFX_txt : public engine::Component {
public:
    static constexpr float TURN = 20;
    static constexpr float TRAVEL = 200;
    static constexpr float FLIGHT = 2;
    static constexpr float SHOWN = 1;

    static inline engine::Ref<VFX_txt> ins;  // the last one woken
    std::vector<engine::Ref<engine::GameObject>> list_text;
    engine::Ref<engine::GameObject> obj_fxHighLight;
    int ran = 0;
    engine::TweenHandle tween1;
    engine::TweenHandle tween2;
    int index = 0;

    void Awake() override;
    void OnDestroy() override;
    void PlayVFX();
};
