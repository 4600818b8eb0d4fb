/*
 * Builds the two fixture boards from a shared base and hole helper, with each plate pinned by two
 * screws and two holes left free.
 */
#include "LevelFixtures.h"

#include "tools/levels/PlateShapes.h"

namespace fixtures {

namespace {

// A base 16 wide and 18 high, centred on the origin.
BoardData Base(const std::string& name) {
    BoardData board;
    board.name = name;
    board.square.outline = {{-8, -9}, {8, -9}, {8, 9}, {-8, 9}};
    return board;
}

BoardHoleData Hole(int id, engine::Vector2 at, bool screw) {
    BoardHoleData hole;
    hole.id = id;
    hole.position = at;
    hole.hasScrew = screw;
    return hole;
}

}  // namespace

BoardData Disc() {
    BoardData board = Base("disc.json");
    // Tests name holes by their index in this list, which is one less than the id, so the order
    // must stay.
    board.holes = {Hole(1, {2, 0}, true), Hole(2, {0.8f, -0.8f}, true), Hole(3, {-5, 3}, false), Hole(4, {4.4f, -2.2f}, false)};
    BoardIronData disc;
    disc.id = 1;
    disc.outline = levels::PlateShapes::Circle({0, 0}, 3, 24);
    board.irons = {disc};
    // Has to agree with the number of entries in irons.
    board.numberIron = 1;
    return board;
}

BoardData Bar() {
    BoardData board = Base("bar.json");
    // The third hole lies under the bar, whose outline spans 1.2 above and below the origin.
    board.holes = {Hole(1, {-3, 0}, true), Hole(2, {3, 0}, true), Hole(3, {0, 0}, false), Hole(4, {-6, 6}, false)};
    BoardIronData bar;
    bar.id = 1;
    bar.outline = {{-4, -1.2f}, {4, -1.2f}, {4, 1.2f}, {-4, 1.2f}};
    board.irons = {bar};
    board.numberIron = 1;
    return board;
}

}  // namespace fixtures
