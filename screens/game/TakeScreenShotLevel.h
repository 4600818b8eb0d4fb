#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Routine;
}

// Level work: photographs the step in play and walks on. Step 1 is won (leading on to step 2), step 2
// moves to the next level without its win. Physics gravity is off while it is in the scene, so the
// plates hold still for the picture, and comes back when it leaves.
class TakeScreenShotLevel : public engine::Component {
public:
    static inline engine::Ref<TakeScreenShotLevel> instance;

    std::string screenshotFolder = "Screenshots";
    // Where the Screenshots folder goes (empty: the working folder).
    std::string rootFolder;
    // Set by a walk that takes the pictures by itself: each step of the game scene is captured as soon
    // as its board is in play.
    bool autoCapture = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void CaptureScreenshot(int level, int step);
    // Pauses the count-down and writes {folder}/level_{level}_step{step}.png; the path written, or empty.
    std::string CaptureScreenshot2(int level, int step);
    // The file CaptureScreenshot2 writes for that level and step.
    std::string ShotPath(int level, int step) const;

private:
    engine::Routine Capture(int level, int step);
    engine::Vector2 gravityBefore;
    bool gravityKept = false;
    bool captureStarted = false;
};
