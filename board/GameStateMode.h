#pragma once

// The fall counts recorded for one undo move count.
struct GameStateMode {
    int numberIron = 0;  // plates counted through the bar
    int objectLeft = 0;  // plates still to clear
};
