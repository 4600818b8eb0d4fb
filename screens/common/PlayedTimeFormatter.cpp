/*
 * Fills a played time into a translated term; the string is stored before the write, so a later
 * language change can format the same time again.
 */
#include "screens/common/PlayedTimeFormatter.h"

#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "screens/common/Localize.h"

void PlayedTimeFormatter::OnEnable() { FormatStringLocalization::OnEnable(); }

void PlayedTimeFormatter::UpdateLocalizedText() {
    if (!localize || !localizedTmp) return;
    localizedTmp->SetText(engine::Localization::FormatText(localize->Translation(), {playedTime}));
}

void PlayedTimeFormatter::SetPlayedTime(const std::string& time) {
    playedTime = time;
    UpdateLocalizedText();
}
