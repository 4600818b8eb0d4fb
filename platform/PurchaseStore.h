#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Dispatch.h"
#include "platform/IPurchases.h"
#include "platform/PurchaseLedger.h"

namespace platform {

// How the store answers one purchase request.
enum class PurchaseOutcome { Success = 0, Cancel = 1, Fail = 2, PendingThenSuccess = 3 };

// The store's own rules, shared by the desktop stand-in and the tests' double: the product table, one
// purchase in flight, the durable ledger and the delivery of each paid transaction, once per run, on
// the main thread. How a request is answered (a dialog, a script) is the subclass's Decide.
class PurchaseStore : public IPurchases {
public:
    static constexpr const char* PRODUCTS_FILE = "data/products.json";
    // Seconds a pending purchase waits before it succeeds.
    static constexpr float PENDING_SECONDS = 2.0f;

    // The products of PRODUCTS_FILE and the ledger in the data folder (read now when empty).
    explicit PurchaseStore(std::string ledgerFolder = "");
    // A given product table (tests).
    PurchaseStore(std::vector<Product> products, std::string ledgerFolder);

    const std::vector<Product>& Products() override { return products_; }
    const Product* FindProduct(const std::string& productId) override;
    void SetDeliveryHandler(DeliveryHandler handler) override;
    bool Purchase(const std::string& productId, ResultCallback onResult, const std::string& season = "") override;
    bool IsPurchasing() const override { return inFlight_; }
    void Confirm(const std::string& transactionId) override;
    void Restore() override;
    bool Owns(const std::string& productId, const std::string& season = "") override;

    PurchaseLedger& Ledger() { return ledger_; }
    // The product table of a products text: {"products": [{"id", "kind", "title", "price"}]}; rows
    // without an id or with an unknown kind are logged and skipped.
    static std::vector<Product> ParseProducts(const std::string& text);

    // Seconds a pending answer waits (tests shorten it).
    float pendingSeconds = PENDING_SECONDS;

protected:
    // Answers the request with `answer`, now or later, on the main thread.
    virtual void Decide(const Product& product, std::function<void(PurchaseOutcome)> answer) = 0;

private:
    void Finish(const PurchaseResult& result, const ResultCallback& onResult);
    void Settle(const Product& product, const std::string& season, PurchaseOutcome outcome, ResultCallback onResult);
    void Deliver(const Transaction& transaction);

    std::vector<Product> products_;
    PurchaseLedger ledger_;
    DeliveryHandler handler_;
    std::set<std::string> delivered_;  // transactions handed to the game in this run
    bool inFlight_ = false;
    engine::Liveness liveness_;
};

}  // namespace platform
