#pragma once

#include "platform/PurchaseStore.h"

namespace platform {

// Desktop stand-in of the phone's store: a purchase shows a confirm dialog with the product and its
// price ("Buy" / "Cancel"). "Buy" ends as the setting OUTCOME_SETTING says: "success" (the default),
// "fail", "cancel" or "pending" (success after PENDING_SECONDS). Without a dialog it is cancelled.
class LocalPurchases : public PurchaseStore {
public:
    static constexpr const char* OUTCOME_SETTING = "purchases.outcome";

    using PurchaseStore::PurchaseStore;

protected:
    void Decide(const Product& product, std::function<void(PurchaseOutcome)> answer) override;
};

}  // namespace platform
