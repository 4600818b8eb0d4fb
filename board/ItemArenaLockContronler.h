#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

class ItemArenaLockTriggerhandle;

// A padlock over an area of the board with a ring of keys: each distinct plate that falls through its
// trigger area spends a key, and once every key has slid into the padlock the lock falls away and the
// area under it takes taps again.
class ItemArenaLockContronler : public engine::Component {
public:
    static constexpr float KEY_RADIUS = 0.55f;
    static constexpr float KEY_SLIDE = 0.2f;
    static constexpr float KEY_SLIDE_TIME = 1.5f;
    static constexpr float READY_DELAY = 1;
    static constexpr float OPEN_CHECK = 0.5f;

    engine::Ref<engine::ParticleSystem> vfx;
    std::vector<std::string> lockSprites;
    engine::Ref<engine::SpriteRenderer> lockRenderer;
    engine::Ref<engine::Transform> AllLocks;
    engine::Ref<engine::Rigidbody2D> rb2d;
    engine::Ref<engine::Transform> transLock;
    engine::Ref<engine::Transform> transParentKey;
    engine::Ref<engine::GameObject> keyTemp;
    engine::Ref<ItemArenaLockTriggerhandle> handleTrigger;
    int NumberKey = 3;
    int m_CurrentNumberKey = 0;
    std::vector<int> IndexVfxTrigger;
    std::map<int, engine::Ref<engine::Transform>> keys;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitKey();
    void OnTriigerIron(int id);
    void VfxTrigger(int a);
    int TriigerIron();
    engine::Vector3 GetFormationPosition(int count, int formationIndex) const;
    bool IsOpen() const { return opened; }

private:
    engine::Routine IEStartLock();
    engine::Routine IeDow();
    bool opened = false;
};
