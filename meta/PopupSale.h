/*
 * Declares a popup that adds only a factory to HomeLeastPopup.
 */
#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupSale : public HomeLeastPopup {
public:
    static PopupSale* Create(engine::Transform* parent);
};
