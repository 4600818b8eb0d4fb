#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

// One row of the leaderboard popup's full list (or its fixed card of the player's country).
class LeaderBoardItem : public engine::Component {
public:
    engine::Ref<engine::Text> txtSTT;
    engine::Ref<engine::Text> txtCountryCode;
    engine::Ref<engine::Text> txtTotalScore;
    engine::Ref<engine::Image> imgTop;
    // Top looks by place 1 to 3 (index 0 unused).
    std::vector<engine::Color> spriteTops{engine::Color(), engine::Color(1.0f, 0.78f, 0.2f, 1),
                                          engine::Color(0.78f, 0.8f, 0.86f, 1), engine::Color(0.8f, 0.5f, 0.25f, 1)};
    bool isPlayerCard = false;

    void Init(int _stt, const std::string& _countryCode, const std::string& _score, bool isBg);
    // The "LeaderCard" row.
    static LeaderBoardItem* Create(engine::Transform* parent, const std::string& name, bool playerCard);
};
