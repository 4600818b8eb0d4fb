#pragma once

#include "board/BoardData.h"

// Small boards whose figures are worked out by hand.
namespace fixtures {

// A disc (radius 3 at the origin) pinned at K (2, 0) and S (0.8, -0.8), free holes U far away and V
// beside it. Taking S out first leaves the disc hanging on K over S and V; after S into U no move is
// left: the one dead end. Every other first move wins in one more: shortest 2, six states, and a
// random player loses only by S into U, one first move in four.
BoardData Disc();

// A bar across the middle pinned at P (-3, 0) and Q (3, 0) over a free hole C at the origin, which
// opens once the bar hangs or falls; another free hole U stays open. Shortest 2, no dead end.
BoardData Bar();

}  // namespace fixtures
