/*
 * Keeps one registered screen as a component and casts it to the interface on lookup.
 */
#include "board/IFormGame.h"

#include "engine/core/Component.h"

IFormGame* IFormGame::Current() { return current ? dynamic_cast<IFormGame*>(current.get()) : nullptr; }

void IFormGame::Register(engine::Component* formGame) { current = formGame; }

void IFormGame::Unregister(engine::Component* formGame) {
    // A screen leaving late must not clear its successor's registration.
    if (current.get() == formGame) current.reset();
}

bool IFormGame::BlockPlay() {
    IFormGame* form = Current();
    return form && form->IsBlockPlay();
}
