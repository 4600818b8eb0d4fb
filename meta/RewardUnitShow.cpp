/*
 * Builds one reward line, an icon beside a number. Create lays out both parts at height y with a
 * gift icon and an empty count, and Init then fills in the reward's glyph, colour and quantity.
 */
#include "meta/RewardUnitShow.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Icons.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "meta/OfferKit.h"
#include "screens/common/GameUI.h"

RewardUnitShow* RewardUnitShow::Create(engine::Transform* parent, float y) {
    engine::RectTransform* rect = engine::UIFactory::CreateRect(parent, "Reward", {0, y}, {200, 50});
    auto* line = rect->gameObject()->AddComponent<RewardUnitShow>();
    line->imgRW = GameUI::Icon(rect->transform(), "Icon", "gift", {-55, 0}, 40, engine::UIStyle::ACCENT);
    line->txtRWCount =
        GameUI::Number(rect->transform(), "Count", "", 36, {35, 0}, {120, 50}, engine::UIStyle::TEXT_DARK);
    return line;
}

// Can be called again to show another reward, since it overwrites the texts and adds no objects. A
// part that was not built is skipped.
void RewardUnitShow::Init(const RewardUnit& data) {
    // The icon of the reward type (our reward pictures are glyphs).
    if (imgRW) {
        imgRW->SetText(engine::Icons::Glyph(OfferKit::IconOf(data.rewardType)));
        imgRW->color = OfferKit::ColorOf(data.rewardType);
    }
    if (txtRWCount) txtRWCount->SetText(std::to_string(data.quantity));
}
