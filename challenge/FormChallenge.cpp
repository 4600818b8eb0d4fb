#include "challenge/FormChallenge.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/UIManager.h"
#include "meta/PopupShopTicket.h"

namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

constexpr Color TICKET_COLOR(1.0f, 0.6f, 0.2f, 1);
constexpr Color SILVER_COLOR(0.72f, 0.8f, 0.92f, 1);
constexpr Color GOLD_COLOR(1.0f, 0.78f, 0.2f, 1);
constexpr Color ROW_COLOR(0.2f, 0.24f, 0.35f, 1);

engine::Text* Term(engine::Transform* parent, const std::string& name, const std::string& term, int size,
                   engine::Vector2 position, engine::Vector2 box, Color color, bool bold = true) {
    auto* text = UIFactory::CreateText(parent, name, engine::Localization::Get(term), size, position, box, color,
                                       engine::TextAnchor::MiddleCenter, bold);
    text->raycastTarget = false;
    return text;
}

// The least currency shop: the three balances and a close button.
PopupShopTicket* BuildShop(engine::Transform* parent) {
    engine::Image* dim = UIFactory::CreateDim(parent, "PopupShopTicket");
    auto* shop = dim->gameObject()->AddComponent<PopupShopTicket>();
    engine::Image* panel = UIFactory::CreatePanel(dim->transform(), "Panel", {0, 0}, {860, 820});
    engine::Image* header = UIFactory::CreateImage(panel->transform(), "Header", {0, 320}, {620, 120}, UIStyle::HEADER, 60);
    Term(header->transform(), "Title", "shop", UIStyle::TITLE_SIZE, {0, 0}, {600, 110}, UIStyle::TEXT_LIGHT);
    struct Row {
        const char* name;
        const char* icon;
        Color color;
        const char* term;
    };
    const Row rows[] = {{"Ticket", "ticket", TICKET_COLOR, "tickets"},
                        {"SilverTicket", "ticket", SILVER_COLOR, "silver_tickets"},
                        {"GoldenScrew", "gear", GOLD_COLOR, "golden_screws"}};
    engine::Text* values[3] = {};
    for (int i = 0; i < 3; ++i) {
        engine::Image* row = UIFactory::CreateImage(panel->transform(), rows[i].name, {0, 170 - i * 160.0f}, {720, 130},
                                                    ROW_COLOR, 65);
        row->raycastTarget = false;
        engine::Image* icon = UIFactory::CreateImage(row->transform(), "Icon", {-290, 0}, {72, 72}, rows[i].color);
        icon->SetSprite(std::string("icon/") + rows[i].icon);
        icon->raycastTarget = false;
        Term(row->transform(), "Name", rows[i].term, 40, {-40, 0}, {380, 90}, UIStyle::TEXT_LIGHT, false);
        values[i] = UIFactory::CreateText(row->transform(), "Value", "0", 52, {250, 0}, {200, 100}, UIStyle::TEXT_LIGHT,
                                          engine::TextAnchor::MiddleCenter, true);
    }
    shop->ticketText = values[0];
    shop->silverTicketText = values[1];
    shop->goldenScrewText = values[2];
    engine::Ref<PopupShopTicket> self(shop);
    UIFactory::CreateButton(panel->transform(), "Close", engine::Localization::Get("close"), {0, -310}, {420, 130},
                            UIStyle::DANGER)
        ->onClick.AddListener([self] {
            if (self) self->Close();
        });
    dim->gameObject()->SetActive(false);
    return shop;
}

}  // namespace

FormChallenge* FormChallenge::Create() {
    engine::Canvas* canvas = UIFactory::CreateCanvas("ChallengeCanvas", 0);
    engine::Transform* root = canvas->transform();
    auto* form = canvas->gameObject()->AddComponent<FormChallenge>();

    UIFactory::CreatePanel(root, "Panel", {0, 40}, {900, 760});
    Term(root, "Title", "daily_challenge", UIStyle::TITLE_SIZE, {0, 320}, {820, 100}, UIStyle::TEXT_DARK);
    auto* icon = UIFactory::CreateImage(root, "Icon", {0, 150}, {180, 180}, UIStyle::HEADER);
    icon->SetSprite("icon/calendar");
    icon->raycastTarget = false;
    engine::Ref<FormChallenge> self(form);
    UIFactory::CreateButton(root, "Shop", engine::Localization::Get("shop"), {0, -40}, {460, 130}, UIStyle::ACCENT)
        ->onClick.AddListener([self] {
            if (self) self->OpenPopupShopTicket();
        });
    UIFactory::CreateButton(root, "Back", engine::Localization::Get("home"), {0, -200}, {460, 130})
        ->onClick.AddListener([] {
            if (UIManager::instance) UIManager::instance->ChangeScene(Scene::Home);
        });
    form->popupShopTicket = BuildShop(root);
    return form;
}

void FormChallenge::OpenPopupShopTicket() {
    if (!popupShopTicket) return;
    popupShopTicket->gameObject()->SetActive(true);
    popupShopTicket->UpdateTextInstant();
}
