#pragma once

// Builds the Home scene's canvas and its FormHome (scene 1).
void BuildHomeScene();
