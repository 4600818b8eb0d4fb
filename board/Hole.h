#pragma once

#include <memory>
#include <stack>

#include "board/IBaseUnitUndo.h"
#include "board/UndoModels.h"
#include "engine/core/Component.h"

namespace engine {
class Collider2D;
class Material;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

class AdsHole;
class Level;
class Lock;
class Screw;

// A hole on the base plate. It owns one screw object for the whole level, shown while it holds a screw.
class Hole : public engine::Component, public IBaseUnitUndo {
public:
    static constexpr engine::Vector3 ADS_BADGE_OFFSET{0.15f, 0.15f, 0};

    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Collider2D> collider;
    engine::Ref<Screw> screw;
    engine::Ref<Lock> loc;
    engine::Ref<AdsHole> adsHole;
    bool hasScrew = false;
    bool hasLock = false;
    bool hasAdsHole = false;
    bool hasIce = false;
    engine::Ref<engine::SpriteRenderer> holeRend;
    std::stack<HoleUndoModel> holeUndoModels;
    int id = 0;  // the board file's id, for tools and tests

    void Awake() override;
    void OnInit(Level* level);
    void InitSkin();
    void UpdateHoleSkin(const std::shared_ptr<engine::Material>& material);
    void AddDataUndo() override;
    void UnDo() override;
    void SetUndoState();
};
