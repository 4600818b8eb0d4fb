#include "meta/PopupDaily.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

using namespace HomeLeastPopupKit;

void PopupDaily::OnEnable() {
    DataManager::Data* data = DataManager::Record();
    const int next = data ? data->currentDailyReward % 7 : 0;
    for (size_t i = 0; i < dayCards.size(); ++i) {
        if (!dayCards[i]) continue;
        const bool current = static_cast<int>(i) == next;
        dayCards[i]->borderColor = current ? UIStyle::PRIMARY : UIStyle::PANEL_BORDER;
        dayCards[i]->borderWidth = current ? 10.0f : 5.0f;
        dayCards[i]->color = current ? Color(0.93f, 1.0f, 0.9f, 1) : Color(1, 1, 1, 0.95f);
    }
}

void PopupDaily::Close() {
    const bool check = checkAfterClose;
    checkAfterClose = false;
    if (check)
        engine::Tween::DelayedCall(this, 0.2f, [] {
            if (FormHome* home = Home()) home->CheckPopupStarterPack();
        });
    HomeLeastPopup::Close();
}

PopupDaily* PopupDaily::Create(engine::Transform* parent) {
    auto* popup = Build<PopupDaily>(parent, "PopupDaily", "daily_reward_title", "daily_reward_body", "calendar");
    for (int day = 0; day < 7; ++day) {
        const float x = -330.0f + static_cast<float>(day % 4) * 220.0f + (day >= 4 ? 110.0f : 0.0f);
        const float y = day < 4 ? -110.0f : -330.0f;
        engine::Image* cell = UIFactory::CreateImage(popup->panel.get(), "Day" + std::to_string(day + 1), {x, y},
                                                     {190, 190}, Color(1, 1, 1, 0.95f), 32);
        cell->borderColor = UIStyle::PANEL_BORDER;
        cell->borderWidth = 5;
        Label(cell->transform(), "Text", "day_x", 34, {0, 60}, {170, 50}, UIStyle::TEXT_DARK, true,
              std::to_string(day + 1));
        Glyph(cell->transform(), day == 6 ? "gift" : "ticket", 64, {0, -20}, UIStyle::HEADER);
        popup->dayCards.push_back(cell);
    }
    return popup;
}
