#pragma once

#include "engine/core/Component.h"

namespace engine {
class Camera;
}

// Fits the game camera to the screen when the board is shown: the whole board in view at any window
// shape, with a farther view on the first step of the first two levels. A desktop window can change
// shape while the board shows, so the fit follows the screen size with the view chosen at enabling.
class CamControl : public engine::Component {
public:
    // World units of our boards per unit of the fit table below: our boards are drawn this much larger
    // (about 16 units wide), so sizes and heights of the table are scaled by it.
    static constexpr float BOARD_SCALE = 3.5f;

    // One row of the fit: size a x H / W clamped to [b, 100] (screen W x H), camera height y.
    struct Fit {
        float a, b, y;
    };
    static constexpr Fit ART_FIT{3.25f, 5.25f, -0.25f};   // GameConfig::isCheatArt (art capture)
    static constexpr Fit LEVEL_FIT{2.75f, 5.25f, 0.25f};  // save field level > 1, or the second step
    static constexpr Fit OPENING_FIT{3.0f, 6.0f, 0.25f};  // step 1 of the first two levels

    engine::Ref<engine::Camera> cam;

    void OnEnable() override;
    // Chooses the view again, for a level set after the camera was enabled (a direct start).
    void Refit();
    void LateUpdate() override;
    // The view of a rescue: camera at (0, 0.5), size camSize x 1.2 clamped to [6, 100] (in table units).
    void SetupRescue();
    // The row the save record and the tuning pick now.
    static Fit ChooseFit();
    // The orthographic size of a fit on a screen of W x H pixels (world units).
    static float SizeFor(const Fit& fit, int width, int height);
    float CamSize() const { return camSize; }

    std::unique_ptr<engine::Component> Clone() const override;

private:
    void Apply();

    float camSize = 0;
    Fit fit = LEVEL_FIT;
    int fittedWidth = 0, fittedHeight = 0;
};
