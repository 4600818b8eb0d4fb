#pragma once

namespace engine {
class GameObject;
}

struct BoardData;

// Turns a board file's contents into the objects and components of a board asset: base plate, holes
// with touch areas, plates with bodies, outlines and hinges on their layers, keys, the fall bar and
// the plate-hole template. The root gets Level with its lists filled.
class BoardBuilder {
public:
    static constexpr float HOLE_RADIUS = 0.5f;
    static constexpr float PLATE_HOLE_RADIUS = 0.3f;
    // A wooden plate's drag: a plate hanging on one screw settles within a few swings, while a free
    // plate falls about as fast as without drag.
    static constexpr float PLATE_DRAG = 0.1f;
    static constexpr float PLATE_ANGULAR_DRAG = 2.0f;
    static constexpr int ORDER_BASE = 0;
    static constexpr int ORDER_HOLE_MARK = 1;
    static constexpr int ORDER_HOLE_RING = 2;

    static void Build(engine::GameObject& root, const BoardData& board);
    static int PlateOrder(int layer) { return layer * 2 + 3; }
};
