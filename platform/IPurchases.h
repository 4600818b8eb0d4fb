#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// How a product is owned: a consumable can be bought again and again, a non-consumable once for good,
// a season product once per season.
enum class ProductKind { Consumable = 0, NonConsumable = 1, Season = 2 };

// One product of the store's table, with the price the store shows (already formatted).
struct Product {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    std::string title;
    std::string price;
};

// A paid purchase. The store keeps it unconfirmed until the game confirms it has saved the grant.
struct Transaction {
    std::string transactionId;
    std::string productId;
    std::string season;     // the season of a season product, else empty
    bool restored = false;  // delivered again by Restore (the grant of a non-consumable)
};

enum class PurchaseStatus {
    Pending = 0,    // not over yet: the store waits for approval; Success follows
    Success = 1,    // paid and delivered to the grant handler
    Cancelled = 2,  // the player said no
    Failed = 3,     // the store could not charge
    Refused = 4,    // not started: another purchase is in flight, the product is unknown or already owned
};

struct PurchaseResult {
    PurchaseStatus status = PurchaseStatus::Failed;
    std::string productId;
    std::string transactionId;  // set on Success
    std::string message;        // why, for the log
};

// The in-app purchase service. Everything is answered on the main thread. A paid purchase reaches the
// game twice: first its grant, through the one delivery handler (which must save the grant, then call
// Confirm), then the purchase's own result callback. A transaction left unconfirmed (the game was
// killed between payment and save) is delivered again when the handler is next set.
class IPurchases {
public:
    using ResultCallback = std::function<void(const PurchaseResult&)>;
    using DeliveryHandler = std::function<void(const Transaction&)>;
    virtual ~IPurchases() = default;

    virtual const std::vector<Product>& Products() = 0;
    // The product of that id, null when the table has none.
    virtual const Product* FindProduct(const std::string& productId) = 0;

    // Where paid transactions go; setting it delivers every unconfirmed one of the ledger.
    virtual void SetDeliveryHandler(DeliveryHandler handler) = 0;
    // Starts a purchase; false (and a Refused result) when it cannot start. One at a time.
    virtual bool Purchase(const std::string& productId, ResultCallback onResult, const std::string& season = "") = 0;
    virtual bool IsPurchasing() const = 0;
    // The game has saved the grant of that transaction: the store forgets to deliver it again.
    virtual void Confirm(const std::string& transactionId) = 0;
    // Delivers again, marked restored, every non-consumable and season product the player owns.
    virtual void Restore() = 0;
    virtual bool Owns(const std::string& productId, const std::string& season = "") = 0;
};

}  // namespace platform
