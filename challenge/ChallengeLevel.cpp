/*
 * Deals coloured screws onto a board's holes and keeps the running count of matches that decides
 * the win. CheckAllScrews drives the start: SetupScrews resets the count and fills allScrews, then
 * each screw's CheckMatch calls back into UpdateTarget. Later lifts and landings change the same
 * targetCount by the same route, and UpdateTarget reports the win when it equals target.
 */
#include "challenge/ChallengeLevel.h"

#include <algorithm>
#include <utility>

#include "challenge/ChallengeHole.h"
#include "challenge/ChallengeLevelManager.h"
#include "challenge/ChallengeScrew.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

void ChallengeLevel::CheckAllScrews(const engine::Prefab& screwTemplate) {
    transform()->SetPosition(BOARD_POSITION);
    SetupScrews(screwTemplate);
    // SetupScrews has just set targetCount to 0, so screws dealt onto their own colour add
    // themselves here. If all of them match, the win is reported from inside this loop.
    for (auto& screw : allScrews)
        if (screw) screw->CheckMatch(false);
    SetupCamera();
}

std::vector<ChallengeLevel::Deal> ChallengeLevel::DrawDeal() {
    allIndex.clear();
    allColors.clear();
    // Starts at 1, so n holes give n - 1 deals and hole 0's colour is left out.
    for (size_t i = 1; i < allChallengeHoles.size(); ++i) {
        const ChallengeHole* hole = allChallengeHoles[i].get();
        allIndex.push_back(hole ? hole->holeTypeId : 0);
        allColors.push_back(hole && hole->holeSpr ? hole->holeSpr->color : engine::Color::white());
    }
    std::vector<Deal> deal;
    while (!allIndex.empty()) {
        int r = engine::Random::Range(0, static_cast<int>(allIndex.size()));
        deal.push_back({allIndex[static_cast<size_t>(r)], allColors[static_cast<size_t>(r)]});
        // Both lists lose the same index, which keeps an id paired with its tint.
        allIndex.erase(allIndex.begin() + r);
        allColors.erase(allColors.begin() + r);
    }
    return deal;
}

void ChallengeLevel::SetupScrews(const engine::Prefab& screwTemplate) {
    const int n = static_cast<int>(allChallengeHoles.size());
    targetCount = 0;
    target = n - 1;
    if (n - 1 <= 0) return;

    auto solved = [this](const std::vector<Deal>& deal) {
        for (size_t k = 0; k < deal.size(); ++k)
            if (!allChallengeHoles[k] || allChallengeHoles[k]->holeTypeId != deal[k].id) return false;
        return true;
    };
    // A deal that is already solved would be won before the player could tap.
    std::vector<Deal> deal = DrawDeal();
    // The draw above counts as the first of MAX_DEALS. A solved deal needs the first and last hole
    // to share an id: with ids 3, 5, 3 the deal {3, 5} is solved and {5, 3} is not.
    for (int attempt = 1; attempt < MAX_DEALS && solved(deal); ++attempt) deal = DrawDeal();
    if (solved(deal)) {
        // Putting a different id on hole 0 is enough to break the solution. When all ids are equal
        // there is nothing to swap and the deal stays solved.
        auto other = std::find_if(deal.begin(), deal.end(), [&](const Deal& d) { return d.id != deal.front().id; });
        if (other != deal.end()) std::swap(deal.front(), *other);
    }

    for (int k = 0; k < n - 1; ++k) {
        ChallengeHole* hole = allChallengeHoles[static_cast<size_t>(k)].get();
        if (!hole) continue;
        engine::GameObject* go = engine::Instantiate(screwTemplate, transform());
        auto* screw = go ? go->GetComponent<ChallengeScrew>() : nullptr;
        if (!screw) {
            engine::Log::Error("ChallengeLevel: the screw template has no ChallengeScrew");
            return;
        }
        screw->SetupScrew(hole, deal[static_cast<size_t>(k)].id, deal[static_cast<size_t>(k)].color);
        go->transform()->SetPosition(hole->transform()->position());
        allScrews.emplace_back(screw);
    }
}

void ChallengeLevel::SetupCamera() {
    engine::Camera* camera = engine::Camera::main();
    const float width = static_cast<float>(std::max(1, engine::Renderer::screenWidth()));
    const float height = static_cast<float>(std::max(1, engine::Renderer::screenHeight()));
    // Half the view height at which the picture's width plus one unit fills the screen's width. At
    // 1080 x 1920 a widthCount of 15 gives 16 / 1080 * 1920 * 0.5 = 14.2, while 9 gives 8.9 and is
    // raised to 12.
    const float x = (widthCount + 1) / width * height * 0.5f;
    if (camera) camera->orthographicSize = std::clamp(x, MIN_HALF_HEIGHT, MAX_HALF_HEIGHT);
}

void ChallengeLevel::UpdateTarget(int targetAdd) {
    targetCount += targetAdd;
    if (targetCount == target)
        if (ChallengeLevelManager* manager = ChallengeLevelManager::Get()) manager->Win();
}

// A board with one hole has target 0 and count 0, which would pass as solved without the first
// test.
bool ChallengeLevel::IsSolved() const { return target > 0 && targetCount == target; }

bool ChallengeLevel::IsMoving() const {
    return std::any_of(allScrews.begin(), allScrews.end(), [](const engine::Ref<ChallengeScrew>& s) {
        return s && (s->isTravel || s->isDrop);
    });
}
