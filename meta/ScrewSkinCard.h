#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PopupSkin;

// One screw skin of the skin shop: 0 locked, 1 unlockable (level reached, not taken), 2 unlocked, 3 chosen.
class ScrewSkinCard : public engine::Component {
public:
    int screwID = 0;
    int screwLevelTarget = 0;  // level index that makes it unlockable; 0 or less: never by level
    std::string targetText;
    int status = 0;
    engine::Ref<engine::GameObject> unlockableGO, tickGO, lockGO;
    engine::Ref<PopupSkin> shop;

    static ScrewSkinCard* Create(engine::Transform* parent, PopupSkin* shop, int screwID, int levelTarget,
                                 const std::string& targetText);
    void Setup();
    void Choose();
    void SetStatus(int value);
};
