#pragma once

// Registers the game's four scenes (Loading 0, Home 1, Game 2, Challenge 3) and plugs the seams through
// which the lower layers reach the higher ones.
void RegisterGameScenes();
