#pragma once

#include <optional>
#include <set>

#include "challenge/ChallengeHole.h"
#include "challenge/ChallengeLevel.h"
#include "challenge/ChallengeScrew.h"

// The next move that sorts a challenge board the way a player would: a screw of the empty hole's colour
// that is not home yet goes there; when none is left, any screw not home frees its hole. None once
// every screw rests on its colour.
struct ChallengeMove {
    ChallengeScrew* screw = nullptr;
    ChallengeHole* hole = nullptr;
};

inline ChallengeHole* EmptyChallengeHole(const ChallengeLevel& level) {
    std::set<const ChallengeHole*> taken;
    for (const auto& screw : level.allScrews)
        if (screw) taken.insert(screw->currentChallengeHole.get());
    for (const auto& hole : level.allChallengeHoles)
        if (hole && !taken.count(hole.get())) return hole.get();
    return nullptr;
}

inline std::optional<ChallengeMove> NextChallengeMove(const ChallengeLevel& level) {
    ChallengeHole* empty = EmptyChallengeHole(level);
    if (!empty) return std::nullopt;
    auto home = [](const ChallengeScrew& s) {
        return s.currentChallengeHole && s.currentChallengeHole->holeTypeId == s.screwId;
    };
    ChallengeScrew* spare = nullptr;
    for (const auto& screw : level.allScrews) {
        if (!screw || home(*screw)) continue;
        if (screw->screwId == empty->holeTypeId) return ChallengeMove{screw.get(), empty};
        if (!spare) spare = screw.get();
    }
    if (!spare) return std::nullopt;
    return ChallengeMove{spare, empty};
}
