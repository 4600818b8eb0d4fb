/*
 * Builds a popup on a canvas that survives scene changes, and on closing starts what the purchase
 * left pending. Create leaves the popup hidden; Show activates it, and Close reads one-shot flags
 * on GameManager to launch token flights, open the shop at a bought pass or start a paid spin.
 * Those flags must be set before the popup is closed, since Close looks at them only then.
 */
#include "meta/PopupPurchaseSuccess.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "meta/PopupSpin.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"

namespace {

constexpr int SORTING_ORDER = 20000;  // over every screen, under the store's own dialog

}  // namespace

PopupPurchaseSuccess* PopupPurchaseSuccess::Create() {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("PurchaseSuccessCanvas", SORTING_ORDER);
    engine::DontDestroyOnLoad(canvas->gameObject());
    GameUI::Frame frame =
        GameUI::PopupFrame(canvas->transform(), "PopupPurchaseSuccess", {820, 620}, "purchase_success");
    // The component sits on the very object it hides, so popupGO and the popup's own object are
    // one.
    auto* popup = frame.root->AddComponent<PopupPurchaseSuccess>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    GameUI::Icon(panel, "Icon", "check", {0, 90}, 150, engine::UIStyle::PRIMARY);
    GameUI::Label(panel, "Body", "purchase_success_body", 40, {0, -60}, {700, 100}, engine::UIStyle::TEXT_DARK, false);
    engine::Ref<PopupPurchaseSuccess> self(popup);
    GameUI::OnClick(GameUI::Button(panel, "Close", "claim", {0, -200}, {420, 130}, engine::UIStyle::PRIMARY), self,
                    &PopupPurchaseSuccess::Close);
    frame.root->SetActive(false);
    return popup;
}

void PopupPurchaseSuccess::Show() {
    if (!popupGO) return;
    popupGO->SetActive(true);
    GameUI::PlayShow(popupGO.get());
}

void PopupPurchaseSuccess::Close() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    GameManager* game = GameManager::Get();
    if (game) {
        // A trigger pass opens the shop at its card from the ticket flight; with no ticket flight it opens here,
        // so a flag can never wait for a later, unrelated flight.
        const bool ticketFlight = game->canTicketFly;
        // The flag is read before this call because its value afterwards need not tell whether a
        // ticket flight was waiting.
        game->AutoFly();
        if (!ticketFlight) {
            // Only one pass is opened, the shortest first: with Day3 and Day7 both set, VIP3
            // opens.
            VipType opened = VipType::NONE;
            if (game->isBuyTriggerDay3)
                opened = VipType::VIP3;
            else if (game->isBuyTriggerDay7)
                opened = VipType::VIP7;
            else if (game->isBuyTriggerDay30)
                opened = VipType::VIP30;
            // All three flags are cleared even when no home screen exists, so none is left for a
            // later close.
            game->isBuyTriggerDay3 = game->isBuyTriggerDay7 = game->isBuyTriggerDay30 = false;
            UIManager* ui = UIManager::Peek();
            FormHome* home = ui ? ui->formHome.get() : nullptr;
            if (opened != VipType::NONE && home) {
                // The reference is tested again after 0.3 s because the home screen may be gone by
                // then.
                engine::Ref<FormHome> target(home);
                engine::Tween::DelayedCall(home, 0.3f, [target, opened] {
                    if (target) target->OpenPopupShopAndScrollToVip(opened);
                }).SetUpdate(true);
            }
        }
        if (game->isSpinIAP) {
            // Cleared before the spin starts, so one purchase gives one spin.
            game->isSpinIAP = false;
            UIManager* ui = UIManager::Peek();
            if (FormHome* home = ui ? ui->formHome.get() : nullptr; home && home->popupSpin) home->popupSpin->SpinIAP();
        }
    }
    if (popupGO) popupGO->SetActive(false);
}
