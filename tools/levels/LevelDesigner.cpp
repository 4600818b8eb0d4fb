/*
 * Makes random board drafts for a goal and varies them. NewDraft picks a base plate and candidate
 * hole points, stacks plates with PlacePlate and then lets AssignRoles decide what each point
 * becomes. Mutate makes one random change to such a draft and ends in RepairRoles, which brings
 * the holes back in line with the moved plates. Points and roles run in parallel by index, and
 * plates are ordered bottom to top. The random choices draw from random_, so the order of calls
 * and draws determines which draft a seed gives.
 */
#include "tools/levels/LevelDesigner.h"

#include <algorithm>
#include <cmath>

#include "board/BoardValidator.h"
#include "tools/levels/BoardGeometry.h"

namespace levels {

namespace {

// A hole must lie at least INSIDE within a plate's edge or at least OUTSIDE beyond it; between the
// two the edge would cut across it. The extra 0.05 keeps accepted places a little off the
// geometry's own limits.
constexpr float INSIDE = BoardGeometry::PIN_MARGIN + 0.05f;
constexpr float OUTSIDE = BoardGeometry::COVER_RADIUS + BoardGeometry::EDGE_MARGIN + 0.05f;
// Counts only screws that pass through a single plate; screws shared by several plates are not
// limited by it.
constexpr int MAX_PINS_OF_ITS_OWN = 4;

float Uniform(std::mt19937_64& r, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(r); }
// Gives 0 to n - 1, since the distribution includes both ends. n must be at least 1, so callers
// check for empty lists first or rely on them being filled.
int Pick(std::mt19937_64& r, int n) { return std::uniform_int_distribution<int>(0, n - 1)(r); }
bool Chance(std::mt19937_64& r, double p) { return std::uniform_real_distribution<double>(0, 1)(r) < p; }

void Place(DraftPlate& plate) {
    // Rotation comes first, about the plate's own origin, and then the shift. The world outline is
    // a stored copy, so this must run again after each change of position or rotation.
    plate.world = PolygonMath::Translate(PolygonMath::Rotate(plate.local, {}, plate.rotation), plate.position);
}

}  // namespace

// Share of the plate's area that no plate above it hides.
float VisibleShare(const Draft& draft, size_t index) {
    const DraftPlate& plate = draft.plates[index];
    Vector2 min, max;
    PolygonMath::Bounds(plate.world, min, max);
    // The share is estimated from the centres of a 12 by 12 grid over the plate's bounding box.
    // Samples outside the outline do not count: with 60 inside and 15 of them seen, the share is
    // 0.25, below MIN_VISIBLE.
    int inside = 0, seen = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            Vector2 p{min.x + (max.x - min.x) * (i + 0.5f) / 12, min.y + (max.y - min.y) * (j + 0.5f) / 12};
            if (!PolygonMath::Contains(plate.world, p)) continue;
            ++inside;
            bool hidden = false;
            // Plates are stored bottom to top, so only higher indices can hide this one.
            for (size_t k = index + 1; k < draft.plates.size() && !hidden; ++k) hidden = PolygonMath::Contains(draft.plates[k].world, p);
            seen += !hidden;
        }
    // A plate too thin to catch a sample counts as hidden, which also avoids a division by zero.
    return inside ? static_cast<float>(seen) / static_cast<float>(inside) : 0;
}

namespace {

// The plate lies on the base plate, overhanging its edge a little at most.
bool OnBase(const Outline& base, const Outline& plate) {
    // Each corner is tested by itself: one 0.5 outside the base passes, one 0.7 outside fails.
    for (Vector2 v : plate)
        if (!PolygonMath::Contains(base, v) && PolygonMath::BoundaryDistance(base, v) > 0.6f) return false;
    return true;
}

int Count(const Draft& draft, HoleRole role) {
    return static_cast<int>(std::count(draft.roles.begin(), draft.roles.end(), role));
}

}  // namespace

// spec_ is declared before random_ and so initialised first; the seed must come from spec_, since
// goal has been moved from by then.
LevelDesigner::LevelDesigner(LevelGoal goal) : spec_(std::move(goal)), random_(spec_.seed) {}

bool LevelDesigner::Clean(const Draft& draft, Vector2 p) const {
    for (const auto& plate : draft.plates) {
        float edge = PolygonMath::BoundaryDistance(plate.world, p);
        bool inside = PolygonMath::Contains(plate.world, p);
        // One plate whose edge is too near is enough to refuse the point, whether that plate would
        // cover it or not. With no plates each point passes.
        if (inside ? edge < INSIDE : edge < OUTSIDE) return false;
    }
    return true;
}

Draft LevelDesigner::NewDraft() {
    Draft draft;
    const auto& shapes = BaseShapes::AllShapes();
    const auto& layouts = BaseShapes::AllLayouts();
    // Level and step steer the base shape, with a random nudge of 0 or 1: level 5, step 2 gives 17
    // or 18, wrapped to the number of shapes.
    draft.base = shapes[static_cast<size_t>((spec_.level * 3 + spec_.step + Pick(random_, 2)) % static_cast<int>(shapes.size()))];
    draft.layout = layouts[static_cast<size_t>(Pick(random_, static_cast<int>(layouts.size())))];
    float size = std::clamp(static_cast<float>(spec_.maxPlates), 2.0f, 12.0f);
    // The base grows with the number of plates it may carry. For 6 plates the width is 9.5 + 4.2 =
    // 13.7, varied to between 13.2 and 14.5; for 12 it meets the upper limit of 16.4.
    float width = std::clamp(9.5f + size * 0.7f + Uniform(random_, -0.5f, 0.8f), 10.0f, 16.4f);
    float height = std::clamp(width * Uniform(random_, 1.0f, 1.25f), 10.0f, 19.0f);
    draft.baseOutline = BaseShapes::Make(draft.base, width, height);
    float spacing = Uniform(random_, 1.7f, 2.6f);
    // Hole points are kept in board coordinates, so the outline is shifted to its place before the
    // layout fills it.
    Outline world = PolygonMath::Translate(draft.baseOutline, draft.basePosition);
    draft.points = BaseShapes::Layout(draft.layout, world, spacing, 0.8f, random_);
    draft.roles.assign(draft.points.size(), HoleRole::None);
    // Both ends are possible: 4 to 6 plates gives 4 plus 0, 1 or 2. A plate that finds no place is
    // skipped, so the draft can end up with fewer.
    int plates = spec_.minPlates + Pick(random_, spec_.maxPlates - spec_.minPlates + 1);
    for (int i = 0; i < plates; ++i) PlacePlate(draft, draft.plates.size());
    AssignRoles(draft);
    return draft;
}

bool LevelDesigner::PlacePlate(Draft& draft, size_t at) {
    if (draft.points.empty() || spec_.shapes.empty()) return false;
    Outline base = PolygonMath::Translate(draft.baseOutline, draft.basePosition);
    // Each try builds a fresh plate and drops it at the first failed test. The draft changes only
    // on success, so false means it is as it was.
    for (int tries = 0; tries < 300; ++tries) {
        DraftPlate plate;
        plate.shape = spec_.shapes[static_cast<size_t>(Pick(random_, static_cast<int>(spec_.shapes.size())))];
        float maxLength = spec_.maxPlateLength;
        switch (plate.shape) {
            case PlateShape::Disc:
            case PlateShape::Ring:
            case PlateShape::Star:
            case PlateShape::Cross:
                plate.length = Uniform(random_, 3.2f, std::min(7.5f, maxLength));
                plate.width = plate.shape == PlateShape::Ring ? Uniform(random_, 1.5f, 1.9f) : Uniform(random_, 1.9f, 2.4f);
                break;
            case PlateShape::Bar:
                // The lower bound follows short limits down so that the range stays valid: a limit
                // of 12 gives 8 to 12, a limit of 6 gives 5 to 6.
                plate.length = Uniform(random_, std::min(8.0f, maxLength - 1), maxLength);
                plate.width = Uniform(random_, 1.9f, 2.3f);
                break;
            case PlateShape::Rectangle:
                plate.length = Uniform(random_, spec_.minPlateLength, std::min(9.0f, maxLength));
                plate.width = Uniform(random_, 2.0f, std::min(4.5f, plate.length));
                break;
            case PlateShape::Capsule:
                plate.length = Uniform(random_, spec_.minPlateLength, std::min(11.0f, maxLength));
                plate.width = Uniform(random_, 1.8f, 2.3f);
                break;
            default:
                plate.length = Uniform(random_, 4.5f, std::min(8.5f, maxLength));
                plate.width = Uniform(random_, 1.9f, 2.4f);
                break;
        }
        plate.local = PlateShapes::Make(plate.shape, plate.length, plate.width);
        if (!BoardValidator::CheckOutline(plate.local).empty()) continue;
        // Twelve directions 15 degrees apart, 0 to 165, each turned by up to 4 degrees so that
        // plates do not line up exactly.
        plate.rotation = 15.0f * static_cast<float>(Pick(random_, 12)) + Uniform(random_, -4, 4);
        Vector2 anchor = draft.points[static_cast<size_t>(Pick(random_, static_cast<int>(draft.points.size())))];
        // The plate lands near a candidate hole, off by at most a third of its length on each
        // axis, which makes it likely to cover points it can be pinned by.
        plate.position = anchor + Vector2{Uniform(random_, -1, 1), Uniform(random_, -1, 1)} * (plate.length / 3);
        Place(plate);
        if (!OnBase(base, plate.world)) continue;
        int pins = 0;
        bool spoils = false;
        for (size_t i = 0; i < draft.points.size(); ++i) {
            bool inside = PolygonMath::Contains(plate.world, draft.points[i]);
            float edge = PolygonMath::BoundaryDistance(plate.world, draft.points[i]);
            if (inside && edge >= INSIDE) ++pins;
            // A hole in use must not end up on the new plate's edge.
            if (draft.roles[i] != HoleRole::None && (inside ? edge < INSIDE : edge < OUTSIDE)) spoils = true;
        }
        // A plate needs at least two points well inside it to be held by two screws. During
        // NewDraft all roles are still None, so the spoiling test matters for plates placed later
        // by Mutate.
        if (pins < 2 || spoils) continue;
        bool overlaps = draft.plates.empty();
        for (const auto& other : draft.plates) overlaps = overlaps || PolygonMath::Overlap(other.world, plate.world);
        // Plates that touch no other give no order of removal, so 85 of 100 such tries are
        // dropped. The first plate is exempt.
        if (!overlaps && Chance(random_, 0.85)) continue;
        Draft trial = draft;
        trial.plates.insert(trial.plates.begin() + static_cast<long>(std::min(at, trial.plates.size())), plate);
        bool visible = true;
        // All plates are tested again, because one inserted in the middle hides those below and
        // may itself be hidden by those above.
        for (size_t i = 0; i < trial.plates.size() && visible; ++i) visible = VisibleShare(trial, i) >= LevelDesigner::MIN_VISIBLE;
        if (!visible) continue;
        draft.plates = std::move(trial.plates);
        return true;
    }
    return false;
}

void LevelDesigner::AssignRoles(Draft& draft) {
    std::fill(draft.roles.begin(), draft.roles.end(), HoleRole::None);
    std::vector<size_t> order(draft.points.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The passes below share one shuffled order, so no corner of the layout is favoured.
    std::shuffle(order.begin(), order.end(), random_);
    // Screws: every clean place under a plate, at most a few of its own per plate.
    std::vector<int> own(draft.plates.size(), 0);
    for (size_t i : order) {
        if (!Clean(draft, draft.points[i])) continue;
        std::vector<size_t> over;
        for (size_t p = 0; p < draft.plates.size(); ++p)
            if (PolygonMath::Contains(draft.plates[p].world, draft.points[i])) over.push_back(p);
        if (over.empty()) continue;
        // A fifth screw through the same single plate is skipped, while a point under two plates
        // is still taken.
        if (over.size() == 1 && own[over[0]] >= MAX_PINS_OF_ITS_OWN) continue;
        draft.roles[i] = HoleRole::Screw;
        if (over.size() == 1) ++own[over[0]];
    }
    int free = spec_.minFreeHoles + Pick(random_, spec_.maxFreeHoles - spec_.minFreeHoles + 1);
    // One covered free hole, or sometimes two when more than two free holes are planned.
    int covered = spec_.coveredFreeHole ? 1 + (free > 2 && Chance(random_, 0.5)) : 0;
    for (size_t i : order) {
        // Covered holes are made out of screws, and the last free hole is held back for the pass
        // below, which uses points left without a role. With 3 free and 2 covered, one remains for
        // it.
        if (covered == 0 || free <= 1) break;
        if (draft.roles[i] != HoleRole::Screw) continue;
        draft.roles[i] = HoleRole::Free;
        --covered;
        --free;
    }
    for (size_t i : order) {
        if (free == 0) break;
        if (draft.roles[i] != HoleRole::None || !Clean(draft, draft.points[i])) continue;
        draft.roles[i] = HoleRole::Free;
        --free;
    }
    for (size_t i : order) {
        // Ice replaces existing screws until the goal's number is reached; with none asked for,
        // the loop ends at once.
        if (Count(draft, HoleRole::Ice) >= spec_.obstacles.iceScrews) break;
        if (draft.roles[i] == HoleRole::Screw) draft.roles[i] = HoleRole::Ice;
    }
}

void LevelDesigner::RepairRoles(Draft& draft) {
    for (size_t i = 0; i < draft.points.size(); ++i) {
        if (draft.roles[i] == HoleRole::None) continue;
        // A plate's edge may have moved over this hole, so it is dropped before anything else is
        // decided about it.
        if (!Clean(draft, draft.points[i])) {
            draft.roles[i] = HoleRole::None;
            continue;
        }
        bool under = std::any_of(draft.plates.begin(), draft.plates.end(),
                                 [&](const DraftPlate& p) { return PolygonMath::Contains(p.world, draft.points[i]); });
        // A screw over no plate holds nothing: it becomes a free hole.
        if (!under && (draft.roles[i] == HoleRole::Screw || draft.roles[i] == HoleRole::Ice)) draft.roles[i] = HoleRole::Free;
    }
    for (const auto& plate : draft.plates) {
        int pins = 0;
        for (size_t i = 0; i < draft.points.size(); ++i)
            if ((draft.roles[i] == HoleRole::Screw || draft.roles[i] == HoleRole::Ice) && PolygonMath::Contains(plate.world, draft.points[i]))
                ++pins;
        // A plate with fewer than two screws gets new ones on unused clean points. Free holes are
        // left alone, so the repair does not use up the room the player needs.
        for (size_t i = 0; i < draft.points.size() && pins < 2; ++i)
            if (draft.roles[i] == HoleRole::None && PolygonMath::Contains(plate.world, draft.points[i]) && Clean(draft, draft.points[i])) {
                draft.roles[i] = HoleRole::Screw;
                ++pins;
            }
    }
}

void LevelDesigner::Mutate(Draft& draft) {
    // Out of 100 draws, 35 change a hole, 30 nudge a plate, 15 replace one, 10 add one and 10
    // remove one. Without plates the hole change is taken, as the other branches would have
    // nothing to pick from.
    int kind = Pick(random_, 100);
    if (kind < 35 || draft.plates.empty()) {
        size_t i = static_cast<size_t>(Pick(random_, static_cast<int>(draft.points.size())));
        HoleRole& role = draft.roles[i];
        bool under = std::any_of(draft.plates.begin(), draft.plates.end(),
                                 [&](const DraftPlate& p) { return PolygonMath::Contains(p.world, draft.points[i]); });
        switch (role) {
            case HoleRole::None: role = under && Chance(random_, 0.6) ? HoleRole::Screw : HoleRole::Free; break;
            case HoleRole::Screw:
                // When the goal has ice, a screw freezes with 0.3, and the remaining 0.7 splits
                // evenly into a free hole or none.
                role = spec_.obstacles.iceScrews && Chance(random_, 0.3) ? HoleRole::Ice
                       : Chance(random_, 0.5)                           ? HoleRole::Free
                                                                        : HoleRole::None;
                break;
            case HoleRole::Free: role = under && Chance(random_, 0.5) ? HoleRole::Screw : HoleRole::None; break;
            case HoleRole::Ice: role = HoleRole::Screw; break;
        }
    } else if (kind < 65) {
        size_t p = static_cast<size_t>(Pick(random_, static_cast<int>(draft.plates.size())));
        DraftPlate before = draft.plates[p];
        DraftPlate& plate = draft.plates[p];
        if (Chance(random_, 0.5)) plate.position += Vector2{Uniform(random_, -1, 1), Uniform(random_, -1, 1)} * Uniform(random_, 0.2f, 1.5f);
        else plate.rotation += Uniform(random_, -25, 25);
        Place(plate);
        // A nudge that pushes the plate off the base is undone from the copy.
        if (!OnBase(PolygonMath::Translate(draft.baseOutline, draft.basePosition), plate.world)) draft.plates[p] = before;
    } else if (kind < 80) {
        size_t p = static_cast<size_t>(Pick(random_, static_cast<int>(draft.plates.size())));
        DraftPlate before = draft.plates[p];
        draft.plates.erase(draft.plates.begin() + static_cast<long>(p));
        // The new plate takes the old one's height in the stack; if none fits, the old plate
        // returns to the same index.
        if (!PlacePlate(draft, p)) draft.plates.insert(draft.plates.begin() + static_cast<long>(p), before);
    } else if (kind < 90) {
        // The extra 1 lets the new plate also go on top of the stack.
        if (static_cast<int>(draft.plates.size()) < spec_.maxPlates) PlacePlate(draft, static_cast<size_t>(Pick(random_, static_cast<int>(draft.plates.size()) + 1)));
    } else {
        if (static_cast<int>(draft.plates.size()) > spec_.minPlates)
            draft.plates.erase(draft.plates.begin() + Pick(random_, static_cast<int>(draft.plates.size())));
    }
    // Runs after every kind of change, since moving a plate alters which holes are clean and
    // covered, and changing a hole can leave a plate short of screws.
    RepairRoles(draft);
}

}  // namespace levels
