/*
 * Keeps a per-level history of board states: each save raises the move count and asks the
 * registered pieces to snapshot themselves, and each restore lowers it and asks them to step back.
 * InitData must run first for a level, since it zeroes the counts and empties the piece list; a
 * piece that registers itself earlier would be lost. Undo and UndoForRevive share Restore and
 * differ only in the limit they check.
 */
#include "board/UndoManager.h"

#include <algorithm>

#include "board/WarningNoMoveControl.h"
#include "foundation/BoosterManager.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/RangeCheckIron.h"
#include "engine/ui/Button.h"

int UndoManager::MoveEvent::Add(MoveItem handler) {
    handlers.emplace_back(nextId, std::move(handler));
    return nextId++;
}

void UndoManager::MoveEvent::Remove(int id) {
    std::erase_if(handlers, [id](const auto& h) { return h.first == id; });
}

// Walks a copy, so a handler may add or remove handlers while it runs. One removed during the
// round is still called in it.
void UndoManager::MoveEvent::Invoke(int numbMove, int numbCounter) {
    auto copy = handlers;
    for (auto& h : copy)
        if (h.second) h.second(numbMove, numbCounter);
}

void UndoManager::Start() {
    if (BtnUndo) BtnUndo->SetInteractable(false);
}

void UndoManager::SetUndoButton(engine::Button* button) {
    BtnUndo = button;
    CheckEnableButton();
}

// The two lists stay parallel by index. A unit that is not an engine::Object gets a null token and
// counts as alive.
void UndoManager::Register(IBaseUnitUndo* unit) {
    if (!unit) return;
    auto* object = dynamic_cast<engine::Object*>(unit);
    baseUnitUndos.push_back(unit);
    unitTokens.push_back(object ? object->Token() : nullptr);
}

void UndoManager::InitData(Level* level) {
    if (!level) return;
    BoosterManager::GetInstance().ResetBooster();
    m_CurrentNumberUndo = 0;
    m_CurrentCoutMove = 0;
    baseUnitUndos.clear();
    unitTokens.clear();
    for (auto& iron : level->irons)
        if (iron) Register(iron.get());
    for (auto& hole : level->holes)
        if (hole) Register(hole.get());
    CheckEnableButton();
    if (RangeCheckIron* bar = RangeCheckIron::Instance()) {
        LevelManager* manager = LevelManager::Get();
        bar->InitFirstTime(manager ? manager->objectLeft : 0);
    }
}

// The count rises before the snapshots, so a piece reading CurrentCoutMove sees the new move's
// number.
void UndoManager::SaveForUndo() {
    ++m_CurrentCoutMove;
    OnMoveItem.Invoke(m_CurrentCoutMove, -1);
    for (size_t i = 0; i < baseUnitUndos.size(); ++i)
        if (!unitTokens[i] || unitTokens[i]->alive) baseUnitUndos[i]->AddDataUndo();
    CheckEnableButton();
}

// Adds a history step as a move does, but raises no event and leaves the button as it was.
void UndoManager::SaveBeforeBoomExplosion() {
    ++m_CurrentCoutMove;
    for (size_t i = 0; i < baseUnitUndos.size(); ++i)
        if (!unitTokens[i] || unitTokens[i]->alive) baseUnitUndos[i]->AddDataUndo();
}

void UndoManager::Undo() {
    if (!CheckCanUndo()) return;
    // Mended: a lifted screw is dropped first, or it would float over a hole the undo empties.
    ++m_CurrentNumberUndo;
    Restore();
}

// Needs a saved step, but neither checks nor raises m_CurrentNumberUndo.
void UndoManager::UndoForRevive() {
    if (m_CurrentCoutMove <= 0) return;
    Restore();
}

void UndoManager::Restore() {
    if (GamePlay* play = GamePlay::Get(); play && play->isClick) play->ResetScrew();
    --m_CurrentCoutMove;
    OnMoveItem.Invoke(m_CurrentCoutMove, 1);
    if (RangeCheckIron* bar = RangeCheckIron::Instance()) bar->UndoAction(m_CurrentCoutMove);
    for (size_t i = 0; i < baseUnitUndos.size(); ++i)
        if (!unitTokens[i] || unitTokens[i]->alive) baseUnitUndos[i]->UnDo();
    CheckEnableButton();
    if (WarningNoMoveControl* warning = WarningNoMoveControl::Peek()) warning->ResetCheckHole();
}

// With a limit of 5, a sixth undo is refused even if moves remain; new moves do not refill it.
bool UndoManager::CheckCanUndo() const { return m_CurrentCoutMove > 0 && m_CurrentNumberUndo < MaxCountUndo; }

void UndoManager::CheckEnableButton() {
    if (!BtnUndo) return;
    GamePlay* play = GamePlay::Get();
    bool blocked = play && play->blockPlay;
    BtnUndo->SetInteractable(CheckCanUndo() && !blocked);
}
