#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// One card of the leaderboard screen: place, medal, country name, score and a row of screw figures,
// one per point up to 19. A tap opens the full list.
class LeaderBoardBgItem : public engine::Component {
public:
    static constexpr int MAX_FIGURES = 19;

    int score = 3;
    engine::Ref<engine::Transform> transContainer;
    engine::Ref<engine::Text> txtCountryCode;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::Text> txtSTT;
    engine::Ref<engine::Image> imgSankhau;
    // Medal looks by place 1 to 3 (index 0 unused).
    std::vector<engine::Color> sprSankhaus{engine::Color(), engine::Color(1.0f, 0.78f, 0.2f, 1),
                                           engine::Color(0.78f, 0.8f, 0.86f, 1), engine::Color(0.8f, 0.5f, 0.25f, 1)};
    std::vector<engine::Ref<engine::GameObject>> listScrew;

    void Init(int _score, const std::string& _countryCode, int _stt);
    void OpenLeaderBoard();
    // The place as read: "1st", "2nd", "3rd", then the number and "th".
    static std::string PlaceText(int place);

    static LeaderBoardBgItem* Create(engine::Transform* parent, const std::string& name);

private:
    engine::GameObject* MakeFigure(int key);
};
