#pragma once

#include <string>
#include <vector>

#include "platform/IPurchases.h"

namespace platform {

// The store's durable record of paid transactions: a JSON file rewritten atomically (temporary file,
// flush, rename) at every change, so a kill at any point leaves the last whole ledger.
class PurchaseLedger {
public:
    struct Entry {
        Transaction transaction;
        bool confirmed = false;
    };

    static constexpr const char* FILE = "purchases.json";

    // The ledger file in `folder`. An unreadable file is kept aside as FILE.corrupt (logged) and the
    // ledger starts empty.
    explicit PurchaseLedger(std::string folder);

    // Records a paid transaction, unconfirmed, with a new id; false (logged) when it could not be
    // written, and then nothing was recorded.
    bool Add(const std::string& productId, const std::string& season, Transaction& out);
    // Marks it confirmed; false when there is no such transaction or it could not be written.
    bool Confirm(const std::string& transactionId);

    std::vector<Transaction> Unconfirmed() const;
    bool Has(const std::string& productId, const std::string& season) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    const std::string& Path() const { return path_; }

private:
    void Load();
    bool Write() const;

    std::string path_;
    std::vector<Entry> entries_;
    long long next_ = 1;
};

}  // namespace platform
