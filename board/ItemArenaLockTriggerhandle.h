#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider2D;
}

// The trigger area of an arena lock: reports each distinct moving plate that enters it (1) and any
// moving plate that leaves it (2), once Ready.
class ItemArenaLockTriggerhandle : public engine::Component {
public:
    std::function<void(int)> TriigerAction;
    std::vector<engine::Ref<engine::Collider2D>> TriggerObj;
    bool Ready = false;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};
