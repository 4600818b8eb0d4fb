#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/Singleton.h"

namespace engine {
class Button;
}

class IBaseUnitUndo;
class Level;

// Snapshots every registered board piece before each move and restores one snapshot per undo, at most
// MaxCountUndo times per step.
class UndoManager : public Singleton<UndoManager> {
public:
    using MoveItem = std::function<void(int numbMove, int numbCounter)>;

    // Raised with the move count after the change and -1 for a move, +1 for an undo.
    class MoveEvent {
    public:
        int Add(MoveItem handler);
        void Remove(int id);
        void Invoke(int numbMove, int numbCounter);

    private:
        std::vector<std::pair<int, MoveItem>> handlers;
        int nextId = 1;
    };

    MoveEvent OnMoveItem;

    void Start() override;
    void InitData(Level* level);
    void SaveForUndo();
    void SaveBeforeBoomExplosion();
    void Undo();
    // The bomb revive's restore: the player paid for it, so it takes back the blast even after the
    // five undos of the step, and does not count as one of them.
    void UndoForRevive();
    bool CheckCanUndo() const;
    void CheckEnableButton();
    // A piece that registers itself (a bomb, once ready).
    void Register(IBaseUnitUndo* unit);
    void SetUndoButton(engine::Button* button);

    int CurrentCoutMove() const { return m_CurrentCoutMove; }
    const std::vector<IBaseUnitUndo*>& BaseUnitUndos() const { return baseUnitUndos; }
    int CurrentNumberUndo() const { return m_CurrentNumberUndo; }

private:
    void Restore();
    int MaxCountUndo = 5;
    engine::Ref<engine::Button> BtnUndo;
    int m_CurrentNumberUndo = 0;
    int m_CurrentCoutMove = 0;
    std::vector<IBaseUnitUndo*> baseUnitUndos;
    // Lifetimes of the registered pieces, so a destroyed piece is skipped.
    std::vector<std::shared_ptr<engine::LifeToken>> unitTokens;
};
