#include "board/RangeCheckIron.h"

#include <set>

#include "foundation/IBattlePassManager.h"
#include "foundation/Seam.h"
#include "board/GamePlay.h"
#include "board/IBaseUnitUndo.h"
#include "board/IFormGame.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Constant.h"
#include "foundation/GameConfig.h"

void RangeCheckIron::Awake() {
    instance = this;
    stepIronTrigger.clear();
    transform()->SetParent(nullptr, true);
    engine::Vector3 s = transform()->localScale();
    transform()->SetLocalScale({BAR_WIDTH, s.y, s.z});
}

void RangeCheckIron::Start() {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = engine::Color(1, 1, 1, 0);
}

void RangeCheckIron::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void RangeCheckIron::Update() {
    if (isWin && !IFormGame::BlockPlay()) {
        isWin = false;
        if (IFormGame* form = IFormGame::Current()) form->SetBlockPlay(true);
        if (LevelManager* level = LevelManager::Get()) level->Victory();
    }
}

void RangeCheckIron::InitFirstTime(int objectLeft) { stepIronTrigger[0] = GameStateMode{0, objectLeft}; }

Iron* RangeCheckIron::PlateOf(engine::Collider2D* other) {
    if (!other) return nullptr;
    if (GamePlay* play = GamePlay::Get(); play && !play->isAllowRangeCheck) return nullptr;
    if (!other->gameObject()->CompareTag(Constant::TAG_IRON)) return nullptr;
    Iron* iron = other->GetComponent<Iron>();
    return iron && dynamic_cast<IBaseUnitUndo*>(iron) ? iron : nullptr;
}

void RangeCheckIron::OnTriggerEnter2D(engine::Collider2D* other) {
    Iron* iron = PlateOf(other);
    if (!iron) return;
    // A plate is counted once (it may have swung through the bar on its last pin, or enter again with
    // another of its colliders), yet every pass may be the one that ends the step.
    if (!iron->isTrigger) Count(*iron);
    CheckWin();
}

void RangeCheckIron::OnTriggerExit2D(engine::Collider2D* other) {
    // A counted plate that hung across the bar never enters it again once freed: it wins on its way out.
    if (Iron* iron = PlateOf(other); iron && iron->isTrigger) CheckWin();
}

void RangeCheckIron::CountRemoved(Iron& iron) {
    if (!iron.isTrigger) Count(iron, false);
    CheckWin();
}

void RangeCheckIron::Count(Iron& iron, bool battlePass) {
    if (battlePass)
        if (IBattlePassManager* pass = Seam<IBattlePassManager>::Get()) pass->AddWoodsDrop(1);
    LevelManager* level = LevelManager::Get();
    if (level) --level->objectLeft;
    ++numberIron;
    iron.isTrigger = true;
    int k = UndoManager::Ins()->CurrentCoutMove();
    GameStateMode& entry = stepIronTrigger[k];
    entry.objectLeft = level ? level->objectLeft : 0;
    entry.numberIron = numberIron;
    if (GameConfig* config = GameConfig::Get(); config && config->isBracketEvent && iron.isEventBracket)
        ++config->eventBracketCount;
}

void RangeCheckIron::CheckWin() {
    // Counted plates pass the bar again after the win: a step is won once.
    if (winDeclared || !Level::Instance) return;
    for (auto& iron : Level::Instance->irons) {
        if (!iron) continue;
        if (!iron->isTrigger) return;
        for (const auto& pin : iron->screws_holes)
            if (pin.hasScrew) return;
    }
    isWin = true;
    winDeclared = true;
}

void RangeCheckIron::UndoAction(int countMove) {
    if (countMove < 0) return;
    auto it = stepIronTrigger.upper_bound(countMove);
    if (it == stepIronTrigger.begin()) return;
    --it;
    int before = numberIron;
    numberIron = it->second.numberIron;
    if (LevelManager* level = LevelManager::Get()) level->objectLeft = it->second.objectLeft;
    // Mended: entries above the restored count are stale once a different move is made.
    stepIronTrigger.erase(std::next(it), stepIronTrigger.end());
    int d = before - numberIron;
    if (d > 0)
        if (IBattlePassManager* pass = Seam<IBattlePassManager>::Get()) pass->AddWoodsDrop(-d);
}
