#pragma once

#include <string>

#include "engine/core/Component.h"
#include "foundation/PlayerRecord.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class PopupRace;

// One competitor's avatar on the race track: placed by its progress when the popup opens, then
// climbing as its change record advanced.
class PlayerRace : public engine::Component {
public:
    engine::Ref<engine::RectTransform> player;
    engine::Ref<engine::Text> txtCountryCode;
    engine::Ref<engine::Text> countryText;
    engine::Ref<engine::Image> screwSkinAnim;
    engine::Ref<engine::Image> balloonImg;
    engine::Ref<PopupRace> popup;
    bool isPlayer = false;

    // The competitor's roster record is found by this id (the roster lives in the save record).
    std::string dataRoot;
    int lvStart = 0;
    int lvComplete = 0;
    int levelCurrent = 0;
    float flyPerLevel = 0;
    float placedY = 0;  // the anchored height the avatar stands at before any progress

    void Init(PlayerRecord& record, float flyPerLevelValue);
    // Climbs to the change record's level (never beyond the goal on the track), then reports a win.
    void UpdateFly(const PlayerRecord& change);
    void OnEnable() override;
    PlayerRecord* Root() const;

private:
    void ApplySkin(PlayerRecord& record, const ScrewSkinData& skin);
};
