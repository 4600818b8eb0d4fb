#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using DatabaseJson = nlohmann::json;
using DatabasePath = std::vector<std::string>;

// What a query asks of the children of a node: ordered by their value or by one child's value, only
// those equal to a value, the first n.
struct DatabaseQueryTerms {
    std::optional<std::string> orderChild;  // absent: by value
    std::optional<DatabaseJson> equalTo;
    int limit = -1;
};

using DatabaseRows = std::vector<std::pair<std::string, DatabaseJson>>;

// Where a realtime database keeps its tree: the embedded JSON file or a shared server. Every call but
// Interrupt runs on the database's worker thread, one at a time; a call that cannot be answered returns
// false with a short error that names no secret.
class DatabaseStore {
public:
    virtual ~DatabaseStore() = default;

    // The value at the path, null when absent.
    virtual bool Read(const DatabasePath& path, DatabaseJson& out, std::string& error) = 0;
    // Replaces the value at the path (null removes it; emptied parents go too).
    virtual bool Write(const DatabasePath& path, const DatabaseJson& value, std::string& error) = 0;
    // Reads the value, lets update change it and writes it back when update returns true, atomically with
    // respect to every other writer (a conflicting write makes it run again). `after` is the value then.
    virtual bool Transact(const DatabasePath& path, const std::function<bool(DatabaseJson&)>& update, bool& committed,
                          DatabaseJson& after, std::string& error) = 0;
    // The children of the node at the path as the query orders them.
    virtual bool Query(const DatabasePath& path, const DatabaseQueryTerms& terms, DatabaseRows& rows, std::string& error);
    // Names the store for logs and for telling two stores apart (a file path, or a server and key prefix).
    virtual std::string Origin() const = 0;
    // Tells two stores apart when their origin is the same but their login differs (kept in memory, never shown).
    virtual std::string Identity() const { return Origin(); }
    // The one call allowed from another thread (the database going away): a call waiting on the network
    // ends at once, failed, and so does every later one. A store that never waits on a network ignores it.
    virtual void Interrupt() {}

    // The query order of values: null, false, true, numbers, texts, then objects (-1, 0, 1).
    static int CompareValues(const DatabaseJson& a, const DatabaseJson& b);
    // Orders and filters the children of a node value as the query asks (ties by key).
    static DatabaseRows OrderChildren(const DatabaseJson& node, const DatabaseQueryTerms& terms);
    // Drops nulls and empty objects below a value: they do not exist in the tree.
    static void Prune(DatabaseJson& node);
};

}  // namespace platform
