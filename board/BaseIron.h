#pragma once

#include <memory>
#include <vector>

#include "board/Screw_Hole.h"
#include "engine/core/Component.h"

namespace engine {
class Material;
class SpriteRenderer;
}  // namespace engine

// The common base of plates: the pins and the frozen look of ice plates. An ice plate never hinges:
// one holding pin or more freezes it, none lets it fall.
class BaseIron : public engine::Component {
public:
    static constexpr engine::Color ICE_COLOR{0, 190.0f / 255.0f, 1, 1};

    bool hasIce = false;
    std::vector<Screw_Hole> screws_holes;

    void OnEnable() override;
    virtual void ShowEffectIce();
    virtual void EndShowEffect();
    virtual int HoleHasScrew();
    void LockArenaIce();
    void UnLockArenaIce();
    bool IsShowIce() const { return m_IsShowIce; }

protected:
    engine::SpriteRenderer* PlateSprite() const;
    void TurnIceOn();
    void TurnIceOff();

    bool m_IsShowIce = false;
    std::shared_ptr<engine::Material> m_OriginMaterial;
};
