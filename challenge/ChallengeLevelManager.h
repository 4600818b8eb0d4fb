#pragma once

#include <functional>
#include <memory>

#include "challenge/ChallengeLevelScript.h"
#include "foundation/SingletonComponent.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Routine;
class Sprite;
struct TextureData;
}  // namespace engine
class ChallengeLevel;
class PopupChallengeSS;

// The Challenge scene's board manager: builds the day's board when the scene starts, hands the win
// and the loss to the screen, and makes the result picture.
class ChallengeLevelManager : public SingletonComponent<ChallengeLevelManager> {
public:
    ChallengeLevelScript challengeLevelSO;
    engine::Ref<ChallengeLevel> currentLevel;
    engine::Prefab challengeScrew;  // the screw template
    engine::Ref<engine::GameObject> winEffect;

    // The result picture: the part of the capture kept is factor x its height from the bottom, the
    // first factor on screens at least as wide as tall, the second on taller ones.
    engine::Ref<engine::Canvas> screenShotCanvas;  // not used
    float ratioHeightWide = 1;
    float ratioHeightTall = 0.86f;
    int pivotX = 0;
    int pivotY = 0;
    engine::Ref<engine::Button> btSS;
    engine::Ref<PopupChallengeSS> popSS;

    // The board was won; a second win (the marketing build's button meanwhile) does nothing.
    bool isWin = false;

    void Start() override;
    void Win();
    void Lose();
    // The picture button: captures the screen at the end of this frame and shows it.
    void ActiveCreateSS();

    // The kept part of a capture as a picture; its height stays inside the capture whatever the factor.
    std::shared_ptr<engine::Sprite> CropCapture(const engine::TextureData& capture) const;

private:
    engine::Routine IECreateSS();
    // After 1 s of real time: the "win_challenge" interstitial unless ads are skipped, then the win popup.
    void OpenWinAfterDelay();
};
