/*
 * Writes the player's rank or a welcome into a text, shortly after enabling and again on a
 * language change, which it listens for only while enabled.
 */
#include "screens/common/UserRank_Formatter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "screens/common/Localize.h"

void UserRank_Formatter::Awake() { LanguageHook::FindParts(*this, localizedTmp, localize); }

void UserRank_Formatter::OnEnable() {
    language_.Listen([this] { UpdateLocalizedText(); });
    engine::Tween::DelayedCall(this, 0.02f, [this] { UpdateLocalizedText(); }, false);
}

void UserRank_Formatter::OnDisable() { language_.Stop(); }

void UserRank_Formatter::UpdateLocalizedText() {
    if (!localize || !localizedTmp) return;
    const DataManager::Data* data = DataManager::Record();
    // A country with no place in the ranking (rank below 1) is welcomed, not shown as "#-1".
    localize->SetTerm(!data || data->countryRecordsScore.empty() || data->userRank < 1 ? "welcome" : "playerRank");
    // Without a save the term is already "welcome", so the 0 only fills the argument.
    const int rank = data ? data->userRank : 0;
    // Read after SetTerm, so the translation belongs to the term just chosen.
    localizedTmp->SetText(engine::Localization::FormatText(localize->Translation(), {std::to_string(rank)}));
}
