/*
 * Decides which marker objects under a hole are visible. Awake looks the children up by name, and
 * the other methods switch them through Show, which skips a missing one. OnInit stores the owning
 * hole and makes a first choice from the config and level flags; the Setup methods override that
 * choice when called later.
 */
#include "board/AdsHole.h"

#include "board/Hole.h"
#include "board/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/GameConfig.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

void AdsHole::Awake() {
    GameUnit::Awake();
    auto find = [this](const char* name) -> engine::GameObject* {
        auto* t = transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    };
    adsGO = find("adsGO");
    addGO = find("addGO");
    ticketGO = find("ticketGO");
    shareGO = find("shareGO");
}

void AdsHole::OnInit(Hole* owner) {
    hole = owner;
    CheckAdsBtn();
}

void AdsHole::CheckAdsBtn() {
    GameConfig* config = GameConfig::Get();
    LevelManager* level = LevelManager::Get();
    bool cheatHole = config && config->isCheatHole;
    bool canSkipAds = config && config->canSkipAds;
    bool isHoleAds = level && level->isHoleAds;
    // The cheat flag outranks the rest. After it, skipping ads beats an ads hole: with both set,
    // addGO shows.
    if (cheatHole) {
        Show(adsGO, false);
        Show(addGO, false);
    } else if (!isHoleAds || canSkipAds) {
        Show(adsGO, false);
        Show(addGO, true);
    } else {
        Show(adsGO, true);
        Show(addGO, false);
    }
}

void AdsHole::SetupTicket(bool isTicket) {
    Show(addGO, false);
    Show(ticketGO, isTicket);
    Show(adsGO, !isTicket);
}

void AdsHole::SetupShare() {
    Show(addGO, false);
    Show(ticketGO, false);
    Show(adsGO, false);
    Show(shareGO, true);
}

void AdsHole::SetupTicketInfinity() {
    Show(addGO, false);
    Show(ticketGO, false);
    Show(adsGO, false);
}

std::unique_ptr<engine::Component> AdsHole::Clone() const {
    auto copy = std::make_unique<AdsHole>();
    // Only the pool type is carried over; the copy finds its own children in Awake and gets its
    // hole in OnInit.
    copy->poolType = poolType;
    return copy;
}
