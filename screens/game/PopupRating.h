#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class Routine;
class Transform;
}  // namespace engine
namespace platform {
class IReviewPrompt;
}

// A star's look: its sprite and tint.
struct StarPicture {
    std::string sprite;
    engine::Color color;
};

// Asks once for a star rating; 4 or 5 stars go on to the platform's review flow. Any close marks the
// player as asked.
class PopupRating : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    std::vector<engine::Ref<engine::Image>> allStarImgs;
    StarPicture onStar{"star", engine::Color(1.0f, 0.78f, 0.18f, 1)};
    StarPicture offStar{"star", engine::Color(0.78f, 0.74f, 0.7f, 1)};
    engine::Ref<engine::GameObject> rateBtn;
    int currentStar = 0;
    platform::IReviewPrompt* reviewManager = nullptr;  // the platform's, taken when the popup shows
    bool playReviewInfor = false;                      // a granted review flow is held

    void OnEnable() override;
    void RateStar(int star);
    void SetupStar(int star);
    void Rate();
    void Close();
    engine::Routine RequestReviews();

    // The popup under the game screen's popups, hidden.
    static PopupRating* Create(engine::Transform* parent);
};
