/*
 * Turns a purchase request into a recorded, delivered and reported transaction. Purchase checks
 * the request and asks the subclass's Decide; the answer comes back to Settle, which writes a paid
 * transaction to the ledger, queues its delivery to the game's handler and then queues the result.
 * The game has to call Confirm once it has granted the goods: until then the transaction stays
 * unconfirmed and goes out again when a handler is set. Posted work and late answers watch
 * liveness_, so they are dropped once the store is gone.
 */
#include "platform/PurchaseStore.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "platform/AdStandInTimer.h"

namespace platform {
namespace {

std::string FolderOrData(const std::string& folder) {
    return folder.empty() ? engine::Application::persistentDataPath() : folder;
}

// Without the table the list is empty, and Purchase then refuses each request with "no such
// product".
std::vector<Product> ShippedProducts() {
    std::optional<std::string> text = engine::Assets::ReadText(PurchaseStore::PRODUCTS_FILE);
    if (!text) {
        engine::Log::Error(std::string("Purchases: the product table ") + PurchaseStore::PRODUCTS_FILE +
                           " is missing; nothing can be bought");
        return {};
    }
    return PurchaseStore::ParseProducts(*text);
}

const char* KindName(ProductKind kind) {
    switch (kind) {
        case ProductKind::Consumable: return "consumable";
        case ProductKind::NonConsumable: return "non_consumable";
        case ProductKind::Season: return "season";
    }
    return "?";
}

}  // namespace

PurchaseStore::PurchaseStore(std::string ledgerFolder)
    : products_(ShippedProducts()), ledger_(FolderOrData(ledgerFolder)) {}

PurchaseStore::PurchaseStore(std::vector<Product> products, std::string ledgerFolder)
    : products_(std::move(products)), ledger_(FolderOrData(ledgerFolder)) {}

std::vector<Product> PurchaseStore::ParseProducts(const std::string& text) {
    std::vector<Product> out;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        engine::Log::Error("Purchases: the product table is not {\"products\": [...]}; nothing can be bought");
        return out;
    }
    for (const auto& row : doc["products"]) {
        if (!row.is_object() || !row.contains("id") || !row["id"].is_string() || row["id"].get<std::string>().empty()) {
            engine::Log::Warning("Purchases: a product without an id skipped");
            continue;
        }
        Product product;
        product.id = row["id"].get<std::string>();
        // A row that names no kind is a consumable.
        const std::string kind = row.value("kind", std::string("consumable"));
        if (kind == "consumable") product.kind = ProductKind::Consumable;
        else if (kind == "non_consumable") product.kind = ProductKind::NonConsumable;
        else if (kind == "season") product.kind = ProductKind::Season;
        else {
            engine::Log::Warning("Purchases: product " + product.id + " has the unknown kind '" + kind + "'; skipped");
            continue;
        }
        if (row.contains("title") && row["title"].is_string()) product.title = row["title"].get<std::string>();
        if (row.contains("price") && row["price"].is_string()) product.price = row["price"].get<std::string>();
        bool repeated = false;
        // Checked after the kind, so a row skipped for its kind does not reserve its id: an
        // unknown-kind "gem" followed by a consumable "gem" keeps the second.
        for (const auto& earlier : out) repeated = repeated || earlier.id == product.id;
        if (repeated) {
            engine::Log::Warning("Purchases: product " + product.id + " repeated; the first row stays");
            continue;
        }
        out.push_back(std::move(product));
    }
    return out;
}

// The pointer leads into products_, which stays unchanged after construction, so it holds as long
// as the store does.
const Product* PurchaseStore::FindProduct(const std::string& productId) {
    for (const auto& product : products_)
        if (product.id == productId) return &product;
    return nullptr;
}

bool PurchaseStore::Owns(const std::string& productId, const std::string& season) {
    const Product* product = FindProduct(productId);
    if (!product || product->kind == ProductKind::Consumable) return false;
    // The season matters for season products alone. For a non-consumable the caller's season is
    // replaced by "", the value Purchase records for it.
    return ledger_.Has(productId, product->kind == ProductKind::Season ? season : "");
}

void PurchaseStore::SetDeliveryHandler(DeliveryHandler handler) {
    handler_ = std::move(handler);
    if (!handler_) return;
    for (const Transaction& transaction : ledger_.Unconfirmed()) {
        engine::Log::Info("Purchases: delivering again the unconfirmed " + transaction.transactionId + " (" +
                          transaction.productId + ")");
        // The id may have been marked by an earlier handler in this run; without the erase Deliver
        // would take it as done and the new handler would not see it.
        delivered_.erase(transaction.transactionId);
        Deliver(transaction);
    }
}

void PurchaseStore::Deliver(const Transaction& transaction) {
    // Inserting claims the id, so a second call for the same transaction does nothing. The handler
    // is looked up when the posted job runs, so one set in the meantime still receives it.
    if (!delivered_.insert(transaction.transactionId).second) return;
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [this, transaction] {
        if (handler_) {
            handler_(transaction);
        } else {
            // Kept unconfirmed: the next handler set (the next start) delivers it.
            engine::Log::Warning("Purchases: " + transaction.transactionId + " paid with no grant handler; kept for later");
            delivered_.erase(transaction.transactionId);
        }
    });
}

bool PurchaseStore::Purchase(const std::string& productId, ResultCallback onResult, const std::string& season) {
    // A refusal is posted, so the callback does not run inside Purchase. It leaves inFlight_
    // alone: a second request refused during a first one must not release the first.
    auto refuse = [&](const std::string& why) {
        engine::Log::Warning("Purchases: " + productId + " refused: " + why);
        PurchaseResult result{PurchaseStatus::Refused, productId, "", why};
        engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [onResult, result] {
            if (onResult) onResult(result);
        });
        return false;
    };
    if (inFlight_) return refuse("another purchase is in flight");
    const Product* found = FindProduct(productId);
    if (!found) return refuse("no such product");
    if (found->kind == ProductKind::Season && season.empty()) return refuse("a season product needs its season");
    if (found->kind != ProductKind::Consumable && Owns(productId, season)) return refuse("already owned");
    // Set before Decide, which may answer at once: Finish would then clear the flag before Decide
    // returns, and setting it afterwards would block later purchases.
    inFlight_ = true;
    // The answer may come much later, so its closure carries its own copy of the product.
    const Product product = *found;
    const std::string productSeason = product.kind == ProductKind::Season ? season : "";
    engine::Log::Info("Purchases: buying " + product.id + " (" + KindName(product.kind) + ", " + product.price + ")");
    std::weak_ptr<void> alive = liveness_.Watch();
    Decide(product, [this, alive, product, productSeason, onResult](PurchaseOutcome outcome) {
        // The dialog or script may outlive the store; the check has to come before any use of
        // `this`.
        if (alive.expired()) return;
        Settle(product, productSeason, outcome, onResult);
    });
    return true;
}

// Ends the request, or for a pending one reports and comes back later. Each path that ends it goes
// through Finish, which is what allows the next purchase.
void PurchaseStore::Settle(const Product& product, const std::string& season, PurchaseOutcome outcome,
                           ResultCallback onResult) {
    switch (outcome) {
        case PurchaseOutcome::Cancel:
            return Finish({PurchaseStatus::Cancelled, product.id, "", "cancelled by the player"}, onResult);
        case PurchaseOutcome::Fail:
            return Finish({PurchaseStatus::Failed, product.id, "", "the store could not charge"}, onResult);
        case PurchaseOutcome::PendingThenSuccess: {
            // The callback hears twice here: Pending now, then the final result after
            // pendingSeconds. inFlight_ stays set in between, so other purchases are refused while
            // this one waits.
            if (onResult) onResult({PurchaseStatus::Pending, product.id, "", "waiting for approval"});
            AdStandInTimer::After(pendingSeconds, liveness_.Watch(), [this, product, season, onResult] {
                Settle(product, season, PurchaseOutcome::Success, onResult);
            });
            return;
        }
        case PurchaseOutcome::Success: break;
    }
    Transaction transaction;
    // The ledger comes before the grant. If the game is killed after this write, the transaction
    // is still on disk as unconfirmed and is delivered in a later run.
    if (!ledger_.Add(product.id, season, transaction))
        return Finish({PurchaseStatus::Failed, product.id, "", "the ledger could not be written; nothing charged"},
                      onResult);
    engine::Log::Info("Purchases: " + transaction.transactionId + " paid for " + product.id);
    Deliver(transaction);
    // After the grant: the result is posted behind the delivery.
    PurchaseResult result{PurchaseStatus::Success, product.id, transaction.transactionId, ""};
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [this, result, onResult] { Finish(result, onResult); });
}

void PurchaseStore::Finish(const PurchaseResult& result, const ResultCallback& onResult) {
    // Cleared before the callback, so the callback itself may start the next purchase.
    inFlight_ = false;
    if (result.status != PurchaseStatus::Success)
        engine::Log::Info("Purchases: " + result.productId + " not bought: " + result.message);
    if (onResult) onResult(result);
}

// Called by the game after the grant. A failed write leaves the entry unconfirmed, so the handler
// must cope with seeing the same transaction id again.
void PurchaseStore::Confirm(const std::string& transactionId) {
    if (!ledger_.Confirm(transactionId))
        engine::Log::Warning("Purchases: " + transactionId + " could not be confirmed; it will be delivered again");
}

void PurchaseStore::Restore() {
    for (const auto& entry : ledger_.Entries()) {
        const Product* product = FindProduct(entry.transaction.productId);
        // Consumables are used up and have nothing to restore. Unconfirmed entries are left to
        // SetDeliveryHandler, which sends them as ordinary deliveries.
        if (!product || product->kind == ProductKind::Consumable || !entry.confirmed) continue;
        Transaction again = entry.transaction;
        again.restored = true;
        // Goes around Deliver and its delivered_ set on purpose of repetition: each Restore sends
        // the owned products again, marked as restored so the handler can tell them from new
        // payments.
        engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [this, again] {
            if (handler_) handler_(again);
        });
    }
}

}  // namespace platform
