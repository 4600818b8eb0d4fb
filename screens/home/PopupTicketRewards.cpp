/*
 * Fills two reward cards from tables indexed by one reward id and passes control on when the popup
 * closes. Create builds the cards and keeps their row, picture and amount refs on the popup, and
 * SetupPopup later uses those refs to show, hide and fill them. A new card reads "x0", so
 * SetupPopup has to follow Create before the popup tells the player anything. Close then either
 * brings back the popup held in prevGO or starts the ticket flights, and hides this one.
 */
#include "screens/home/PopupTicketRewards.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

using namespace HomeLeastPopupKit;

namespace {

// Shows one row when the table has an amount above 0 for the id; an id outside a table shows nothing.
void SetupRow(const engine::Ref<engine::GameObject>& row, const engine::Ref<engine::Text>& amountText,
              const engine::Ref<engine::Image>& image, const std::vector<int>& amounts,
              const std::vector<std::string>& sprites, int id, bool nativeSize) {
    // With the default tables of three entries, ids 0 to 2 are in range. Id 3 logs a warning and
    // hides the row, while a negative id hides it without a warning.
    const bool inTable = id >= 0 && static_cast<size_t>(id) < amounts.size();
    if (!inTable && id >= 0) engine::Log::Warning("Ticket rewards: no amount for reward id " + std::to_string(id));
    const int amount = inTable ? amounts[static_cast<size_t>(id)] : 0;
    if (!row) return;
    // With the default tables id 0 shows x5 tickets and hides the silver card, id 1 shows x10 and
    // x2, and id 2 shows just x3 silver tickets.
    if (amount <= 0) {
        row->SetActive(false);
        return;
    }
    row->SetActive(true);
    if (amountText) amountText->SetText("x" + std::to_string(amount));
    // The id cannot be negative here, because an amount above 0 comes from inside the table. The
    // sprite table may be shorter than the amounts; the picture then stays as it was.
    if (image && static_cast<size_t>(id) < sprites.size()) {
        image->SetSprite(sprites[static_cast<size_t>(id)]);
        // Comes after SetSprite because the native size is taken from the sprite in place.
        if (nativeSize) image->SetNativeSize();
    }
}

}  // namespace

void PopupTicketRewards::SetupPopup(int id) {
    SetupRow(ticketGO, ticketReward, ticketImg, allTicketRewards, allTicketSpr, id, true);
    SetupRow(silverTicketGO, silverTicketReward, silverTicketImg, allSilverTicketRewards, allSilverTicketSpr, id,
             false);
}

void PopupTicketRewards::Close() {
    if (prevGO) {
        prevGO->SetActive(true);
    } else if (GameManager* manager = GameManager::Get()) {
        FormHome* home = Home();
        // Both routes are set before AutoFly starts the flights. Without a home form the targets
        // are passed as null.
        manager->SetupTicketRouteDefault(home ? home->ticketIcon.get() : nullptr);
        manager->SetupSilverTicketRouteDefault(home ? home->silverTicketIcon.get() : nullptr);
        manager->AutoFly();
    }
    // Dropping the ref keeps a later Close from bringing the same popup back.
    prevGO.reset();
    UIFeedback::Click();
    UIFeedback::Vibrate();
    Hide();
}

namespace {

// Returns the amount text and hands the card and its picture back through the two reference
// parameters.
engine::Text* RewardRow(engine::Transform* panel, const std::string& name, float x, Color tint,
                        engine::Ref<engine::GameObject>& row, engine::Ref<engine::Image>& image) {
    engine::Image* card = UIFactory::CreateImage(panel, name, {x, 80}, {300, 300}, Color(1, 1, 1, 0.9f), 40);
    card->borderColor = UIStyle::PANEL_BORDER;
    card->borderWidth = 4;
    row = card->gameObject();
    engine::Image* picture = UIFactory::CreateImage(card->transform(), "Picture", {0, 30}, {150, 150}, tint);
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    image = picture;
    return GameUI::Number(card->transform(), "Amount", "x0", 60, {0, -100}, {260, 80}, UIStyle::TEXT_DARK);
}

}  // namespace

PopupTicketRewards* PopupTicketRewards::Create(engine::Transform* parent) {
    auto* popup =
        Build<PopupTicketRewards>(parent, "PopupTicketRewards", "ticket_rewards_title", "ticket_rewards_body", "gift");
    engine::Transform* panel = popup->panel.get();
    if (engine::Transform* badge = panel->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = panel->Find("Body")) engine::RectTransform::Of(body)->SetAnchoredPosition({0, 360});
    // Cards 300 wide centred at -180 and 180 leave a gap of 60 between them.
    popup->ticketReward = RewardRow(panel, "Ticket", -180, GameUI::TICKET_COLOR, popup->ticketGO, popup->ticketImg);
    popup->silverTicketReward =
        RewardRow(panel, "SilverTicket", 180, GameUI::SILVER_COLOR, popup->silverTicketGO, popup->silverTicketImg);
    engine::GameObject* claim = popup->AddActionButton("Claim", "claim", -300);
    // The listener holds a Ref instead of the raw pointer, so it can test whether the popup still
    // exists before closing it.
    engine::Ref<PopupTicketRewards> self(popup);
    claim->GetComponent<engine::Button>()->onClick.AddListener([self] {
        if (self) self->Close();
    });
    return popup;
}
