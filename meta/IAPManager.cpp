/*
 * Takes a purchase from the button press to a saved and confirmed grant. Buy keeps the grant in
 * live_ under the product id and starts the store; the payment comes back separately through
 * OnDelivered, which picks a registered delivery, the live grant or the fallback. The handler is
 * attached only once the save record is loaded. Fallbacks and deliveries sit in static maps, so
 * they can be registered before a manager exists.
 */
#include "meta/IAPManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/DataManager.h"
#include "meta/PopupPurchaseSuccess.h"
#include "platform/PlatformServices.h"

IAPManager::IAPManager() { isDontDestroy = true; }

IAPManager* IAPManager::Ensure() {
    if (IAPManager* manager = Peek()) return manager;
    // Made once: a second call before the first one wakes finds it too.
    if (engine::GameObject* made = engine::GameObject::Find("IAPManager"))
        if (auto* manager = made->GetComponent<IAPManager>(); manager && !made->IsDestroyRequested()) return manager;
    // Also reached when the object found is already marked for destruction, so a dying manager is
    // not handed out.
    engine::GameObject* go = engine::GameObject::Create("IAPManager");
    return go->AddComponent<IAPManager>();
}

// A function-local static is built on first use, so registrations made during static
// initialisation work in any order.
std::map<std::string, IAPManager::Grant>& IAPManager::Fallbacks() {
    static std::map<std::string, Grant> fallbacks;
    return fallbacks;
}

std::map<std::string, IAPManager::Delivery>& IAPManager::Deliveries() {
    static std::map<std::string, Delivery> deliveries;
    return deliveries;
}

void IAPManager::RegisterDelivery(const std::string& productId, Delivery delivery) {
    Deliveries()[productId] = std::move(delivery);
}

void IAPManager::RegisterFallback(const std::string& productId, Grant grant) {
    Fallbacks()[productId] = std::move(grant);
}

std::string IAPManager::PriceOf(const std::string& productId) {
    const platform::Product* product = platform::PlatformServices::Purchases().FindProduct(productId);
    return product ? product->price : "";
}

void IAPManager::Awake() {
    SingletonComponent<IAPManager>::Awake();
    popupPurchaseSuccess = PopupPurchaseSuccess::Create();
    StartCoroutine(ConnectWhenLoaded());
}

void IAPManager::OnDestroy() {
    // Cleared only by the manager that attached it: one destroyed while still waiting for the
    // record must not remove another's handler.
    if (connected_) platform::PlatformServices::Purchases().SetDeliveryHandler(nullptr);
}

// Deliveries wait for the save record: a grant must land in the loaded record to be saved.
engine::Routine IAPManager::ConnectWhenLoaded() {
    co_await engine::WaitUntil([] {
        DataManager* data = DataManager::Peek();
        return data && data->isLoaded;
    });
    connected_ = true;
    // The store keeps this callback, so it holds a Ref it can test instead of a bare this.
    engine::Ref<IAPManager> self(this);
    platform::PlatformServices::Purchases().SetDeliveryHandler([self](const platform::Transaction& transaction) {
        if (self) self->OnDelivered(transaction);
    });
}

bool IAPManager::IsBuying() const { return platform::PlatformServices::Purchases().IsPurchasing(); }

bool IAPManager::Buy(const std::string& productId, Grant grant, Done done) {
    platform::IPurchases& store = platform::PlatformServices::Purchases();
    if (store.IsPurchasing()) {
        engine::Log::Warning("Shop: " + productId + " not bought: another purchase is in flight");
        return false;
    }
    // Stored before Purchase is called, so the grant is in place even if the delivery arrives
    // during that call. It replaces a grant still held for the same product.
    live_[productId] = std::move(grant);
    engine::Ref<IAPManager> self(this);
    const bool started = store.Purchase(productId, [self, productId, done](const platform::PurchaseResult& result) {
        // A pending purchase is not over: its grant stays in live_ for a later delivery and done
        // is not called yet. On success the entry also stays, because OnDelivered takes it out.
        if (result.status == platform::PurchaseStatus::Pending) return;
        if (self && result.status != platform::PurchaseStatus::Success) self->live_.erase(productId);
        if (done) done(result.status);
    });
    if (!started) live_.erase(productId);
    return started;
}

void IAPManager::OnDelivered(const platform::Transaction& transaction) {
    // A registered delivery comes before both grant maps and returns early, so nothing below saves
    // or confirms for it. An empty function counts as none.
    if (auto other = Deliveries().find(transaction.productId); other != Deliveries().end() && other->second) {
        other->second(transaction);
        return;
    }
    Grant grant;
    if (auto live = live_.find(transaction.productId); live != live_.end() && !transaction.restored) {
        // Moved out and erased before it runs, so one live grant cannot run twice and may itself
        // start another purchase.
        grant = std::move(live->second);
        live_.erase(live);
    } else if (auto fallback = Fallbacks().find(transaction.productId); fallback != Fallbacks().end()) {
        engine::Log::Info("Shop: granting " + transaction.productId + " (" + transaction.transactionId + ") " +
                          (transaction.restored ? "restored" : "paid in an earlier run"));
        grant = fallback->second;
    }
    if (!grant) {
        engine::Log::Error("Shop: no grant for the product " + transaction.productId + "; " +
                           transaction.transactionId + " stays unconfirmed");
        return;
    }
    grant();
    DataManager* data = DataManager::Get();
    if (!data) return;
    // The save is judged by its result: the record last written and the one in memory are compared
    // as stored text, and a difference leaves the transaction unconfirmed.
    data->SaveData();
    // Confirmed only once the record on disk holds the grant.
    if (DataManager::ToStoredText(data->LastWritten()) != DataManager::ToStoredText(data->dataSaved)) {
        engine::Log::Error("Shop: the grant of " + transaction.transactionId +
                           " could not be saved; it stays unconfirmed and is granted again at the next start");
        return;
    }
    platform::PlatformServices::Purchases().Confirm(transaction.transactionId);
    // Restored purchases are granted without the popup.
    if (showConfirmation && popupPurchaseSuccess && !transaction.restored) popupPurchaseSuccess->Show();
}
