#pragma once

#include "board/IBaseUnitUndo.h"
#include "engine/core/Component.h"

class Hole;
class Level;

// The key that opens a locked hole: the first plate that touches it sends it flying to the hole.
class Key : public engine::Component, public IBaseUnitUndo {
public:
    static constexpr float FLIGHT_TIME = 1.0f;

    engine::Ref<Hole> hole;
    bool isUnlock = false;
    bool isHoleUnlock = false;

    void OnInit(Level* level);
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void CompleteMove();
    // A key's flight and the lock it opened are never taken back.
    void AddDataUndo() override {}
    void UnDo() override {}
};
