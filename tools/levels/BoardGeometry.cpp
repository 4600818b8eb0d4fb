/*
 * Works out from a board's data the tables the move rules are built on: every plate's world
 * outline, centre of mass and pins, its authored pose, and the pose it takes hanging on each pin.
 * Of runs Build on an empty object. Build copies the holes first, because plates refer to them by
 * index, then has BuildPose fill in each pose and ends with CheckReach, which needs all the
 * plates. Anything that could make the tables unreliable goes through Fail, which records it
 * without stopping, so the tables are filled even for a faulty board.
 */
#include "tools/levels/BoardGeometry.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "board/BoardData.h"

namespace levels {

namespace {

std::string HoleName(const BoardGeometry& g, size_t h) { return "hole " + std::to_string(g.holeIds[h]); }

}  // namespace

BoardGeometry BoardGeometry::Of(const BoardData& board) {
    BoardGeometry g;
    g.Build(board);
    return g;
}

int BoardGeometry::HoleIndex(int id) const {
    for (size_t i = 0; i < holeIds.size(); ++i)
        if (holeIds[i] == id) return static_cast<int>(i);
    return -1;
}

// Only the first reason is kept as text, while the counter rises for each one, so the order of the
// checks decides which message is seen.
void BoardGeometry::Fail(const std::string& why) {
    if (fault.empty()) fault = why;
    ++faults;
}

void BoardGeometry::Build(const BoardData& board) {
    for (const auto& h : board.holes) {
        holeIds.push_back(h.id);
        holes.push_back(h.position);
        hasScrew.push_back(h.hasScrew);
        hasIce.push_back(h.hasIce);
        // An ads hole is treated exactly as a locked one, so the move rules neither lift from it
        // nor move into it.
        hasLock.push_back(h.hasLock || h.hasAdsHole);
    }
    // BoardModel gives each hole one bit of a 64-bit mask and each plate four bits of another,
    // which is where 64 holes and 16 plates come from.
    if (holes.size() > MAX_HOLES) Fail("more than " + std::to_string(MAX_HOLES) + " holes");
    if (board.irons.size() > MAX_PLATES) Fail("more than " + std::to_string(MAX_PLATES) + " plates");
    if (!board.keys.empty() || !board.bombs.empty() || !board.iceAreas.empty() || !board.arenaLocks.empty())
        Fail("keys, bombs, ice areas and arena locks are not modelled yet");
    for (size_t a = 0; a < holes.size(); ++a)
        for (size_t b = a + 1; b < holes.size(); ++b)
            if (Vector2::Distance(holes[a], holes[b]) < MIN_HOLE_SPACING)
                Fail(HoleName(*this, a) + " and " + HoleName(*this, b) + " are too close for separate taps");

    for (const auto& iron : board.irons) {
        PlateGeometry plate;
        plate.id = iron.id;
        plate.physicsLayer = iron.physicsLayer;
        for (Vector2 p : iron.outline) {
            // Scale comes before rotation, and both are done about the plate's own origin before
            // the move to its position; another order would shear or displace the outline.
            Vector2 scaled{p.x * iron.scale.x, p.y * iron.scale.y};
            plate.start.outline.push_back(PolygonMath::Rotate(scaled, {}, iron.rotation) + iron.position);
        }
        // The signed area's sign depends on which way round the outline runs, and the weighting
        // below needs a positive weight.
        plate.area = std::fabs(PolygonMath::SignedArea(plate.start.outline));
        plate.centroid = PolygonMath::Centroid(plate.start.outline);
        if (iron.hasIce) Fail("ice plates are not modelled yet");
        // Only holes that hold a screw at set-up become pins. They are collected in rising hole
        // index, and the hanging poses below follow the same order, so pin k and hanging pose k
        // belong together.
        for (size_t h = 0; h < holes.size(); ++h)
            if (hasScrew[h] && PolygonMath::Contains(plate.start.outline, holes[h])) plate.pins.push_back(static_cast<int>(h));
        // The plate holes' touch circles are colliders on the plate's body too: their area weighs in.
        float holeArea = engine::Mathf::PI * PLATE_HOLE_RADIUS * PLATE_HOLE_RADIUS;
        // Area-weighted mean of the outline and the pin circles. With a plate area of 2.83 centred
        // at x 0 and one pin at x 1, the circle's 0.283 pulls the centre to 0.283 / 3.113, about x
        // 0.09.
        Vector2 weighted = plate.centroid * plate.area;
        for (int pin : plate.pins) weighted += holes[static_cast<size_t>(pin)] * holeArea;
        plate.centroid = weighted / (plate.area + holeArea * static_cast<float>(plate.pins.size()));
        if (plate.pins.empty()) Fail("plate " + std::to_string(plate.id) + " has no pin");
        // A plate's status is four bits with 0 for the start and 15 for fallen, which leaves 1 to
        // 14 for the pins.
        if (plate.pins.size() > MAX_PINS) Fail("plate " + std::to_string(plate.id) + " has too many pins");
        // The authored pose has to be complete before the loop, since poses that stay in place
        // copy its tables.
        BuildPose(plate, plate.start, false);
        for (int pin : plate.pins) {
            PlatePose pose;
            pose.pivot = pin;
            Vector2 arm = plate.centroid - holes[static_cast<size_t>(pin)];
            if (arm.magnitude() < MIN_BALANCE_ARM)
                Fail("plate " + std::to_string(plate.id) + " balances on " + HoleName(*this, static_cast<size_t>(pin)));
            // The turn that brings the centre of mass straight below the pin. A centre directly to
            // the right has heading 0 and gives -90 degrees; one straight above has heading 90 and
            // needs a half turn, which is past MAX_SWING.
            float heading = std::atan2(arm.y, arm.x) * engine::Mathf::Rad2Deg;
            pose.angle = engine::Mathf::DeltaAngle(heading, -90.0f);
            if (std::fabs(pose.angle) > MAX_SWING)
                Fail("plate " + std::to_string(plate.id) + " stands upside down on " + HoleName(*this, static_cast<size_t>(pin)));
            Vector2 pivot = holes[static_cast<size_t>(pin)];
            pose.outline = PolygonMath::Rotate(plate.start.outline, pivot, pose.angle);
            // The farthest any corner travels decides whether the plate counts as moved. A corner
            // 3 units from the pin shifts about 0.10 in a 2 degree turn, which is in place, but
            // about 0.16 in a 3 degree turn, which is not.
            float shift = 0;
            for (size_t i = 0; i < pose.outline.size(); ++i)
                shift = std::max(shift, Vector2::Distance(pose.outline[i], plate.start.outline[i]));
            pose.inPlace = shift < IN_PLACE_SHIFT;
            Vector2 origin = PolygonMath::Rotate(iron.position, pivot, pose.angle);
            if (!pose.inPlace && std::fabs(origin.x) > PLAY_AREA_X)
                Fail("plate " + std::to_string(plate.id) + " would hang beyond the play area");
            BuildPose(plate, pose, !pose.inPlace);
            plate.hanging.push_back(std::move(pose));
        }
        plates.push_back(std::move(plate));
    }
    CheckReach();
}

// Fills the cover tables of one pose. The authored pose has no pivot and is worked out in full, a
// swung pose likewise with its own margins, and a hanging pose that stays in place takes over the
// authored tables.
void BoardGeometry::BuildPose(PlateGeometry& plate, PlatePose& pose, bool swung) {
    const std::string name = "plate " + std::to_string(plate.id);
    if (!swung && pose.pivot >= 0) {
        pose.outline = plate.start.outline;
        pose.plateHoles = plate.start.plateHoles;
        pose.covers = plate.start.covers;
        pose.holeThere = plate.start.holeThere;
        return;
    }
    pose.plateHoles.clear();
    for (int pin : plate.pins) {
        Vector2 at = holes[static_cast<size_t>(pin)];
        pose.plateHoles.push_back(pose.pivot >= 0 ? PolygonMath::Rotate(at, holes[static_cast<size_t>(pose.pivot)], pose.angle) : at);
    }
    pose.covers.assign(holes.size(), 0);
    pose.holeThere.assign(holes.size(), 0);
    float margin = swung ? SWUNG_MARGIN : EDGE_MARGIN;
    for (size_t h = 0; h < holes.size(); ++h) {
        bool inside = PolygonMath::Contains(pose.outline, holes[h]);
        float edge = PolygonMath::BoundaryDistance(pose.outline, holes[h]);
        // The pivot hole lies under the plate's own hole by definition, so the edge margins do not
        // apply to it.
        if (static_cast<int>(h) == pose.pivot) {
            pose.covers[h] = 1;
            pose.holeThere[h] = 1;
            continue;
        }
        // A hole under the plate must be at least 0.5 inside the edge in the authored pose, pin or
        // not, and 0.35 in a swung one.
        if (inside && edge < (swung ? margin : PIN_MARGIN))
            Fail(HoleName(*this, h) + " is too near the edge of " + name + (swung ? " when it hangs" : ""));
        // A hole outside must clear the cover circle plus the margin: 0.1 + 0.3 = 0.4 as authored,
        // 0.45 when swung.
        if (!inside && edge < COVER_RADIUS + margin)
            Fail(HoleName(*this, h) + " is too near the edge of " + name + (swung ? " when it hangs" : ""));
        pose.covers[h] = inside || edge <= COVER_RADIUS;
        if (!swung) {
            pose.holeThere[h] = std::find(plate.pins.begin(), plate.pins.end(), static_cast<int>(h)) != plate.pins.end();
            continue;
        }
        // Apart from the pivot, no plate hole may come within 0.3 + 0.35 = 0.65 of a board hole
        // after a swing. That is why holeThere stays 0 for those holes, and a swung plate blocks
        // every other hole it covers. The small distance test leaves out the plate hole sitting on
        // the pivot itself.
        for (Vector2 p : pose.plateHoles) {
            float d = Vector2::Distance(p, holes[h]);
            if (d < PLATE_HOLE_RADIUS + margin && Vector2::Distance(p, holes[static_cast<size_t>(pose.pivot)]) > 1e-3f)
                Fail("a hole of " + name + " swings onto " + HoleName(*this, h));
        }
    }
}

void BoardGeometry::CheckReach() {
    for (auto& plate : plates) {
        Vector2 min, max;
        PolygonMath::Bounds(plate.start.outline, min, max);
        plate.reachMinX = min.x;
        plate.reachMaxX = max.x;
        for (const auto& pose : plate.hanging) {
            if (pose.inPlace) continue;
            Vector2 pivot = holes[static_cast<size_t>(pose.pivot)];
            // A plate let go at rest swings at most as far past its resting angle as it started before it.
            for (int k = 1; k <= 36; ++k) {
                // Samples the swing in 36 steps up to twice the resting angle: for -90 degrees,
                // every 5 degrees down to -180.
                Outline swept = PolygonMath::Rotate(plate.start.outline, pivot, pose.angle * 2 * static_cast<float>(k) / 36);
                PolygonMath::Bounds(swept, min, max);
                plate.reachMinX = std::min(plate.reachMinX, min.x);
                plate.reachMaxX = std::max(plate.reachMaxX, max.x);
            }
        }
    }
    for (size_t a = 0; a < plates.size(); ++a)
        for (size_t b = a + 1; b < plates.size(); ++b) {
            if (plates[a].physicsLayer != plates[b].physicsLayer) continue;
            // Only x spans are compared, since a falling plate passes through any height. Spans
            // ending at 1.0 and starting at 1.1 are a fault because the gap is under 0.2; starting
            // at 1.5 is not.
            if (plates[a].reachMaxX + 0.2f > plates[b].reachMinX && plates[b].reachMaxX + 0.2f > plates[a].reachMinX)
                Fail("plates " + std::to_string(plates[a].id) + " and " + std::to_string(plates[b].id) +
                     " share a physics layer and could touch");
        }
}

}  // namespace levels
