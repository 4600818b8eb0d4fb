#include "screens/game/GameScreenScene.h"

void BuildGameScene() {}
