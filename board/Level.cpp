/*
 * Sets up a board and answers questions about it during play. OnInit walks the holes, has
 * PinPlatesAt tie plates to the screws that go through them, then applies the saved skin and,
 * during the bracket event, marks some plates. CanMoveInto tests a spot against the plates and the
 * holes in them, and CheckDefeatCondition applies it to the free holes. Set-up, flashing and the
 * defeat test read the same holes list, so it has to be filled first.
 */
#include "board/Level.h"

#include <algorithm>

#include "board/AdsHole.h"
#include "board/BoardLayers.h"
#include "board/Cache.h"
#include "board/Flinker.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/HoleInIron.h"
#include "board/IceScrew.h"
#include "board/Iron.h"
#include "board/Key.h"
#include "board/Screw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"

namespace {

// A zero mask in GamePlay counts as not set, and the layer names decide instead.
int IronMask() {
    if (GamePlay* play = GamePlay::Get(); play && play->ironLayerMask) return play->ironLayerMask;
    return engine::LayerMask::GetMask(BoardLayers::IronLayerNames());
}

int IronHoleMask() {
    if (GamePlay* play = GamePlay::Get(); play && play->ironHoleLayerMask) return play->ironHoleLayerMask;
    return engine::LayerMask::GetMask(BoardLayers::IRON_HOLE);
}

// Triggers are included, so a collider that only detects contact is found as well as a solid one.
std::vector<engine::Collider2D*> PointQuery(engine::Vector2 p, int mask) {
    engine::ContactFilter2D filter;
    filter.useTriggers = true;
    filter.SetLayerMask(mask);
    std::vector<engine::Collider2D*> hits;
    engine::Physics2D::OverlapPoint(p, filter, hits);
    return hits;
}

}  // namespace

void Level::Awake() { Instance = this; }

void Level::OnDestroy() {
    // Clears Instance only while it still points here; a newer board that has already claimed it
    // in Awake keeps it.
    if (Instance.get() == this) Instance.reset();
}

void Level::OnInit() {
    for (auto& hole : holes) {
        if (!hole) continue;
        hole->OnInit(this);
        if (hole->hasScrew) PinPlatesAt(*hole);
    }
    for (auto& key : keys)
        if (key) key->isUnlock = false;
    if (GameManager* game = GameManager::Get()) game->state = GameState::GAMEPLAY;
    ChangeBaseplateType();
    ChangeScrewType();
    if (GameConfig* config = GameConfig::Get(); config && config->isBracketEvent) {
        // Has to be set before the call, because SetupEventBracket uses it as its loop bound.
        numEventBracket = 2;
        SetupEventBracket();
    }
}

// Records the hole in each plate lying over it, with the position in the plate's own space. With a
// holeInIron template the plate also gets a visible hole, a copy parented to it; without one only
// the record is made.
void Level::PinPlatesAt(Hole& hole) {
    engine::Vector3 position = hole.transform()->position();
    std::vector<engine::Collider2D*> covering = PointQuery(position, IronMask());
    for (engine::Collider2D* collider : covering) {
        Iron* iron = Cache::GetIron(collider);
        if (!iron) continue;
        if (holeInIron) {
            engine::GameObject* copy = engine::Instantiate(*holeInIron->gameObject());
            copy->SetActive(true);
            auto* sprite = copy->GetComponent<HoleInIron>();
            copy->transform()->SetPositionAndRotation(position, engine::Quaternion::identity());
            if (sprite) {
                sprite->trans = copy->transform();
                sprite->spriteRenderer = copy->GetComponent<engine::SpriteRenderer>();
                sprite->SetParent(iron->transform());
                // Neighbouring plate layers end up two sorting orders apart: layer 3 gives 10,
                // layer 4 gives 12.
                sprite->SetOrderInLayer(iron->layer * 2 + 4);
                sprite->SetRotation();
                engine::Vector3 s = iron->transform()->localScale();
                // Cancels the plate's own scale so the hole is not stretched with it: a plate
                // scaled 2 by 0.5 gives the hole 0.5 by 2. Neither component of the plate's scale
                // may be zero.
                sprite->SetScale(1.0f / s.x, 1.0f / s.y);
            }
            // Read after SetParent, so that it is relative to the plate, like the
            // InverseTransformPoint result in the other branch.
            engine::Vector3 local = copy->transform()->localPosition();
            iron->screws_holes.emplace_back(hole.screw.get(), &hole, local.x, local.y, true);
        } else {
            engine::Vector3 local = iron->transform()->InverseTransformPoint(position);
            iron->screws_holes.emplace_back(hole.screw.get(), &hole, local.x, local.y, true);
        }
        if (hole.screw && hole.screw->HasIceScrew())
            if (auto* ice = dynamic_cast<IceScrew*>(hole.screw.get())) ice->AddIron(iron);
    }
    // The ice screw fixes its unlock number once every plate over it has registered.
    if (!covering.empty() && hole.screw && hole.screw->HasIceScrew()) {
        if (auto* ice = dynamic_cast<IceScrew*>(hole.screw.get())) ice->InitIron();
    }
}

// Applies the saved base plate choice. Picture and material are checked against their own lists,
// so an index valid for just one of them still applies that one. With no valid material,
// currentBackMaterial keeps its earlier value, and the holes are given that if there is one.
void Level::ChangeBaseplateType() {
    GameConfig* config = GameConfig::Get();
    const DataManager::Data* save = DataManager::Record();
    if (config && save) {
        int index = save->currentBaseplate;
        const auto& sprites = config->allBaseplateSprs;
        const auto& materials = config->allBaseplateMats;
        // A board built from a file draws its base plate from its own outline; the skin's picture serves
        // boards that have none.
        bool ownOutline = squareRend && squareRend->sprite && squareRend->sprite->hasMesh();
        if (!ownOutline && index >= 0 && index < static_cast<int>(sprites.size()) && squareRend &&
            !sprites[static_cast<size_t>(index)].empty()) {
            if (auto sprite = engine::Sprites::Get(sprites[static_cast<size_t>(index)])) squareRend->sprite = sprite;
        }
        if (index >= 0 && index < static_cast<int>(materials.size())) currentBackMaterial = materials[static_cast<size_t>(index)];
    }
    for (auto& hole : holes)
        if (hole && hole->holeRend && currentBackMaterial) hole->holeRend->SetMaterial(currentBackMaterial);
}

void Level::ChangeScrewType() {
    for (auto& screw : screws)
        if (screw) screw->ChangeScrewType();
}

// Marks up to numEventBracket plates picked at random, and does so only while the save has
// isNextLevel set. A board with fewer plates gets them all marked. The mark is set even when there
// is no event material to show it.
void Level::SetupEventBracket() {
    const DataManager::Data* save = DataManager::Record();
    if (!save || !save->isNextLevel) return;
    GameConfig* config = GameConfig::Get();
    std::vector<Iron*> candidates;
    for (auto& iron : irons)
        if (iron) candidates.push_back(iron.get());
    for (int n = 0; n < numEventBracket && !candidates.empty(); ++n) {
        int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
        Iron* iron = candidates[static_cast<size_t>(pick)];
        if (auto* sprite = iron->GetComponent<engine::SpriteRenderer>(); sprite && config && config->bracketEventMat)
            sprite->SetMaterial(config->bracketEventMat);
        iron->isEventBracket = true;
        // Removing the pick keeps one plate from being chosen twice.
        candidates.erase(candidates.begin() + pick);
    }
}

// Leaves just the given screw flashing and stops the others. Passing null matches no hole, so it
// stops them all.
void Level::FlashingScrew(Screw* screw) {
    for (auto& hole : holes) {
        if (!hole || !hole->screw) continue;
        if (!hole->hasScrew || hole->screw.get() != screw) hole->screw->StopFlashingScrew();
        else hole->screw->FlashingScrew();
    }
}

void Level::FlashingAllScrew() {
    for (auto& hole : holes)
        if (hole && hole->screw && hole->hasScrew && !hole->hasLock && !hole->hasAdsHole) hole->screw->FlashingScrew();
}

// Unlike FlashingAllScrew this does not skip locked or ads holes, so a screw set flashing by
// FlashingScrew is stopped there too.
void Level::StopFlashingAllScrew() {
    for (auto& hole : holes)
        if (hole && hole->screw && hole->hasScrew) hole->screw->StopFlashingScrew();
}

void Level::FlashingSquare() {
    if (!square) return;
    if (Flinker* flinker = Cache::GetFlinker(square->gameObject())) flinker->SetEnabled(true);
}

void Level::StopFlashingSquare() {
    if (!square) return;
    if (Flinker* flinker = Cache::GetFlinker(square->gameObject())) {
        flinker->DisableFlinker();
        flinker->SetEnabled(false);
    }
}

// Takes two hex digits per channel and ignores any '#'. "#CB7949" gives 203, 121 and 73, so about
// 0.80, 0.47 and 0.29 after dividing by 255. Alpha is fixed at 1.
engine::Color Level::HexToColor(const std::string& hex) {
    std::string digits;
    for (char c : hex)
        if (c != '#') digits.push_back(c);
    auto byte = [&digits](size_t at) -> float {
        // A channel missing from a short string becomes 0, as does one that std::stoi rejects by
        // throwing.
        if (digits.size() < at + 2) return 0;
        try {
            return static_cast<float>(std::stoi(digits.substr(at, 2), nullptr, 16));
        } catch (...) {
            return 0;
        }
    };
    return {byte(0) / 255.0f, byte(2) / 255.0f, byte(4) / 255.0f, 1};
}

// Sets one bit per layer found: layers 3 and 5 give 8 | 32 = 40. Unknown names are logged and
// skipped, so a list with no known name yields 0.
int Level::CreateLayerMask(const std::vector<std::string>& layerNames) {
    int mask = 0;
    for (const auto& name : layerNames) {
        int layer = engine::LayerMask::NameToLayer(name);
        if (layer < 0) {
            engine::Log::Warning("Layer name '" + name + "' not found.");
            continue;
        }
        mask |= 1 << layer;
    }
    return mask;
}

bool Level::CanMoveInto(engine::Vector2 position) {
    // Plates are looked for within a small circle but their holes at the exact point, so a plate
    // that merely comes near the spot also needs a hole there.
    std::vector<engine::Collider2D*> covering = engine::Physics2D::OverlapCircleAll(position, 0.1f, IronMask());
    if (covering.empty()) return true;
    std::vector<engine::Collider2D*> plateHoles = PointQuery(position, IronHoleMask());
    // Mended: counting alone let one plate with two holes there hide a second plate without one.
    for (engine::Collider2D* plate : covering) {
        Iron* iron = Cache::GetIron(plate);
        bool ownHole = std::any_of(plateHoles.begin(), plateHoles.end(), [&](engine::Collider2D* h) {
            // A hole collider with no plate in the cache is matched through the hierarchy instead:
            // its parent must be the plate's transform.
            Iron* owner = Cache::GetIronBySphere(h);
            return owner ? owner == iron : h->transform()->parent() == plate->transform();
        });
        if (!ownHole) return false;
    }
    return true;
}

// The board is lost when no open hole can take a screw. One reachable hole is enough to return
// false, while a board whose holes are all filled or closed returns true.
bool Level::CheckDefeatCondition() {
    for (auto& hole : holes) {
        if (!hole || hole->hasScrew || hole->hasLock || hole->hasAdsHole) continue;
        if (CanMoveInto(hole->transform()->position())) return false;
    }
    return true;
}

// Rebuilds the list from the children; clearing it first keeps a repeated call from listing holes
// twice.
void Level::AddHole() {
    holes.clear();
    for (Hole* hole : gameObject()->GetComponentsInChildren<Hole>(true)) holes.emplace_back(hole);
}

void Level::AddIron() {
    irons.clear();
    for (Iron* iron : gameObject()->GetComponentsInChildren<Iron>(true)) irons.emplace_back(iron);
}

// Copies the square's third child as a mark onto each hole's position. It reads holes, so AddHole
// or the loader must have filled that list, and each call adds a fresh set of copies.
void Level::AddHoleInsqua() {
    if (!square || square->childCount() < 3) return;
    engine::GameObject* mark = square->GetChild(2)->gameObject();
    for (auto& hole : holes) {
        if (!hole) continue;
        engine::GameObject* copy = engine::Instantiate(*mark, square.get());
        copy->SetActive(true);
        copy->transform()->SetPositionAndRotation(hole->transform()->position(), engine::Quaternion::identity());
    }
}
