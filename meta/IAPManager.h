#pragma once

#include <functional>
#include <map>
#include <string>

#include "foundation/SingletonComponent.h"
#include "platform/IPurchases.h"

namespace engine {
class Routine;
}
class PopupPurchaseSuccess;

// The game's side of the store: every offer buys through Buy. A paid purchase runs its grant once, on
// the main thread; the save record is then written and only after a good write is the purchase
// confirmed to the store, so a kill anywhere before that gets the grant at the next start (the
// product's fallback grant, which needs no popup). Kept for the run; made on first use.
class IAPManager : public SingletonComponent<IAPManager> {
public:
    using Grant = std::function<void()>;
    using Done = std::function<void(platform::PurchaseStatus)>;

    IAPManager();
    // The kept manager, made when missing.
    static IAPManager* Ensure();

    // Starts buying productId; `grant` runs when it is paid, `done` when the purchase is over. False when
    // the store refused to start (another purchase in flight, unknown or owned product).
    bool Buy(const std::string& productId, Grant grant, Done done = {});
    bool IsBuying() const;
    // The grant of a product bought in an earlier run whose grant was not saved, or restored.
    static void RegisterFallback(const std::string& productId, Grant grant);
    // A product another part of the game grants: it saves its grant and confirms the transaction itself.
    using Delivery = std::function<void(const platform::Transaction&)>;
    static void RegisterDelivery(const std::string& productId, Delivery delivery);
    // The store's display price of a product, "" when it sells none of that id.
    static std::string PriceOf(const std::string& productId);

    // Shows the confirmation popup after each grant (its close flies the tokens).
    bool showConfirmation = true;
    engine::Ref<PopupPurchaseSuccess> popupPurchaseSuccess;

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine ConnectWhenLoaded();
    void OnDelivered(const platform::Transaction& transaction);
    static std::map<std::string, Grant>& Fallbacks();
    static std::map<std::string, Delivery>& Deliveries();

    std::map<std::string, Grant> live_;  // the grant of each purchase this run started, by product
    bool connected_ = false;
};
