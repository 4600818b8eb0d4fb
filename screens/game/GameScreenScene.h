#pragma once

// The game scene (scene 2): the board (GameScene::Build) with the game screen's canvas over it.
void BuildGameScene();
