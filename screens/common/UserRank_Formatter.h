#pragma once

#include "engine/core/Component.h"
#include "screens/common/LanguageHook.h"

namespace engine {
class Text;
}
class Localize;

// "welcome" while no country ranking is cached or the player's country has no place in it, else
// "playerRank" with the player's rank as {0};
// written 0.02 s after the formatter is enabled.
class UserRank_Formatter : public engine::Component {
public:
    engine::Ref<engine::Text> localizedTmp;
    engine::Ref<Localize> localize;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateLocalizedText();

private:
    LanguageHook language_;
};
