#include "screens/common/FormatStringLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "screens/common/Localize.h"

void FormatStringLocalization::Awake() {
    if (!localizedTmp) localizedTmp = GetComponent<engine::Text>();
    if (!localize) localize = GetComponent<Localize>();
    if (!localize) localize = gameObject()->AddComponent<Localize>();
}

void FormatStringLocalization::OnEnable() {
    languageToken_ = engine::Localization::AddLanguageChanged([this] { UpdateLocalizedText(); });
    if (WritesOnEnable()) UpdateLocalizedText();
}

void FormatStringLocalization::OnDisable() {
    if (languageToken_) engine::Localization::RemoveLanguageChanged(languageToken_);
    languageToken_ = 0;
}
