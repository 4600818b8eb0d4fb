#pragma once

#include <string>

#include "engine/core/Component.h"
#include "screens/common/LanguageHook.h"

namespace engine {
class Text;
}
class Localize;

// The term with param1 as {0}, written 0.02 s after the formatter is enabled.
class DayText_Formatter : public engine::Component {
public:
    engine::Ref<engine::Text> localizedTmp;
    engine::Ref<Localize> localize;
    std::string param1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateLocalizedText();

private:
    LanguageHook language_;
};
