/*
 * Decides how a purchase ends by asking the player in a dialog and, on "Buy", reading the outcome
 * from the settings. The answer travels through the callback given to Decide.
 */
#include "platform/LocalPurchases.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/prefs/Settings.h"
#include "platform/PlatformOverlay.h"

namespace platform {
namespace {

// Read when the button is pressed, so a change made while the dialog is open still counts. An
// unknown value logs a warning and succeeds.
PurchaseOutcome SettingOutcome() {
    const std::string value = engine::Settings::GetString(LocalPurchases::OUTCOME_SETTING, "success");
    if (value == "success") return PurchaseOutcome::Success;
    if (value == "fail") return PurchaseOutcome::Fail;
    if (value == "cancel") return PurchaseOutcome::Cancel;
    if (value == "pending") return PurchaseOutcome::PendingThenSuccess;
    engine::Log::Warning(std::string("Settings: ") + LocalPurchases::OUTCOME_SETTING + " '" + value +
                         "' is not success, fail, cancel or pending; the purchase succeeds");
    return PurchaseOutcome::Success;
}

}  // namespace

void LocalPurchases::Decide(const Product& product, std::function<void(PurchaseOutcome)> answer) {
    const std::string title = product.title.empty() ? product.id : product.title;
    const std::string message = engine::Localization::Format("purchase_confirm_message", product.price);
    // Index 0 is "Buy". A panel destroyed without a choice reports index 1, which cancels.
    const bool shown = PlatformOverlay::ShowChoice(
        engine::Localization::Format("purchase_confirm_title", title), message,
        {engine::Localization::Get("buy"), engine::Localization::Get("cancel")},
        [answer](int choice) { answer(choice == 0 ? SettingOutcome() : PurchaseOutcome::Cancel); });
    // Posted, so the caller gets its answer after Decide has returned.
    if (!shown) engine::MainThreadDispatcher::Post([answer] { answer(PurchaseOutcome::Cancel); });
}

}  // namespace platform
