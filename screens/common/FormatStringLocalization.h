#pragma once

#include "engine/core/Component.h"
#include "screens/common/LanguageHook.h"

namespace engine {
class Text;
}
class Localize;

// Base of formatters that write only when their own data asks for it.
class FormatStringLocalization : public engine::Component {
public:
    engine::Ref<engine::Text> localizedTmp;
    engine::Ref<Localize> localize;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Writes nothing here; subclasses write their own format.
    virtual void UpdateLocalizedText() {}

protected:
    virtual bool WritesOnEnable() const { return true; }

private:
    LanguageHook language_;
};
