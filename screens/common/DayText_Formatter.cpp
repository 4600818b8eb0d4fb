/*
 * Writes a translated term with one parameter into a text, on a language change and once shortly
 * after enabling; until both parts are set it writes nothing.
 */
#include "screens/common/DayText_Formatter.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "screens/common/Localize.h"

void DayText_Formatter::Awake() { LanguageHook::FindParts(*this, localizedTmp, localize); }

void DayText_Formatter::OnEnable() {
    language_.Listen([this] { UpdateLocalizedText(); });
    // param1 is read when the call fires, so a value set just after enabling is still used.
    engine::Tween::DelayedCall(this, 0.02f, [this] { UpdateLocalizedText(); }, false);
}

void DayText_Formatter::OnDisable() { language_.Stop(); }

void DayText_Formatter::UpdateLocalizedText() {
    if (!localize || !localizedTmp) return;
    localizedTmp->SetText(engine::Localization::FormatText(localize->Translation(), {param1}));
}
