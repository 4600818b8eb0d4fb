#pragma once

#include <stack>
#include <string>
#include <vector>

#include "board/IBaseUnitUndo.h"
#include "board/Screw.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

class Iron;

// A screw frozen into its hole: it lifts only once its ice has cracked as many times as the plates
// it pins, at most twice.
class IceScrew : public Screw, public IBaseUnitUndo {
public:
    engine::Ref<engine::SpriteRenderer> imgIconIce;
    engine::Ref<engine::SpriteRenderer> imgIconIce2;
    engine::Ref<engine::GameObject> fxBreakICe;
    int UnlockNumber = 2;
    std::vector<float> frozenValue = std::vector<float>(5, 0.0f);
    std::vector<std::string> sprIceBreak;  // crack pictures by cracks still needed
    engine::Ref<engine::Collider2D> collider2;
    bool breakAllIce = false;
    std::stack<int> iceScrewUndo;

    void Awake() override;
    // Fresh ice for a new board: no plate, no crack, the frozen look drawn. The board's hole calls it
    // when it takes the screw from the pool; showing and hiding the screw in play keeps its ice.
    void ResetIce();

    void AddIron(Iron* iron);
    void InitIron();
    void InitUI();
    bool CanPullUp() override;
    void PullUp() override;
    bool HasIceScrew() override;
    void BreakIce(Iron* iron);
    void AddDataUndo() override;
    void UnDo() override;

    int CountIronThrow() const { return m_CountIronThrow; }
    int HasIron() const { return m_HasIron; }
    std::unique_ptr<engine::Component> Clone() const override;

private:
    void ShowCrackPicture();
    int m_CountIronThrow = 0;
    int m_HasIron = 0;
};
