#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/PurchaseStore.h"

namespace platform {

// Test double of the store: the real ledger and delivery, with scripted answers instead of the dialog:
// queued outcomes in order, then defaultOutcome, on the next dispatcher drain; or, while holdAnswers is
// set, held until the test resolves them.
class ScriptedPurchases : public PurchaseStore {
public:
    using PurchaseStore::PurchaseStore;

    void QueueOutcome(PurchaseOutcome outcome) { queued_.push_back(outcome); }
    PurchaseOutcome defaultOutcome = PurchaseOutcome::Success;
    bool holdAnswers = false;
    // Answers the oldest held request; false when none waits.
    bool Resolve(PurchaseOutcome outcome);
    size_t HeldCount() const { return held_.size(); }
    // Product ids of every request that reached the store (refused ones excluded).
    const std::vector<std::string>& Requests() const { return requests_; }

protected:
    void Decide(const Product& product, std::function<void(PurchaseOutcome)> answer) override;

private:
    std::deque<PurchaseOutcome> queued_;
    std::deque<std::function<void(PurchaseOutcome)>> held_;
    std::vector<std::string> requests_;
};

}  // namespace platform
