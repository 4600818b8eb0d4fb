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
#include "foundation/Seam.h"
#include "screens/common/IScreenPopups.h"
#include "screens/common/PopupShopTicketBase.h"

namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

engine::Text* Term(engine::Transform* parent, const std::string& name, const std::string& term, int size,
                   engine::Vector2 position, engine::Vector2 box, Color color, bool bold = true) {
    auto* text = UIFactory::CreateText(parent, name, engine::Localization::Get(term), size, position, box, color,
                                       engine::TextAnchor::MiddleCenter, bold);
    text->raycastTarget = false;
    return text;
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
        ->onClick.AddListener([] { UIManager::GoToScene(static_cast<int>(Scene::Home)); });
    if (IScreenPopups* shared = Seam<IScreenPopups>::Get()) form->popupShopTicket = shared->CreatePopupShopTicket(root);
    return form;
}

void FormChallenge::Awake() {
    Seam<ICurrencyCounters>::Plug(this, this);
    if (UIManager* ui = UIManager::Peek(); ui && !ui->formChallenge) ui->formChallenge = this;
}

void FormChallenge::RefreshCounters(int kind) {
    if (popupShopTicket) popupShopTicket->RefreshCounter(kind);
}

void FormChallenge::OpenPopupShopTicket() {
    if (!popupShopTicket) return;
    popupShopTicket->gameObject()->SetActive(true);
    popupShopTicket->UpdateTextInstant();
}
