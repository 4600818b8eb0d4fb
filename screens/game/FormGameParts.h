/*
 * Shortcuts to the live save record, the config and object visibility that accept missing managers
 * and objects, so that level state reads as index 0 and first step when there is no record.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"

// Helpers shared by the sources of FormGame.
namespace formgame {

inline DataManager::Data* Save() { return DataManager::instance ? &DataManager::instance->dataSaved : nullptr; }
inline GameConfig* Config() { return GameConfig::instance.get(); }

inline int LevelIndex() { return Save() ? Save()->level : 0; }
inline bool IsStep2() { return Save() && Save()->isNextLevel; }

// An empty reference is skipped; this overload can only show, never hide.
template <class T>
void Show(const engine::Ref<T>& popup) {
    if (popup) popup->gameObject()->SetActive(true);
}
inline void Show(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

}  // namespace formgame
