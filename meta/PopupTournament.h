#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// A live-event popup; the home screen uses the live instance or makes one from the template.
class PopupTournament : public HomeLeastPopup {
public:
    static inline engine::Ref<PopupTournament> instance;
    bool isContinue = false;
    void Awake() override;
    void Close() override;
    static PopupTournament* Create(engine::Transform* parent);
};
