#pragma once

// Hands the game screen's hammer, starting bomb and bomb revive to the board, and the board's bomb
// warning to the popup framework.
void PlugBoardBoosters();
