/*
 * Collects the helpers that live event screens call for closing popups, toggling the join panel,
 * picking skins and building small pieces of UI. The skin functions form a chain: DrawSkinIndex or
 * the save record supplies an index, SkinAt turns it into a table entry, and ShowSkin puts its
 * picture on an image such as the screw of an Avatar. The builders return plain pointers into the
 * UI tree they have just extended.
 */
#include "meta/LiveEventPopupKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopup.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace LiveEventPopupKit {

// The three routes are set before AutoFly so the currencies have their home icons as targets.
// Without a game manager or home form the flight is skipped, but the popup still closes.
void FlyHomeAndClose(HomeLeastPopup* popup) {
    FormHome* home = HomeLeastPopupKit::Home();
    GameManager* game = GameManager::Get();
    if (game && home) {
        game->SetupTicketRouteDefault(home->ticketIcon.get());
        game->SetupSilverTicketRouteDefault(home->silverTicketIcon.get());
        game->SetupGoldenScrewRouteDefault(home->goldenScrewIcon.get());
        game->AutoFly();
    }
    // The qualified name calls the base Close directly, even if the popup's class overrides it, so
    // an override can use this helper without calling itself again.
    popup->HomeLeastPopup::Close();
}

// The object is activated on opening but never deactivated on closing: a closed panel is
// transparent, not interactable and lets touches through. The canvas group is added on first use
// if the panel has none.
void SetJoinPanel(HomeLeastPopup* popup, bool open) {
    if (!popup->popupGO) return;
    if (open) popup->popupGO->SetActive(true);
    auto* group = popup->popupGO->GetComponent<engine::CanvasGroup>();
    if (!group) group = popup->popupGO->AddComponent<engine::CanvasGroup>();
    group->alpha = open ? 1.0f : 0.0f;
    group->interactable = open;
    group->blocksRaycasts = open;
}

int DrawSkinIndex() {
    GameConfig* config = GameConfig::Get();
    const int size = config ? static_cast<int>(config->screwDataScript.allScrewSkin.size()) : 0;
    // The upper bound is the smaller of MIN_SKINS and the table size, but at least 1. A table of 8
    // gives Range(0, 8), and an empty or absent one gives Range(0, 1), so the range does not
    // collapse.
    return engine::Random::Range(0, std::max(1, std::min(ScrewSkinScriptable::MIN_SKINS, size)));
}

const ScrewSkinData& SkinAt(int index) {
    // Static because the function returns a reference, which must outlive the call. It stands in
    // when there is no table at all, so callers need no null check.
    static const ScrewSkinData NONE;
    GameConfig* config = GameConfig::Get();
    if (!config || config->screwDataScript.allScrewSkin.empty()) return NONE;
    const auto& skins = config->screwDataScript.allScrewSkin;
    // Both ends are checked: in a table of 20, index -1 and index 20 each fall back to skin 0.
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        engine::Log::Warning("Live events: skin " + std::to_string(index) + " is not in the table of " +
                             std::to_string(skins.size()) + "; skin 0 is shown");
        index = 0;
    }
    return skins[static_cast<size_t>(index)];
}

const ScrewSkinData& SelectedSkin() {
    const DataManager::Data* data = DataManager::Record();
    return SkinAt(data ? data->currentScrewSkin : 0);
}

// The empty name is ruled out before the sprite lookup.
bool CanApply(const ScrewSkinData& skin) { return !skin.screwSpr.empty() && engine::Sprites::Has(skin.screwSpr); }

// A skin that cannot be drawn leaves the image's current picture in place, such as the default
// screw from BuildAvatar.
void ShowSkin(engine::Image* image, const ScrewSkinData& skin) {
    if (!image) return;
    if (CanApply(skin)) image->SetSprite(skin.screwSpr);
}

// Everything but the tag's height and the text sizes scales with size. At 100 the disc has radius
// 50, the screw is 72 wide, and the tag is 90 wide and centred 62 below the middle.
Avatar BuildAvatar(engine::Transform* parent, const std::string& name, engine::Vector2 pos, float size) {
    Avatar avatar{};
    avatar.disc = UIFactory::CreateImage(parent, name, pos, {size, size}, UIStyle::SECONDARY, size / 2);
    avatar.disc->borderColor = UIStyle::TEXT_LIGHT;
    avatar.disc->borderWidth = 6;
    avatar.disc->shadowColor = UIStyle::PANEL_SHADOW;
    avatar.disc->raycastTarget = false;
    avatar.root = avatar.disc->gameObject();
    avatar.screw = UIFactory::CreateImage(avatar.disc->transform(), "Screw", {0, 0}, {size * 0.72f, size * 0.72f});
    avatar.screw->SetSprite("screw");
    avatar.screw->raycastTarget = false;
    engine::Image* tag = UIFactory::CreateImage(avatar.disc->transform(), "Tag", {0, -size * 0.62f}, {size * 0.9f, 40},
                                                Color(0.12f, 0.15f, 0.29f, 0.92f), 20);
    tag->raycastTarget = false;
    avatar.country = UIFactory::CreateText(tag->transform(), "Country", "", 28, {0, 1}, {size * 0.86f, 36},
                                           UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
    avatar.country->raycastTarget = false;
    return avatar;
}

engine::Button* ActionButton(engine::Transform* parent, const std::string& name, const std::string& term,
                             engine::Vector2 pos, engine::Vector2 size, Color face) {
    engine::Button* button = UIFactory::CreateButton(parent, name, "", pos, size, face);
    // The button is made with an empty caption and its "Label" child is found by name, so the
    // translated term can be attached. If no such child is found, the button is returned without
    // text.
    if (engine::Transform* label = button->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>()) LocalizeStringFormatter::Attach(text, term);
    return button;
}

void RewardRow(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
               const std::vector<RewardUnit>& rewards) {
    engine::GameObject* row = UIFactory::CreateRect(parent, name, pos, {720, 90})->gameObject();
    const float step = 200;
    // Centres the row around 0: three rewards start at -200 * 2 / 2 = -200 and land at -200, 0 and
    // 200; a single one sits at 0.
    float x = -step * (static_cast<float>(rewards.size()) - 1) / 2;
    for (const auto& unit : rewards) {
        const bool silver = unit.rewardType == RewardType::SILVER_TICKET;
        // Tickets and silver tickets share the ticket icon and differ by tint; golden screws get
        // the gear.
        const std::string icon = unit.rewardType == RewardType::GOLDEN_SCREW ? "gear" : "ticket";
        engine::Image* pill = UIFactory::CreateImage(row->transform(), "Reward", {x, 0}, {180, 76},
                                                     Color(0.12f, 0.15f, 0.29f, 0.92f), 38);
        pill->raycastTarget = false;
        HomeLeastPopupKit::Glyph(pill->transform(), icon, 36, {-48, 0},
                                 silver ? Color(0.7f, 0.8f, 0.95f, 1) : UIStyle::ACCENT);
        engine::Text* amount =
            UIFactory::CreateText(pill->transform(), "Amount", "x" + std::to_string(unit.quantity), 34, {24, 0},
                                  {100, 60}, UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
        amount->raycastTarget = false;
        x += step;
    }
}

}  // namespace LiveEventPopupKit
