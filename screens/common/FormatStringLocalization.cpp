/*
 * Holds a language listener from OnEnable to OnDisable; WritesOnEnable decides only whether
 * enabling writes too, while a language change calls UpdateLocalizedText regardless.
 */
#include "screens/common/FormatStringLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "screens/common/Localize.h"

void FormatStringLocalization::Awake() { LanguageHook::FindParts(*this, localizedTmp, localize); }

void FormatStringLocalization::OnEnable() {
    language_.Listen([this] { UpdateLocalizedText(); });
    if (WritesOnEnable()) UpdateLocalizedText();
}

void FormatStringLocalization::OnDisable() { language_.Stop(); }
