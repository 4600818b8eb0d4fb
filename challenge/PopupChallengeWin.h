#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// The challenge's win: the player's screw skin cheering, the result picture, and the way home.
class PopupChallengeWin : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::Text> resultText;  // nothing fills it
    engine::Ref<engine::Image> screwSkinAnim;
    bool isUIOn = true;
    std::vector<engine::Ref<engine::CanvasGroup>> allCgs;
    std::vector<engine::Ref<engine::GameObject>> winEffects;

    void OnEnable() override;
    void Continue();
    // Marketing builds: hides or shows the interface for a clean shot of the picture.
    void CheatUI();
    // Hides this popup (and the celebration) while the screen is captured for the result picture, which
    // brings the popup back.
    void OpenResultPicture();
    void SetupResult() {}
    static std::string ConvertTimeToString(int value);

    static PopupChallengeWin* Create(engine::Transform* parent);
};
