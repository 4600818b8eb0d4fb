#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/levels/PolygonMath.h"

struct BoardData;

namespace levels {

// One pose a plate can rest in: where it was authored, or hanging still under one of its pins.
struct PlatePose {
    int pivot = -1;     // board hole index it hangs on; -1 for the authored pose
    float angle = 0;    // degrees turned from the authored pose about the pivot
    bool inPlace = false;  // hanging there barely moves it: it keeps its authored pose and holes
    Outline outline;       // world
    std::vector<Vector2> plateHoles;  // world positions of its pins' plate holes
    std::vector<uint8_t> covers;      // per board hole: the plate lies over it
    std::vector<uint8_t> holeThere;   // per board hole: one of the plate's own holes lies over it
};

struct PlateGeometry {
    int id = 0;
    std::string physicsLayer;
    float area = 0;
    Vector2 centroid;  // the body's centre of mass: the outline with the plate holes' circles
    std::vector<int> pins;  // board hole indices that held a screw under the plate at set-up
    PlatePose start;
    std::vector<PlatePose> hanging;  // one per pin, in pin order
    float reachMinX = 0, reachMaxX = 0;  // x span of every place it can swing or fall through
};

// What the game's set-up and physics make of a board file, worked out without running them: each
// plate's pins, the poses it settles in (a hanging plate comes to rest with its centre of mass under
// its pin) and which holes each pose covers. A board whose holes sit too close to a plate's edge in
// some pose, or whose plates could touch, gets a fault: the game may then not follow these tables.
class BoardGeometry {
public:
    static constexpr float COVER_RADIUS = 0.1f;       // the move test's circle around a hole
    static constexpr float PLATE_HOLE_RADIUS = 0.3f;  // a plate hole's touch circle
    static constexpr float PIN_MARGIN = 0.5f;         // a pin this far inside the edge at least
    static constexpr float EDGE_MARGIN = 0.3f;        // other holes this far beyond the cover circle
    static constexpr float SWUNG_MARGIN = 0.35f;      // the same for swung poses, which settle less exactly
    static constexpr float IN_PLACE_SHIFT = 0.12f;    // a hanging plate moving less than this stays put
    static constexpr float MIN_BALANCE_ARM = 0.4f;    // centre of mass this far from a pin at least
    static constexpr float MAX_SWING = 172.0f;        // beyond this a plate balances upside down for a while
    static constexpr float MIN_HOLE_SPACING = 1.2f;   // taps on neighbouring holes stay apart
    static constexpr float PLAY_AREA_X = 9.5f;        // a falling plate's origin is held within ±10
    static constexpr size_t MAX_HOLES = 64;
    static constexpr size_t MAX_PLATES = 16;
    static constexpr size_t MAX_PINS = 14;

    static BoardGeometry Of(const BoardData& board);

    std::string fault;  // why the tables may not match the game (the first reason); empty when they do
    int faults = 0;     // how many such reasons, for a designer that mends them one by one
    std::vector<int> holeIds;
    std::vector<Vector2> holes;
    std::vector<uint8_t> hasScrew, hasIce, hasLock;
    std::vector<PlateGeometry> plates;

    int HoleIndex(int id) const;

private:
    void Build(const BoardData& board);
    void BuildPose(PlateGeometry& plate, PlatePose& pose, bool swung);
    void CheckReach();
    void Fail(const std::string& why);
};

}  // namespace levels
