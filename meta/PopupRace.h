#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// A live-event popup; the home screen uses the live instance or makes one from the template.
class PopupRace : public HomeLeastPopup {
public:
    static inline engine::Ref<PopupRace> instance;
    void Awake() override;
    void Close() override;
    static PopupRace* Create(engine::Transform* parent);
};
