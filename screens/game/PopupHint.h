#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine
class HintMarker;
class LocalizeStringFormatter;

// The hint of the step: the board's next move drawn on the board (the screw to lift, the hole to take and
// an arrow between them) under a spotlight, with a line telling what to do. The count-down runs while it
// shows; the drawing stays on the board until the player moves.
class PopupHint : public engine::Component {
public:
    static constexpr float SPOT_MARGIN = 1.0f;  // world units around the two holes

    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::Image> hintImg;
    engine::Ref<LocalizeStringFormatter> hintText;
    engine::Ref<engine::RectTransform> spotlight;  // the mask the dim is cut out of
    engine::Ref<engine::RectTransform> dim;
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<HintMarker> marker;

    void OnEnable() override;
    void Close();
    // Finds the next move and draws it; false when no move can be made.
    bool ShowHint();

    static PopupHint* Create(engine::Transform* parent);

private:
    void PlaceSpotlight(bool shown);
};
