#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
struct BracketPlayerRecord;

// One bar of the bracket: portrait, count, country, and the top-rank look or the rank number.
class BracketCountBar : public engine::Component {
public:
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::Text> bracketText;
    engine::Ref<engine::Text> countryName;
    engine::Ref<engine::GameObject> topRankGO;
    engine::Ref<engine::Image> topRankImg;
    engine::Ref<engine::GameObject> normalRankGO;
    engine::Ref<engine::Text> rankText;

    void Setup(int rank, const BracketPlayerRecord& playerRecord);
    static BracketCountBar* Create(engine::Transform* parent, const std::string& name, bool isPlayer);
};
