/*
 * Logs each purchase request, then posts a scripted outcome or parks the answer for Resolve.
 */
#include "platform/ScriptedPurchases.h"

#include "engine/core/Dispatch.h"

namespace platform {

void ScriptedPurchases::Decide(const Product& product, std::function<void(PurchaseOutcome)> answer) {
    requests_.push_back(product.id);
    // A held request leaves the queued outcomes for later ones.
    if (holdAnswers) {
        held_.push_back(std::move(answer));
        return;
    }
    PurchaseOutcome outcome = defaultOutcome;
    if (!queued_.empty()) {
        outcome = queued_.front();
        queued_.pop_front();
    }
    engine::MainThreadDispatcher::Post([answer = std::move(answer), outcome] { answer(outcome); });
}

bool ScriptedPurchases::Resolve(PurchaseOutcome outcome) {
    if (held_.empty()) return false;
    // Removed before it is called, so a Resolve from inside the answer reaches the next request.
    auto answer = std::move(held_.front());
    held_.pop_front();
    answer(outcome);
    return true;
}

}  // namespace platform
