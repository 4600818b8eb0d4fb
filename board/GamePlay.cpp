/*
 * Drives the board from taps: Update turns a pointer press into a world point, and HandleTap sends
 * it to screw deletion, drilling or ordinary play, in that order. In ordinary play isClick and
 * currentScrew carry the state from the tap that lifts a screw to the one that moves, switches or
 * drops it. A move does not carry the screw object across: ChangeScrew hides it and shows the one
 * belonging to the target hole. Pieces are found by layer masks, which must be set before the
 * first tap.
 */
#include "board/GamePlay.h"

#include "board/AdsHole.h"
#include "board/BoardLayers.h"
#include "foundation/IBackendManager.h"
#include "foundation/Seam.h"
#include "foundation/UIManager.h"
#include "board/Cache.h"
#include "board/GameScene.h"
#include "board/Hole.h"
#include "board/IFormGame.h"
#include "board/IceScrew.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/PrefKeys.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"

#include <cmath>

void GamePlay::SetDefaultMasks() {
    using engine::LayerMask;
    screwLayerMask = LayerMask::GetMask(BoardLayers::SCREW);
    holeLayerMask = LayerMask::GetMask(BoardLayers::HOLE);
    lockLayerMask = LayerMask::GetMask(BoardLayers::LOCK);
    ironLayerMask = LayerMask::GetMask(BoardLayers::IronLayerNames());
    ironHoleLayerMask = LayerMask::GetMask(BoardLayers::IRON_HOLE);
    ArenaLockLayerMask = LayerMask::GetMask(BoardLayers::ARENA_LOCK);
    squareLayer = LayerMask::GetMask(BoardLayers::SQUARE);
    keyLayerMask = LayerMask::GetMask(BoardLayers::KEY);
}

void GamePlay::Awake() {
    SingletonComponent<GamePlay>::Awake();
    // Masks set beforehand are kept; a zero iron mask is taken to mean that none were set.
    if (ironLayerMask == 0) SetDefaultMasks();
}

void GamePlay::Start() {
    // A level requested through GameScene::StartAtLevel must reach the save before LoadLevel runs
    // below.
    GameScene::ApplyPendingLevel();
    // Done once per stored preferences. The key is written even when no backend is registered, so
    // the checkpoint is not sent later; without a DataManager the key stays unset and the next
    // start tries again.
    if (DataManager::Peek() && !engine::PlayerPrefs::HasKey(PrefKeys::FIRST_IN_GAME)) {
        if (IBackendManager* backend = Seam<IBackendManager>::Get()) backend->checkpoint_pre_level();
        engine::PlayerPrefs::SetString(PrefKeys::FIRST_IN_GAME, "done");
    }
    if (LevelManager* level = LevelManager::Get()) level->LoadLevel();
}

engine::Vector2 GamePlay::TapPoint() const {
    // Without a main camera the screen position is used unchanged as the world point.
    engine::Camera* camera = engine::Camera::main();
    engine::Vector3 world = camera ? camera->ScreenToWorldPoint(engine::Input::mousePosition())
                                   : engine::Input::mousePosition();
    return {world.x, world.y};
}

void GamePlay::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) {
        // isComfirm can be set from outside between taps, so frames without a press look for a
        // confirmation too.
        if (isDrillHole && isComfirm && holeDrill && holeSquareDrill) ComfirmDrillHole();
        return;
    }
    HandleTap(TapPoint());
}

void GamePlay::HandleTap(engine::Vector2 point) {
    // Deletion is handled ahead of the form's own block, so a screw can be picked while the form
    // holds back other taps. blockPlay stops taps in all three modes, but a drill confirmation
    // still goes through.
    if (isDeleteScrew) {
        if (!blockPlay) DeleteScrewTap(point);
        return;
    }
    if (IFormGame::BlockPlay()) return;
    if (isDrillHole) {
        if (!blockPlay) DrillTap(point);
        if (isComfirm && holeDrill && holeSquareDrill) ComfirmDrillHole();
        return;
    }
    if (blockPlay) return;
    if (isClick) {
        // If the lifted screw is gone, this tap only clears the state and the next one counts as a
        // first tap.
        if (currentScrew) SecondTap(point);
        else isClick = false;
    } else {
        FirstTap(point);
    }
}

engine::Collider2D* GamePlay::Query(engine::Vector2 point, int mask) const {
    engine::ContactFilter2D filter;
    // Holes without a screw have trigger colliders (see ChangeScrew), so a query that skipped
    // triggers would miss the free holes.
    filter.useTriggers = true;
    filter.SetLayerMask(mask);
    std::vector<engine::Collider2D*> hits;
    engine::Physics2D::OverlapPoint(point, filter, hits);
    return hits.empty() ? nullptr : hits.front();
}

void GamePlay::PlayVfx(engine::Vector2 point) {
    if (!vfx) return;
    vfx->transform()->SetPositionAndRotation({point.x, point.y, 0}, engine::Quaternion::identity());
    vfx->Play();
}

void GamePlay::FirstTap(engine::Vector2 point) {
    PlayVfx(point);
    engine::ContactFilter2D arena;
    arena.useTriggers = true;
    arena.SetLayerMask(ArenaLockLayerMask);
    // The single slot is cleared at each first tap, so null afterwards means that no arena lock
    // was hit.
    allOverlappingColliders.assign(1, nullptr);
    std::vector<engine::Collider2D*> hits;
    if (engine::Physics2D::OverlapPoint(point, arena, hits) > 0) {
        // An arena lock takes the whole tap: its collider is remembered and nothing beneath it
        // reacts.
        allOverlappingColliders[0] = hits.front();
        return;
    }
    engine::Collider2D* screwCollider = Query(point, screwLayerMask);
    engine::Collider2D* lockCollider = Query(point, lockLayerMask);
    engine::Collider2D* holeCollider = Query(point, holeLayerMask);
    // A locked screw is passed over and the tap goes on to the hole. An unlocked screw ends the
    // tap even when it cannot be lifted.
    if (screwCollider && !lockCollider) {
        Screw* screw = Cache::GetScrew(screwCollider);
        if (screw && screw->CanPullUp()) {
            isClick = true;
            screw->PullUpSlowly();
            currentScrew = screw;
        }
        return;
    }
    if (holeCollider) {
        Hole* hole = Cache::GetHole(holeCollider);
        if (hole && hole->hasAdsHole) OpenExtraHoleOffer(hole);
    }
}

void GamePlay::SecondTap(engine::Vector2 point) {
    // Cleared up front because most outcomes end the selection; the switch to another screw sets
    // it again. After a move currentScrew still refers to the placed screw, so isClick alone
    // decides what the next tap means.
    isClick = false;
    PlayVfx(point);
    engine::Collider2D* holeCollider = Query(point, holeLayerMask);
    engine::Collider2D* lockCollider = Query(point, lockLayerMask);
    if (!holeCollider || lockCollider) {
        ResetScrew();
        return;
    }
    Hole* target = Cache::GetHole(holeCollider);
    if (!target) {
        ResetScrew();
        return;
    }
    if (target->hasAdsHole) {
        OpenExtraHoleOffer(target);
        return;
    }
    Screw* targetScrew = target->screw.get();
    // Even an empty hole needs a screw object of its own, kept hidden, to receive a move. Tapping
    // the lifted screw's own hole, or one whose screw cannot be pulled up, drops the lifted screw
    // back.
    if (!targetScrew || targetScrew == currentScrew.get() || !targetScrew->CanPullUp()) {
        ResetScrew();
        return;
    }
    engine::Vector2 at = target->transform()->position();
    // An occupied hole only switches the selection: one screw goes down and the other comes up,
    // with no undo step saved and no move counted.
    if (target->hasScrew) {
        isClick = true;
        currentScrew->PullDownSlowly();
        targetScrew->PullUpSlowly();
        currentScrew = targetScrew;
        return;
    }
    // With no iron within 0.1 of the hole's centre the move is free; otherwise Level::CanMoveInto
    // decides.
    std::vector<engine::Collider2D*> covering = engine::Physics2D::OverlapCircleAll(at, 0.1f, ironLayerMask);
    if (covering.empty()) {
        ChangeScrew(target);
        return;
    }
    if (Level::CanMoveInto(at)) {
        ChangeScrew(target);
        // ChangeScrew has already made currentScrew the target hole's screw, so the pins looked up
        // here are those at the new place. Without this step the covering irons would not count as
        // held by it.
        for (engine::Collider2D* c : covering) {
            Iron* iron = Cache::GetIron(c);
            if (!iron) continue;
            if (Screw_Hole* pin = iron->GetScrew_Hole(currentScrew.get())) pin->hasScrew = true;
        }
        return;
    }
    ResetScrew();
}

void GamePlay::OpenExtraHoleOffer(Hole* hole) {
    // Kept for WatchAdsHole, which opens this hole later.
    currentAdsHole = hole;
    ResetScrew();
    LevelManager* level = LevelManager::Get();
    GameConfig* config = GameConfig::Get();
    bool isHoleAds = level && level->isHoleAds;
    bool canSkipAds = config && config->canSkipAds;
    // The form gets true only if the level has hole ads and the config does not skip them. A
    // missing config counts as not skipping; a missing level manager gives false.
    if (IFormGame* form = IFormGame::Current()) form->OpenExtraHoleOffer(isHoleAds && !canSkipAds);
}

// Needs a lifted currentScrew, which it does not check. The undo state is saved before anything
// changes, and the irons are released while currentScrew still names the old screw, since it is
// replaced further down.
void GamePlay::ChangeScrew(Hole* hole) {
    UndoManager::Ins()->SaveForUndo();
    isFirstChange = true;
    RemoveScrewFromIron();
    Screw* moving = currentScrew.get();
    moving->PullDown();
    // The collider follows the hole's state: a trigger when empty, solid when filled. The source
    // hole is opened here and the target closed below.
    if (Hole* source = moving->hole.get()) {
        source->hasScrew = false;
        if (source->collider) source->collider->SetIsTrigger(true);
    }
    moving->gameObject()->SetActive(false);
    if (hole->collider) hole->collider->SetIsTrigger(false);
    hole->hasScrew = true;
    currentScrew = hole->screw;
    if (currentScrew) {
        // The target's screw is shown, raised and then lowered, so the move ends with a screw
        // going down into the new hole.
        currentScrew->gameObject()->SetActive(true);
        currentScrew->PullUp();
        currentScrew->PullDownSlowly();
    }
    SoundManager::Play(SOUND_TYPE::SCREW_REMOVE);
    VibrationManager::TriggerVibrate();
    // Only real moves are counted; switching the selection or dropping a screw back is not.
    if (LevelManager* level = LevelManager::Get()) ++level->timeHit;
}

void GamePlay::ResetScrew() {
    if (currentScrew) {
        currentScrew->PullDownSlowly();
        currentScrew.reset();
    }
    isClick = false;
    // The sound plays even with no screw lifted, as when a first tap opens a hole offer.
    SoundManager::Play(SOUND_TYPE::SCREW_INSERT);
}

// Opens the hole remembered by OpenExtraHoleOffer and reports the spending. The saved level is
// 0-based, so 4 is reported as "5"; with no save record the report says "1".
void GamePlay::WatchAdsHole() {
    DataManager::Data* save = DataManager::Record();
    bool isNextLevel = save && save->isNextLevel;
    int level = save ? save->level : 0;
    if (IBackendManager* backend = Seam<IBackendManager>::Get())
        backend->booster_spend("ingame_hole", std::to_string(level + 1), isNextLevel);
    if (GameConfig* config = GameConfig::Get(); config && config->IsAllowSumEvent() && save)
        ++save->fbSumBoosterHoleCount;
    if (currentAdsHole) {
        // From here on taps treat it as an ordinary hole instead of opening the offer.
        currentAdsHole->hasAdsHole = false;
        if (AdsHole* badge = currentAdsHole->adsHole.get()) {
            // Mended: the paid badge leaves the board's lists as it goes back to the pool.
            if (Level::Instance) {
                std::erase_if(Level::Instance->adsHoles, [badge](const auto& a) { return a.get() == badge; });
                std::erase_if(Level::Instance->allAdsHoles, [badge](const auto& a) { return a.get() == badge; });
            }
            SimplePool::Despawn(badge);
            currentAdsHole->adsHole.reset();
        }
    }
    ResetScrew();
    UIManager::UnblockInput();
}

void GamePlay::RemoveScrewFromIron() { RemoveScrewFromIron(currentScrew.get()); }

void GamePlay::RemoveScrewFromIron(Screw* screw) {
    if (!screw || !Level::Instance) return;
    // One screw can pass through several stacked irons, so the search does not stop at the first
    // pin found.
    for (auto& iron : Level::Instance->irons) {
        if (!iron) continue;
        if (Screw_Hole* pin = iron->GetScrew_Hole(screw)) pin->hasScrew = false;
    }
}

// Empties the hole and hides the screw but leaves the iron pins alone: the caller releases them
// with RemoveScrewFromIron, as DeleteScrewTap does.
void GamePlay::DeleteScrew(Screw* screw) {
    if (!screw) return;
    screw->StopFlashingScrew();
    if (Hole* hole = screw->hole.get()) {
        hole->hasScrew = false;
        if (hole->collider) hole->collider->SetIsTrigger(true);
    }
    screw->gameObject()->SetActive(false);
}

void GamePlay::ResetScrewDelete() {
    currentScrew.reset();
    if (Level::Instance) Level::Instance->StopFlashingAllScrew();
}

void GamePlay::DeleteScrewTap(engine::Vector2 point) {
    engine::Collider2D* screwCollider = Query(point, screwLayerMask);
    engine::Collider2D* lockCollider = Query(point, lockLayerMask);
    // A miss or a locked screw leaves deletion mode on, so the player can tap again.
    if (!screwCollider || lockCollider) return;
    Screw* screw = Cache::GetScrew(screwCollider);
    // On a frozen screw the deletion is spent on breaking the ice, and the screw itself stays on
    // the board.
    if (screw && screw->HasIceScrew() && !screw->CanPullUp()) {
        if (auto* ice = dynamic_cast<IceScrew*>(screw)) ice->BreakIce(nullptr);
        if (Level::Instance) Level::Instance->FlashingScrew(nullptr);
        if (IFormGame* form = IFormGame::Current()) form->RemoveScrew();
        screwDelete.reset();
        isDeleteScrew = false;
    } else if (screw) {
        // Names the chosen screw while the level and the form are told, and is cleared once the
        // screw is gone.
        screwDelete = screw;
        if (Level::Instance) Level::Instance->FlashingScrew(screw);
        if (IFormGame* form = IFormGame::Current()) form->RemoveScrew();
        isDeleteScrew = false;
        RemoveScrewFromIron(screw);
        DeleteScrew(screw);
        screwDelete.reset();
    } else {
        return;
    }
    VibrationManager::TriggerVibrate();
}

void GamePlay::DrillTap(engine::Vector2 p) {
    // A new hole may not come within radiusHole of an iron or of another hole.
    if (engine::Physics2D::OverlapCircle(p, radiusHole, ironLayerMask) ||
        engine::Physics2D::OverlapCircle(p, radiusHole, holeLayerMask))
        return;
    // Eight points on the rim, 45 degrees apart, must all lie on the square, so the hole cannot
    // hang over its edge. Around (0, 0) with radius 0.2, k = 2 tests (0, 0.2).
    for (int k = 0; k < 8; ++k) {
        float angle = engine::Mathf::Deg2Rad * 45.0f * static_cast<float>(k);
        engine::Vector2 around = p + engine::Vector2(std::cos(angle), std::sin(angle)) * radiusHole;
        if (!Query(around, squareLayer)) return;
    }
    if (!holeDrill && !holeSquareDrill) DrillHole(p);
    else RemoveDrillHole(p);
}

void GamePlay::DrillHole(engine::Vector2) {
    // No template is set in this scene: nothing in the game enters drill mode.
    SoundManager::Play(SOUND_TYPE::UI_CLICK);
    VibrationManager::TriggerVibrate();
    if (Level::Instance) Level::Instance->StopFlashingSquare();
    VibrationManager::TriggerVibrate();
}

// Moves the pending hole and its square to the new point rather than removing them.
void GamePlay::RemoveDrillHole(engine::Vector2 p) {
    if (holeDrill) holeDrill->transform()->SetPosition({p.x, p.y, 0});
    if (holeSquareDrill) holeSquareDrill->transform()->SetPosition({p.x, p.y, 0});
}

void GamePlay::ComfirmDrillHole() {
    if (Hole* hole = holeDrill ? holeDrill->GetComponent<Hole>() : nullptr) {
        hole->OnInit(Level::Instance.get());
        hole->InitSkin();
        if (Level::Instance) Level::Instance->holes.push_back(engine::Ref<Hole>(hole));
    }
    // The references are dropped without destroying the objects, which stay in the scene.
    holeDrill.reset();
    holeSquareDrill.reset();
    isDrillHole = false;
    isComfirm = false;
}

// Throws the pending objects away but leaves isDrillHole and isComfirm as they are, so drill mode
// itself goes on.
void GamePlay::ResetHoleDrill() {
    if (holeDrill) engine::Destroy(holeDrill.get());
    if (holeSquareDrill) engine::Destroy(holeSquareDrill.get());
    holeDrill.reset();
    holeSquareDrill.reset();
}
