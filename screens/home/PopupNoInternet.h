#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

// Tells the player that a feature needs a connection.
class PopupNoInternet : public HomeLeastPopup {
public:
    void Close() override;
    static PopupNoInternet* Create(engine::Transform* parent);
};
