/*
 * Keeps the paid transactions in memory and mirrors the whole list to one JSON file. The
 * constructor loads the file once; Add and Confirm then change the entries, write everything out
 * and undo their change when the write fails, so memory does not run ahead of the disk. Lookups
 * answer from memory alone. There is no lock, so the calls belong on one thread.
 */
#include "platform/PurchaseLedger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The temporary file sits beside the target, so the rename stays within one file system and swaps
// the ledger in a single step. Until then a failure costs the temporary file and the old ledger
// stays untouched.
bool WriteAtomically(const std::string& path, const std::string& text) {
    fs::path dir = fs::path(path).parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto fail = [&](const char* step) {
        // Copied first, because close and unlink may overwrite errno.
        const std::string why = std::strerror(errno);
        if (fd >= 0) close(fd);
        unlink(temporary.c_str());
        engine::Log::Error(std::string("Purchases: could not ") + step + " the ledger " + path + ": " + why);
        return false;
    };
    if (fd < 0) return fail("create");
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: with 1000 left and n = 600, the pointer moves
        // on by 600 and the next round writes the other 400.
        ssize_t n = write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write");
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // The bytes must reach the disk before the rename, or a power loss could leave the ledger's
    // name on an empty or partial file.
    if (fsync(fd) != 0) return fail("flush");
    if (close(fd) != 0) {
        // The descriptor is given up even when close reports an error; -1 keeps fail from closing
        // that number a second time.
        fd = -1;
        return fail("close");
    }
    fd = -1;
    if (std::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename");
    if (!dir.empty()) {
        // The new name is an entry of the folder, so the folder is flushed as well. Its result
        // does not count: the new ledger is already in place.
        int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (dirFd >= 0) {
            fsync(dirFd);
            close(dirFd);
        }
    }
    return true;
}

}  // namespace

PurchaseLedger::PurchaseLedger(std::string folder) : path_((fs::path(folder) / FILE).string()) { Load(); }

void PurchaseLedger::Load() {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken text parses to a discarded value, which is_object() rejects, so
    // bad syntax and a wrong shape both end in keepAside.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    auto keepAside = [this](const std::string& why) {
        std::error_code renameError;
        fs::rename(path_, path_ + ".corrupt", renameError);
        engine::Log::Error("Purchases: the ledger " + path_ + " " + why + "; kept aside as " + FILE +
                           ".corrupt and started empty");
        entries_.clear();
        next_ = 1;
    };
    if (!doc.is_object() || !doc.contains("transactions") || !doc["transactions"].is_array())
        return keepAside("is not a ledger");
    if (doc.contains("next") && doc["next"].is_number_integer()) next_ = std::max<long long>(1, doc["next"].get<long long>());
    for (const auto& row : doc["transactions"]) {
        if (!row.is_object() || !row.contains("id") || !row["id"].is_string() || !row.contains("product") ||
            !row["product"].is_string()) {
            engine::Log::Warning("Purchases: a ledger row without id or product skipped");
            continue;
        }
        Entry entry;
        entry.transaction.transactionId = row["id"].get<std::string>();
        entry.transaction.productId = row["product"].get<std::string>();
        if (row.contains("season") && row["season"].is_string()) entry.transaction.season = row["season"].get<std::string>();
        // A missing or non-boolean flag reads as unconfirmed, so in doubt the transaction is
        // delivered again and not lost.
        entry.confirmed = row.contains("confirmed") && row["confirmed"].is_boolean() && row["confirmed"].get<bool>();
        entries_.push_back(std::move(entry));
    }
    // Ids stay unique even when the counter was lost.
    next_ = std::max<long long>(next_, static_cast<long long>(entries_.size()) + 1);
}

bool PurchaseLedger::Write() const {
    nlohmann::ordered_json doc;
    doc["next"] = next_;
    doc["transactions"] = nlohmann::ordered_json::array();
    for (const auto& entry : entries_) {
        nlohmann::ordered_json row;
        row["id"] = entry.transaction.transactionId;
        row["product"] = entry.transaction.productId;
        row["season"] = entry.transaction.season;
        row["confirmed"] = entry.confirmed;
        doc["transactions"].push_back(std::move(row));
    }
    return WriteAtomically(path_, doc.dump(1));
}

bool PurchaseLedger::Add(const std::string& productId, const std::string& season, Transaction& out) {
    Entry entry;
    // With next_ at 5 the new id is T5, and the same write stores the counter as 6. A failed write
    // takes back both the entry and the counter, and leaves `out` as it was.
    entry.transaction.transactionId = "T" + std::to_string(next_);
    entry.transaction.productId = productId;
    entry.transaction.season = season;
    entries_.push_back(entry);
    ++next_;
    if (!Write()) {
        entries_.pop_back();
        --next_;
        return false;
    }
    out = entry.transaction;
    return true;
}

bool PurchaseLedger::Confirm(const std::string& transactionId) {
    for (auto& entry : entries_) {
        if (entry.transaction.transactionId != transactionId) continue;
        // Confirming twice succeeds without another write.
        if (entry.confirmed) return true;
        entry.confirmed = true;
        if (Write()) return true;
        entry.confirmed = false;
        return false;
    }
    return false;
}

std::vector<Transaction> PurchaseLedger::Unconfirmed() const {
    std::vector<Transaction> out;
    for (const auto& entry : entries_)
        if (!entry.confirmed) out.push_back(entry.transaction);
    return out;
}

// Unconfirmed entries count too, so a product is owned from its payment on. The season must match
// exactly; Add gets "" for products that have none.
bool PurchaseLedger::Has(const std::string& productId, const std::string& season) const {
    for (const auto& entry : entries_)
        if (entry.transaction.productId == productId && entry.transaction.season == season) return true;
    return false;
}

}  // namespace platform
