#include "screens/common/DayText_Formatter.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "screens/common/Localize.h"

void DayText_Formatter::Awake() {
    if (!localizedTmp) localizedTmp = GetComponent<engine::Text>();
    if (!localize) localize = GetComponent<Localize>();
    if (!localize) localize = gameObject()->AddComponent<Localize>();
}

void DayText_Formatter::OnEnable() {
    languageToken_ = engine::Localization::AddLanguageChanged([this] { UpdateLocalizedText(); });
    engine::Tween::DelayedCall(this, 0.02f, [this] { UpdateLocalizedText(); }, false);
}

void DayText_Formatter::OnDisable() {
    if (languageToken_) engine::Localization::RemoveLanguageChanged(languageToken_);
    languageToken_ = 0;
}

void DayText_Formatter::UpdateLocalizedText() {
    if (!localize || !localizedTmp) return;
    localizedTmp->SetText(engine::Localization::FormatText(localize->Translation(), {param1}));
}
