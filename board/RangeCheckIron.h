#pragma once

#include <map>

#include "board/GameStateMode.h"
#include "engine/core/Component.h"

class Iron;

// The invisible trigger bar below the board: counts the plates that fall through it and declares
// the step won once every plate has fallen and none is pinned.
class RangeCheckIron : public engine::Component {
public:
    static constexpr float BAR_WIDTH = 60;

    static RangeCheckIron* Instance() { return instance.get(); }

    int numberIron = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    void InitFirstTime(int objectLeft);
    void CheckWin();
    void UndoAction(int countMove);
    // A plate that left the board without passing the bar (the starting bomb burned it) counts as
    // fallen; the battle pass has counted it already.
    void CountRemoved(Iron& iron);
    bool IsWin() const { return isWin; }
    const std::map<int, GameStateMode>& StepIronTrigger() const { return stepIronTrigger; }

private:
    // The plate a collider entering or leaving the bar belongs to, when the bar counts it.
    static Iron* PlateOf(engine::Collider2D* other);
    void Count(Iron& iron, bool battlePass = true);
    static inline engine::Ref<RangeCheckIron> instance;
    bool isWin = false;
    bool winDeclared = false;
    std::map<int, GameStateMode> stepIronTrigger;
};
