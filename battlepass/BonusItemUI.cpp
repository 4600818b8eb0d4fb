/*
 * Builds a reward tile and switches its looks. Create makes every icon and overlay once and hides
 * them, and the other methods then only toggle, scale or fade those objects. SetBonusItem puts the
 * tile straight into a given state, while ClaimBonusItem plays the change from claimable to
 * claimed. Neither touches the saved state, so the owner has to record the claim itself.
 */
#include "battlepass/BonusItemUI.h"

#include "battlepass/BattlePassLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

// The lock wins over both other flags: a locked reward shows neither glow nor stamp, even if it
// counts as claimed. Otherwise a reward that is both claimable and claimed shows the stamp alone.
void BonusItemUI::SetBonusItem(const BonusItems& items, bool canClaim, bool hasClaim, bool isLock) {
    bonusItems = items;
    if (lblNumBonus) lblNumBonus->SetText("X" + std::to_string(items.itemValue1));
    // At most one icon shows; a reward of another type leaves just the amount, such as "X5" for
    // itemValue1 of 5.
    Show(silverTicket, items.bonusItemTypes == RewardType::SILVER_TICKET);
    Show(blueTicket, items.bonusItemTypes == RewardType::TICKET);
    Show(goldObj, items.bonusItemTypes == RewardType::GOLDEN_SCREW);
    if (isLock) {
        Show(lockObj, true);
        Show(canClaimObj, false);
        Show(hasClaimObj, false);
        return;
    }
    Show(lockObj, false);
    Show(canClaimObj, canClaim && !hasClaim);
    Show(hasClaimObj, hasClaim);
    if (hasClaim && hasClaimObj) {
        // Create leaves the stamp fully transparent, so showing it without the animation needs
        // alpha 1 and the 1.5 scale at which ClaimBonusItem's tween ends.
        if (auto* group = hasClaimObj->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
        hasClaimObj->transform()->SetLocalScale({1.5f, 1.5f, 1});
    }
}

void BonusItemUI::ClaimBonusItem() {
    Show(canClaimObj, false);
    if (hasClaimObj) {
        engine::Transform* stamp = hasClaimObj->transform();
        if (auto* group = hasClaimObj->GetComponent<engine::CanvasGroup>()) engine::UITween::Fade(group, 1, 0.3f);
        // The start scale is set before the stamp is activated, so it never appears at its old
        // size.
        stamp->SetLocalScale({2, 2, 1});
        hasClaimObj->SetActive(true);
        // Ends an earlier landing on the same transform, which would otherwise fight the new
        // sequence over the scale.
        engine::Tween::Kill(stamp);
        engine::Tween::NewSequence(stamp)
            .Append(engine::Tween::Scale(stamp, 0.95f, 0.25f))
            .Append(engine::Tween::Scale(stamp, 1.5f, 0.05f));
    }
    Show(lockObj, false);
}

BonusItemUI* BonusItemUI::Create(engine::Transform* parent, const std::string& name, engine::Vector2 position,
                                 bool master) {
    engine::Image* tile = UIFactory::CreateImage(parent, name, position, {210, 170}, Color(1, 1, 1, 0.96f), 34);
    tile->borderColor = master ? UIStyle::Darker(BattlePassLook::MASTER, 0.95f) : UIStyle::PANEL_BORDER;
    tile->borderWidth = 6;
    tile->bottomTint = master ? Color(1, 0.9f, 0.66f, 1) : Color(0.93f, 0.9f, 0.84f, 1);
    tile->shadowColor = UIStyle::PANEL_SHADOW;
    tile->shadowOffset = {0, -6};
    auto* item = tile->gameObject()->AddComponent<BonusItemUI>();
    engine::Transform* t = tile->transform();
    item->button = tile->gameObject()->AddComponent<engine::Button>();

    // Eight units larger than the tile on each side, so its border frames the tile. It ignores
    // raycasts so that it does not take the tap meant for the tile's button.
    engine::Image* glow = UIFactory::CreateImage(t, "CanClaim", {0, 0}, {226, 186}, Color(0.42f, 0.9f, 0.32f, 0.35f), 40);
    glow->borderColor = UIStyle::PRIMARY;
    glow->borderWidth = 8;
    glow->raycastTarget = false;
    item->canClaimObj = glow->gameObject();
    glow->gameObject()->SetActive(false);

    item->blueTicket = GameUI::Icon(t, "Ticket", "ticket", {0, 18}, 84, GameUI::TICKET_COLOR)->gameObject();
    item->silverTicket = GameUI::Icon(t, "SilverTicket", "ticket", {0, 18}, 84, GameUI::SILVER_COLOR)->gameObject();
    item->goldObj = GameUI::Icon(t, "GoldenScrew", "gear", {0, 18}, 84, GameUI::GOLD_COLOR)->gameObject();
    // All three icons start hidden until SetBonusItem picks one by reward type.
    for (auto* icon : {item->blueTicket.get(), item->silverTicket.get(), item->goldObj.get()}) {
        if (auto* text = icon->GetComponent<engine::Text>()) text->raycastTarget = false;
        icon->SetActive(false);
    }
    engine::Text* amount = GameUI::Number(t, "Amount", "X0", 40, {0, -52}, {190, 50}, UIStyle::TEXT_DARK);
    amount->shadowColor = Color::clear();
    amount->raycastTarget = false;
    item->lblNumBonus = amount;

    // Same size and corner radius as the tile, and created after the icons and amount so that it
    // dims them.
    engine::Image* lock = UIFactory::CreateImage(t, "Lock", {0, 0}, {210, 170}, Color(0.1f, 0.12f, 0.22f, 0.55f), 34);
    lock->raycastTarget = false;
    BattlePassLook::Disc(lock->transform(), "Badge", "lock", {62, 46}, 64, BattlePassLook::NAVY);
    item->lockObj = lock->gameObject();
    lock->gameObject()->SetActive(false);

    engine::Image* stamp = BattlePassLook::Disc(t, "Claimed", "check", {0, 10}, 62, UIStyle::PRIMARY);
    auto* group = stamp->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    item->hasClaimObj = stamp->gameObject();
    stamp->gameObject()->SetActive(false);
    return item;
}
