#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Routine;
class Text;
}  // namespace engine

// The home screen's endless-treasure button: counts down to the end of the window.
class ButtonEndlessTreasure : public engine::Component {
public:
    engine::Ref<engine::Text> txtTimeCD;

    // "3d4h" from a day on; below a day "01:02:05". A time already past reads as zero.
    static std::string ConvertTimeToString(int value);

    void OnEnable() override;

private:
    engine::Routine CountDown(int remain);
};
