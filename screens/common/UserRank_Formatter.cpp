#include "screens/common/UserRank_Formatter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "screens/common/Localize.h"

void UserRank_Formatter::Awake() {
    if (!localizedTmp) localizedTmp = GetComponent<engine::Text>();
    if (!localize) localize = GetComponent<Localize>();
    if (!localize) localize = gameObject()->AddComponent<Localize>();
}

void UserRank_Formatter::OnEnable() {
    languageToken_ = engine::Localization::AddLanguageChanged([this] { UpdateLocalizedText(); });
    engine::Tween::DelayedCall(this, 0.02f, [this] { UpdateLocalizedText(); }, false);
}

void UserRank_Formatter::OnDisable() {
    if (languageToken_) engine::Localization::RemoveLanguageChanged(languageToken_);
    languageToken_ = 0;
}

void UserRank_Formatter::UpdateLocalizedText() {
    if (!localize || !localizedTmp) return;
    const DataManager::Data* data = DataManager::instance ? &DataManager::instance->dataSaved : nullptr;
    localize->SetTerm(!data || data->countryRecordsScore.empty() ? "welcome" : "playerRank");
    const int rank = data ? data->userRank : 0;
    localizedTmp->SetText(engine::Localization::FormatText(localize->Translation(), {std::to_string(rank)}));
}
