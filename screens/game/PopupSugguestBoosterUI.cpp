/*
 * Builds a small two-line text block under a given parent and keeps both labels on the component;
 * the caller supplies the terms and moves the block, which starts at the parent's origin.
 */
#include "screens/game/PopupSugguestBoosterUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"

PopupSugguestBoosterUI* PopupSugguestBoosterUI::Create(engine::Transform* parent, const std::string& name,
                                                       const std::string& ticketTerm,
                                                       const std::string& silverTicketTerm) {
    engine::RectTransform* rect = engine::UIFactory::CreateRect(parent, name, {0, 0}, {620, 120});
    auto* ui = rect->gameObject()->AddComponent<PopupSugguestBoosterUI>();
    // The lines stack without overlap: this one spans y 0 to 56, the smaller one below -53 to -3.
    ui->ticketText = GameUI::Label(rect->transform(), "TicketText", ticketTerm, 34, {0, 28}, {620, 56},
                                   engine::UIStyle::TEXT_DARK, true);
    ui->silverTicketText = GameUI::Label(rect->transform(), "SilverTicketText", silverTicketTerm, 28, {0, -28},
                                         {620, 50}, engine::UIStyle::TEXT_DARK, false);
    return ui;
}
