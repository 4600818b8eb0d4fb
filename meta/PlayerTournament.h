#pragma once

#include <string>

#include "engine/core/Component.h"
#include "foundation/PlayerRecord.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class PopupTournament;

// One competitor's balloon in the tournament: placed by its progress when the popup opens, rising as
// its change record advanced, and reporting the win when it reaches the finish line.
class PlayerTournament : public engine::Component {
public:
    engine::Ref<engine::RectTransform> player;
    engine::Ref<engine::Text> txtCountryCode;
    engine::Ref<engine::Text> txtCurrentLevel;
    engine::Ref<engine::Image> playerImg;
    engine::Ref<engine::Image> balloonImg;
    engine::Ref<engine::Text> countryText;
    engine::Ref<engine::Image> screwSkinAnim;
    engine::Ref<PopupTournament> popup;
    bool isPlayer = false;

    std::string dataRoot;  // the id of the competitor's roster record
    int lvStart = 0;
    int lvComplete = 0;
    int levelCurrent = 0;
    float flyPerLevel = 0;
    float placedY = 0;

    void Init(PlayerRecord& record, float flyPerLevelValue);
    void UpdateFly(const PlayerRecord& change);
    // The stage ends at home and the next stage is offered.
    void FinishTour();
    void OnEnable() override;
    PlayerRecord* Root() const;

private:
    void ApplySkin(PlayerRecord& record, const ScrewSkinData& skin);
};
