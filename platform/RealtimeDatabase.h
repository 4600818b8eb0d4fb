#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DatabaseCore;
class DatabaseStore;
struct SnapshotData;
struct DatabaseValueSlot;

// A read-only value of the tree at one path, as a completion delivered it.
class DataSnapshot {
public:
    DataSnapshot() = default;
    // The last path segment ("" for the root).
    const std::string& Key() const { return key_; }
    // The segment before it ("" for the root and its children read alone from a query).
    const std::string& ParentKey() const { return parentKey_; }
    bool Exists() const;
    // The value as JSON text; "null" when absent.
    std::string ValueJson() const;
    int64_t GetInt64(int64_t fallback = 0) const;
    double GetDouble(double fallback = 0) const;
    std::string GetString(const std::string& fallback = "") const;
    // Children in order: a query's order, otherwise by key.
    std::vector<DataSnapshot> Children() const;
    std::size_t ChildrenCount() const;
    DataSnapshot Child(const std::string& path) const;

private:
    friend struct DatabaseCore;
    friend class DatabaseReference;
    std::string key_;
    std::string parentKey_;
    std::shared_ptr<const SnapshotData> data_;
};

struct DatabaseResult {
    bool success = false;
    std::string error;
    DataSnapshot snapshot;   // reads, and the committed value of a transaction
    bool committed = false;  // transactions: the update function committed
};

// The value at a path inside a transaction; changes are committed when the update returns true.
class MutableData {
public:
    bool Exists() const;
    std::string ValueJson() const;
    int64_t GetInt64(int64_t fallback = 0) const;
    std::string GetString(const std::string& fallback = "") const;
    void SetInt64(int64_t value);
    void SetDouble(double value);
    void SetString(const std::string& value);
    // False (nothing changed) when the text is not JSON.
    bool SetJson(const std::string& jsonText);
    void Remove();

private:
    friend struct DatabaseCore;
    friend class DatabaseReference;
    explicit MutableData(DatabaseValueSlot* slot) : slot_(slot) {}
    DatabaseValueSlot* slot_;
};

using DatabaseCallback = std::function<void(const DatabaseResult&)>;

class DatabaseQuery;

// A path in the realtime database. Every request runs on the database's worker thread; its completion
// is posted to the main thread and runs there only while the liveness token is alive (the requester's
// engine::Liveness). A failed request reports success false with the error; nothing throws.
class DatabaseReference {
public:
    DatabaseReference() = default;
    bool IsValid() const { return core_ != nullptr; }
    // The last path segment ("" for the root) and the whole path ("" for the root).
    std::string Key() const;
    const std::string& Path() const { return path_; }

    // A path below this one ("a/b" allowed). Segments may not be empty nor hold . # $ [ ]; an invalid
    // path gives a reference whose requests fail.
    DatabaseReference Child(const std::string& path) const;
    // A new child with a generated key: unique, and ordered by creation.
    DatabaseReference Push() const;

    DatabaseQuery OrderByValue() const;
    DatabaseQuery OrderByChild(const std::string& child) const;

    void GetValueAsync(std::weak_ptr<void> liveness, DatabaseCallback done) const;
    void SetJsonAsync(const std::string& jsonText, std::weak_ptr<void> liveness, DatabaseCallback done) const;
    void SetIntAsync(int64_t value, std::weak_ptr<void> liveness, DatabaseCallback done) const;
    void SetStringAsync(const std::string& value, std::weak_ptr<void> liveness, DatabaseCallback done) const;
    void RemoveValueAsync(std::weak_ptr<void> liveness, DatabaseCallback done) const;
    // Runs update on the worker with the current value, atomically with respect to every other request.
    void RunTransactionAsync(std::function<bool(MutableData&)> update, std::weak_ptr<void> liveness,
                             DatabaseCallback done) const;
    // Adds delta to the integer at this path (a missing or non-integer value counts as 0), atomically.
    void IncrementAsync(int64_t delta, std::weak_ptr<void> liveness, DatabaseCallback done) const;

private:
    friend class RealtimeDatabase;
    friend class DatabaseQuery;
    std::shared_ptr<DatabaseCore> core_;
    std::string path_;
    bool valid_ = true;
};

// Children of a path ordered by their value or by one child's value (nulls, false, true, numbers,
// texts, then objects; ties by key), optionally only those equal to a value, optionally the first n.
class DatabaseQuery {
public:
    DatabaseQuery EqualTo(int64_t value) const;
    DatabaseQuery EqualTo(const std::string& value) const;
    DatabaseQuery LimitToFirst(int count) const;
    void GetValueAsync(std::weak_ptr<void> liveness, DatabaseCallback done) const;

private:
    friend class DatabaseReference;
    DatabaseReference ref_;
    std::optional<std::string> orderChild_;  // absent: by value
    std::optional<std::string> equalToJson_;
    int limit_ = -1;
};

// The realtime database: a tree of JSON values reached by path. By default its store is the embedded
// JSON file of the data folder (JsonTreeStore: read once at the first request, each change written back
// at once; an unreadable file, not a JSON object or nested deeper than MAX_DEPTH, is logged, kept beside
// as "<file>.unreadable" and the tree starts empty); the setting "realtime_database.backend" set to
// "redis" puts it on a shared Redis server instead (RedisTreeStore), with the same requests and completions.
class RealtimeDatabase {
public:
    static constexpr const char* FILE = "realtime_database.json";
    static constexpr const char* SETTING_BACKEND = "realtime_database.backend";
    static constexpr const char* SETTING_REDIS = "realtime_database.redis";
    // Levels of nesting a tree may have, the root object counted.
    static constexpr std::size_t MAX_DEPTH = 32;

    // The embedded store in that file.
    explicit RealtimeDatabase(std::string filePath);
    explicit RealtimeDatabase(std::unique_ptr<DatabaseStore> store);
    ~RealtimeDatabase();
    RealtimeDatabase(const RealtimeDatabase&) = delete;
    RealtimeDatabase& operator=(const RealtimeDatabase&) = delete;

    // The store the settings choose: the shared server when they name one and it is described well
    // enough, else (logged) the embedded file at `filePath`.
    static std::unique_ptr<DatabaseStore> StoreFromSettings(const std::string& filePath);

    DatabaseReference RootReference() const;
    // Names the store: the file path, or the server and key prefix (never the login).
    const std::string& Origin() const;
    // The origin, and a trace of the login, telling apart two clients of the same store.
    const std::string& Identity() const;

    // A token that never expires, for requests whose completion touches nothing that can go away.
    static std::weak_ptr<void> Unowned();

    // Tests: every request from now on fails with this error (empty: requests succeed again).
    void ScriptFailure(std::string error);
    // Blocks until the worker has finished every queued request (their completions still wait for a
    // drain of the main-thread queue). False on time-out.
    bool WaitIdle(double seconds) const;

private:
    std::shared_ptr<DatabaseCore> core_;
};

}  // namespace platform
