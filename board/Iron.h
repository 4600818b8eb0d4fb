#pragma once

#include <functional>
#include <memory>
#include <stack>
#include <vector>

#include "board/BaseIron.h"
#include "board/IBaseUnitUndo.h"
#include "board/UndoModels.h"

namespace engine {
class HingeJoint2D;
class Material;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

class Screw;

// A wooden plate. Every frame its physics follows its holding pins: two or more freeze it, one
// hinges it on that screw, none lets it fall until it drops through the bar.
class Iron : public BaseIron, public IBaseUnitUndo {
public:
    static constexpr float PLAY_AREA_X = 10;
    static constexpr float PLAY_AREA_TOP = 15;

    // Handlers keyed by their owner so one can leave again (the ice screw does after its crack).
    class PlateEvent {
    public:
        void Add(const void* owner, std::function<void(Iron*)> handler);
        void Remove(const void* owner);
        void Invoke(Iron* iron);
        size_t Count() const { return handlers.size(); }

    private:
        std::vector<std::pair<const void*, std::function<void(Iron*)>>> handlers;
    };

    PlateEvent ActionPullScrewCompletete;
    std::vector<engine::Ref<engine::SpriteRenderer>> allRends;
    engine::Ref<engine::HingeJoint2D> hinge;
    engine::Ref<engine::Rigidbody2D> rb;
    int layer = 0;
    bool isEventBracket = false;
    std::stack<IronUndoModel> ironUndoModels;
    bool isTrigger = false;
    bool isFree = false;
    int id = 0;  // the board file's id, for tools and tests

    void Awake() override;
    void Update() override;
    int HoleHasScrew() override;
    int FindHoleHasScrew() const;
    Screw_Hole* GetScrew_Hole(const Screw* screw);
    void UpdateSkin(const std::shared_ptr<engine::Material>& material);
    void AddDataUndo() override;
    void UnDo() override;
    void FreeIron();
    void RemoveIron();
    // Sets the body from the pins now, as the frame's update does.
    void ApplyPinPhysics();
};
