#include "meta/PopupSkin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "meta/ScrewSkinCard.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

using namespace HomeLeastPopupKit;

void PopupSkin::SetupScrewSkinTab() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return;
    const auto& skins = config->screwDataScript.allScrewSkin;
    if (allScrewSkinCards.empty() && panel) {
        for (size_t i = 0; i < skins.size() && i < 12; ++i) {
            const float x = -300.0f + static_cast<float>(i % 4) * 200.0f;
            const float y = -40.0f - static_cast<float>(i / 4) * 190.0f;
            engine::Image* cell = UIFactory::CreateImage(panel.get(), "Skin" + std::to_string(i), {x, y}, {170, 170},
                                                         Color(1, 1, 1, 0.95f), 30);
            cell->borderColor = UIStyle::PANEL_BORDER;
            cell->borderWidth = 5;
            engine::Image* screw = UIFactory::CreateImage(cell->transform(), "Screw", {0, 0}, {110, 110});
            screw->SetSprite(skins[i].screwSpr);
            screw->color = skins[i].balloonColor;
            screw->raycastTarget = false;
            auto* card = cell->gameObject()->AddComponent<ScrewSkinCard>();
            card->screwID = skins[i].screwId;
            allScrewSkinCards.push_back(card);
        }
    }
    for (auto& card : allScrewSkinCards) {
        if (!card) continue;
        const size_t id = static_cast<size_t>(card->screwID);
        const bool unlocked = id < data->screwSkinUnlockStatus.size() && data->screwSkinUnlockStatus[id];
        card->status = card->screwID == data->currentScrewSkin ? 3 : unlocked ? 2 : 0;
        if (auto* image = card->gameObject()->GetComponent<engine::Image>())
            image->borderColor = card->status == 3 ? UIStyle::PRIMARY : UIStyle::PANEL_BORDER;
    }
}

void PopupSkin::Close() {
    HomeLeastPopup::Close();
    if (FormHome* home = Home()) home->CheckSkinNoti();
}

PopupSkin* PopupSkin::Create(engine::Transform* parent) {
    return Build<PopupSkin>(parent, "PopupSkin", "skin_shop_title", "skin_shop_body", "skin");
}
