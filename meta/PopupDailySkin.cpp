#include "meta/PopupDailySkin.h"

#include <string>

#include "foundation/GameConfig.h"
#include "screens/common/LocalizeStringFormatter.h"

void PopupDailySkin::Setup(int id) {
    screwID = id;
    if (!bodyText) return;
    const GameConfig* config = GameConfig::Get();
    const std::string term = config ? config->GetScrewData(id).screwName : "";
    bodyText->SetAllParam("", term);
}

PopupDailySkin* PopupDailySkin::Create(engine::Transform* parent) {
    return Build<PopupDailySkin>(parent, "PopupDailySkin", "new_skin_title", "skin_classic", "star");
}
