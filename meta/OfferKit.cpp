/*
 * Builds the shop's shared pieces and carries out small steps its offers have in common. The
 * builders return engine objects already attached to the given parent, and the two lookups turn a
 * reward type into a glyph name and a colour. Nothing here keeps state, so the functions can be
 * called in any order; the unlock step changes just the list it is handed.
 */
#include "meta/OfferKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "meta/IAPManager.h"
#include "screens/common/GameUI.h"
#include "screens/home/FormHome.h"

namespace OfferKit {

engine::Image* Card(engine::Transform* parent, const std::string& name, float height, float width) {
    engine::Image* card =
        engine::UIFactory::CreateImage(parent, name, {0, 0}, {width, height}, engine::Color(1, 1, 1, 0.96f), 36);
    card->borderColor = engine::UIStyle::PANEL_BORDER;
    card->borderWidth = 4;
    // The layout element repeats the rectangle's size, so a layout group that reads preferred
    // sizes gives the card the size it was created with.
    auto* element = card->gameObject()->AddComponent<engine::LayoutElement>();
    element->preferredWidth = width;
    element->preferredHeight = height;
    return card;
}

engine::Button* PriceButton(engine::Transform* parent, const std::string& name, const std::string& productId,
                            engine::Vector2 position, engine::Vector2 size) {
    std::string price = IAPManager::PriceOf(productId);
    // A product without a known price still gets a readable label instead of a blank button.
    if (price.empty()) price = "-";
    return engine::UIFactory::CreateButton(parent, name, price, position, size, engine::UIStyle::PRIMARY);
}

std::string IconOf(RewardType type) {
    switch (type) {
        case RewardType::TICKET:
        // Both ticket kinds share one glyph, so ColorOf is what tells them apart on screen.
        case RewardType::SILVER_TICKET: return "ticket";
        case RewardType::GOLDEN_SCREW: return "gear";
        case RewardType::TIME: return "clock";
        default: return "gift";
    }
}

engine::Color ColorOf(RewardType type) {
    switch (type) {
        case RewardType::TICKET: return GameUI::TICKET_COLOR;
        case RewardType::SILVER_TICKET: return GameUI::SILVER_COLOR;
        case RewardType::GOLDEN_SCREW: return GameUI::GOLD_COLOR;
        // TIME lands here too: its clock glyph has no colour of its own.
        default: return engine::UIStyle::ACCENT;
    }
}

void SetGroup(engine::CanvasGroup* group, float alpha, bool interactable, bool blocksRaycasts) {
    if (!group) return;
    group->alpha = alpha;
    group->interactable = interactable;
    group->blocksRaycasts = blocksRaycasts;
}

void RouteFliesHome() {
    GameManager* game = GameManager::Get();
    UIManager* ui = UIManager::Peek();
    FormHome* home = ui ? ui->formHome.get() : nullptr;
    // Without a game manager or a home form no route is touched, so the routes are set together or
    // not at all.
    if (!game || !home) return;
    game->SetupTicketRouteDefault(home->ticketIcon.get());
    game->SetupSilverTicketRouteDefault(home->silverTicketIcon.get());
    game->SetupGoldenScrewRouteDefault(home->goldenScrewIcon.get());
}

bool Unlock(std::vector<bool>& list, int index, size_t tableSize, const char* what) {
    // Valid indices run from 0 to tableSize - 1: with 8 rows, 7 is accepted and 8 is refused.
    if (index < 0 || static_cast<size_t>(index) >= tableSize) {
        engine::Log::Error(std::string("Shop: ") + what + " " + std::to_string(index) + " is not in its table of " +
                           std::to_string(tableSize) + "; nothing unlocked");
        return false;
    }
    // A list shorter than its table is filled up with locked entries first. With 3 entries, 8 rows
    // and index 5, the list grows to 8 and just entry 5 turns true. A longer list is never cut.
    if (list.size() < tableSize) list.resize(tableSize, false);
    list[static_cast<size_t>(index)] = true;
    return true;
}

}  // namespace OfferKit
