// Level: the hammer and the starting bomb.
#include "board/Level.h"

#include "board/ObjectShaker.h"

#include <algorithm>
#include <map>

#include "board/BoosterHammerManager.h"
#include "board/FireballControl.h"
#include "board/GamePlay.h"
#include "board/IFormGame.h"
#include "board/Iron.h"
#include "board/ObjectShaker.h"
#include "board/RangeCheckIron.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/BurningEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/BoosterManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/IBackendManager.h"
#include "foundation/IBattlePassManager.h"
#include "foundation/Seam.h"
#include "foundation/VibrationManager.h"

namespace {

// Blocks or releases both the board and the game form, so the two stay in step. Whichever of them
// is absent is skipped.
void SetBlock(bool blocked) {
    if (GamePlay* play = GamePlay::Peek()) play->blockPlay = blocked;
    if (IFormGame* form = IFormGame::Current()) form->SetBlockPlay(blocked);
}

}  // namespace

void Level::UserBoosterHammer() {
    // The hammer's shock wave blasts through the board's shaker.
    if (!gameObject()->GetComponent<ObjectShaker>()) gameObject()->AddComponent<ObjectShaker>();
    if (BoosterHammerManager* manager = BoosterHammerManager::Ensure()) manager->ShowBoosterHammer();
}

// A layer name outside the table gets the same colour as Iron1.
std::string Level::LayerColorHex(const std::string& physicsLayer) {
    static const std::map<std::string, std::string> colours = {
        {"Iron1", "#CB7949"}, {"Iron2", "#7CDE02"}, {"Iron3", "#C5680F"}, {"Iron4", "#7B8ADF"}, {"Iron5", "#EF50D7"},
        {"Iron6", "#ACAAAA"}, {"Iron7", "#EB8D4D"}, {"Iron8", "#F2786F"}, {"Iron9", "#DFADFF"}};
    auto it = colours.find(physicsLayer);
    return it == colours.end() ? "#CB7949" : it->second;
}

// Names the plate layers above the given one, highest first: "Iron7" gives Iron9 and Iron8.
// Nothing lies above Iron9, so it returns itself, which keeps the list from being empty. A name
// that is not Iron1 to Iron9 leaves own at 0 and yields all nine.
std::vector<std::string> Level::CoveringLayers(const std::string& physicsLayer) {
    int own = 0;
    if (physicsLayer.size() == 5 && physicsLayer.rfind("Iron", 0) == 0 && physicsLayer[4] >= '1' &&
        physicsLayer[4] <= '9')
        own = physicsLayer[4] - '0';
    if (own == 9) return {"Iron9"};
    std::vector<std::string> names;
    for (int k = 9; k > own; --k) names.push_back("Iron" + std::to_string(k));
    return names;
}

// Collects the plates the starting bomb may burn. Plates are grouped by layer from the highest
// down; the top group enters whole, and lower plates join only if no solid collider lies over
// them, until the cap is reached. With three plates on top, two uncovered ones from below can
// follow.
void Level::GetBurningIron() {
    listIronBurn.clear();
    std::map<int, std::vector<Iron*>, std::greater<int>> groups;
    for (auto& iron : irons)
        if (iron) groups[iron->layer].push_back(iron.get());
    bool first = true;
    for (auto& [layer, plates] : groups) {
        if (listIronBurn.size() >= BURN_CANDIDATES) break;
        if (first) {
            first = false;
            for (Iron* iron : plates) listIronBurn.emplace_back(iron);
            continue;
        }
        for (Iron* iron : plates) {
            auto* collider = iron->GetComponent<engine::Collider2D>();
            if (!collider) continue;
            engine::ContactFilter2D filter;
            filter.useTriggers = false;
            filter.SetLayerMask(
                CreateLayerMask(CoveringLayers(engine::LayerMask::LayerToName(iron->gameObject()->layer))));
            std::vector<engine::Collider2D*> over;
            collider->OverlapCollider(filter, over);
            // Triggers are ruled out here as well as in the filter, so only solid colliders count
            // as cover.
            bool covered =
                std::any_of(over.begin(), over.end(), [](engine::Collider2D* c) { return c && !c->isTrigger(); });
            if (covered) continue;
            listIronBurn.emplace_back(iron);
            if (listIronBurn.size() >= BURN_CANDIDATES) return;
        }
    }
}

// Spends the starting bomb on one plate. It picks a candidate, tints and flashes it, attaches the
// burning effect and leaves the rest to IEBurn. Clearing hammerBooster on both the burning and the
// empty path makes a second call return null at once.
Iron* Level::CheckHammer(engine::GameObject* fireWoods) {
    BoosterManager& boosters = BoosterManager::GetInstance();
    if (!boosters.hammerBooster) return nullptr;
    if (listIronBurn.empty()) GetBurningIron();
    // Drops plates that no longer exist, so the emptiness test and the pick below see only live
    // ones.
    std::erase_if(listIronBurn, [](const engine::Ref<Iron>& iron) { return !iron; });
    DataManager::Data* save = DataManager::Record();
    if (listIronBurn.empty()) {
        // Mended: with nothing to burn the bomb is neither reported nor spent; its ticket goes back.
        engine::Log::Info("Starting bomb: no plate to burn, the silver ticket is given back");
        boosters.hammerBooster = false;
        if (save) save->silverTicket = DataManager::SaturatingAdd(save->silverTicket, 1);
        SetBlock(false);
        return nullptr;
    }
    // The saved level counts from zero and the report from one: a saved 4 is sent as "5". Without
    // a save it is "1".
    const std::string levelText = std::to_string(save ? save->level + 1 : 1);
    const bool next = save && save->isNextLevel;
    IBackendManager* backend = Seam<IBackendManager>::Get();
    if (backend) backend->booster_spend("starting_bomb", levelText, next);
    if (GameConfig* config = GameConfig::Get(); config && save && config->IsAllowSumEvent())
        save->fbSumBoosterStartingBomb = DataManager::SaturatingAdd(save->fbSumBoosterStartingBomb, 1);
    if (backend) backend->silver_ticket_spend("starting_bomb", levelText, next);
    boosters.hammerBooster = false;
    // Play stays blocked until IEBurn releases it, so the routine started below must run past its
    // first wait.
    SetBlock(true);
    int r = engine::Random::Range(0, 100);
    // The remainder keeps the index inside the list: with three candidates, r = 50 picks index 2.
    engine::Ref<Iron> iron = listIronBurn[static_cast<size_t>(r) % listIronBurn.size()];
    engine::Color layerColor = HexToColor(LayerColorHex(engine::LayerMask::LayerToName(iron->gameObject()->layer)));
    if (auto* sprite = iron->GetComponent<engine::SpriteRenderer>()) {
        // The tween callbacks run over later frames, so they go through a reference they can test
        // rather than the raw pointer.
        engine::Ref<engine::SpriteRenderer> look(sprite);
        sprite->color = layerColor;
        auto get = [look] { return look ? look->color : engine::Color(); };
        auto set = [look](engine::Color c) {
            if (look) look->color = c;
        };
        // Goes to red and back in two legs of 0.3 seconds, then a last leg settles on the layer's
        // colour.
        engine::Sequence flash = engine::Tween::NewSequence(sprite);
        flash.Append(engine::Tween::ColorTo(sprite, get, set, engine::Color(1, 0, 0, 1), 0.3f)
                         .SetLoops(2, engine::LoopType::Yoyo));
        flash.Append(engine::Tween::ColorTo(sprite, get, set, layerColor, 0.3f));
    }
    auto* burning = iron->gameObject()->AddComponent<engine::BurningEffect>();
    // Starts unburnt; IEBurn raises this to 1.
    burning->amount = 0;
    engine::Ref<engine::GameObject> fire(fireWoods);
    if (fireWoods) {
        FireballControl::Dress(*fireWoods);
        fireWoods->transform()->SetPosition(iron->transform()->position());
    }
    StartCoroutine(IEBurn(iron, fire));
    return iron.get();
}

// Runs the burn after CheckHammer has returned. Both references are taken by value because the
// routine outlives the caller's locals, and they are tested again after each wait since the plate
// or the fire may have gone meanwhile.
engine::Routine Level::IEBurn(engine::Ref<Iron> iron, engine::Ref<engine::GameObject> fire) {
    co_await engine::WaitForSeconds(BURN_DELAY);
    if (fire) {
        fire->SetActive(true);
        if (auto* ball = fire->GetComponent<FireballControl>()) ball->Explosion();
    }
    if (iron) iron->RemoveIron();
    // Input comes back here, after BURN_DELAY, while the plate goes on burning for BURN_TIME.
    SetBlock(false);
    if (IBattlePassManager* pass = Seam<IBattlePassManager>::Get()) pass->AddWoodsDrop(1);
    if (const DataManager::Data* save = DataManager::Record(); save && save->isSoundOn) {
        engine::Ref<Level> self(this);
        engine::Tween::DelayedCall(
            this, 0.15f,
            [fire] {
                VibrationManager::TriggerWarning();
                if (fire)
                    if (auto* sound = fire->GetComponent<engine::AudioSource>()) sound->Play();
            },
            false);
    }
    engine::Ref<engine::BurningEffect> burning(iron ? iron->GetComponent<engine::BurningEffect>() : nullptr);
    // The amount follows elapsed time: 0.5 seconds into a 2 second burn gives 0.25. The loop also
    // ends early if the effect disappears.
    for (float t = 0; t < BURN_TIME && burning; t += engine::Time::deltaTime) {
        burning->amount = t / BURN_TIME;
        co_await engine::NextFrame();
    }
    // The loop stops short of the full value, so the last step is set here.
    if (burning) burning->amount = 1;
    if (!iron) co_return;
    iron->gameObject()->SetActive(false);
    // The plate is only deactivated, not destroyed, so its entries would stay valid in both lists
    // unless they are removed by hand.
    std::erase_if(irons, [&iron](const engine::Ref<Iron>& i) { return i == iron; });
    std::erase_if(listIronBurn, [&iron](const engine::Ref<Iron>& i) { return i == iron; });
    // Mended: the burned plate counts as fallen, so the step can still be won.
    if (RangeCheckIron* bar = RangeCheckIron::Instance()) bar->CountRemoved(*iron);
    if (fire) {
        fire->SetActive(false);
        engine::Destroy(fire.get(), 1);
    }
}
