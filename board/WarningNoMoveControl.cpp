#include "board/WarningNoMoveControl.h"

// The watch itself comes with the board's obstacles; until then the warning never shows.
void WarningNoMoveControl::ResetCheckHole() { isShowWarning = false; }

void WarningNoMoveControl::WinLevel() { isShowWarning = false; }
