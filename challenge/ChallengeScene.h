#pragma once

class FormChallenge;

// Builds the Challenge scene: the camera, the board manager with the shipped boards, the tap reader with
// its tap effect, then the screen, which it returns. The manager is placed before the screen, so its
// start (the deal) runs first and the screen's start sees a board that is already won.
class ChallengeScene {
public:
    static FormChallenge* Build();
};
