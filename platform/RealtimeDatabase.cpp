/*
 * Gives the game an asynchronous tree database on top of a DatabaseStore whose calls block.
 * References and queries describe a path and its terms; their calls pack the work into a Request,
 * which one worker thread runs against the store in the order submitted. The completion is then
 * posted to the main thread and skipped if its liveness token has expired. References share the
 * DatabaseCore, so it lives on after the RealtimeDatabase while one of them remains. Errors raised
 * by the work come back in the DatabaseResult.
 */
#include "platform/RealtimeDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "platform/DatabaseStore.h"
#include "platform/JsonTreeStore.h"
#include "platform/RedisTreeStore.h"
#include "engine/prefs/Settings.h"

namespace platform {

using Json = DatabaseJson;  // children by key, as the database orders them

// The Json object sorts its children by key, so a query's ranking would be lost in it; `order`
// keeps that ranking beside the values, and `ordered` tells Children() to follow it.
struct SnapshotData {
    Json value;
    std::vector<std::string> order;  // a query's order of the children
    bool ordered = false;
};

// The value a MutableData edits through its pointer. It lives on the stack of the transaction
// step, so a MutableData must not be kept after the update function returns.
struct DatabaseValueSlot {
    Json value;
};

namespace {

// The characters stand in ascending ASCII order, so keys built from them sort as text in the same
// order as the numbers they encode.
constexpr char PUSH_CHARS[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

// A stored number as a whole count: a fraction is cut, a value past the 64-bit range saturates.
int64_t WholeNumber(const Json& value) {
    // Integers pass straight through. Of the floats, 3.9 gives 3 and -3.9 gives -3, since the cast
    // cuts toward zero.
    if (!value.is_number_float()) return value.get<int64_t>();
    const double number = value.get<double>();
    // NaN is the one value that differs from itself. Casting it to an integer is undefined, so it
    // counts as 0.
    if (number != number) return 0;
    // As a double this literal rounds up to 2^63, the first value that no longer fits, hence >=
    // and not >.
    if (number >= 9223372036854775807.0) return INT64_MAX;
    if (number <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(number);
}

bool ValidSegment(const std::string& segment) {
    if (segment.empty()) return false;
    return segment.find_first_of(".#$[]") == std::string::npos;
}

// "a/b/c" into its segments; false when a segment is empty or holds a forbidden character.
bool SplitPath(const std::string& path, std::vector<std::string>& out) {
    // The empty path is the root: it is valid and has no segments.
    out.clear();
    if (path.empty()) return true;
    std::string segment;
    std::stringstream in(path);
    // A bad piece stops the split with the earlier ones already in `out`: "a//b" returns false
    // with {"a"}. On false the segments must not be used.
    while (std::getline(in, segment, '/'))
        if (!ValidSegment(segment))
            return false;
        else
            out.push_back(segment);
    // getline yields no empty piece after a final slash, so "a/b/" would pass as a and b; this
    // check refuses it.
    return path.back() != '/';
}

std::string LastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// One worker thread with its queue. The mutex guards jobs, outstanding, stop, scriptedFailure and
// the push key state; the store is used outside the lock, which is why its other calls belong to
// the worker alone.
struct DatabaseCore {
    struct Request {
        std::string path;
        bool validPath = true;
        std::weak_ptr<void> liveness;
        DatabaseCallback done;
        // Runs on the worker thread, whereas `done` runs on the main thread, so the work must
        // carry its inputs by value.
        std::function<DatabaseResult(DatabaseStore&, const std::vector<std::string>&)> work;
        DatabaseResult result;
    };

    // `store` is declared before origin and identity, so it is already in place when they are read
    // from it. Their copies can be read from another thread without touching the store.
    explicit DatabaseCore(std::unique_ptr<DatabaseStore> backing)
        : store(std::move(backing)), origin(store->Origin()), identity(store->Identity()) {
        std::random_device seed;
        // The counter starts at a random 60-bit number, exactly what the last twelve characters of
        // a push key hold at 5 bits each. Two clients making a key in the same millisecond thus
        // rarely collide.
        pushCounter = (static_cast<uint64_t>(seed()) << 32 | seed()) & ((1ULL << 60) - 1);
        // Started last, when the members that Loop uses are ready.
        worker = std::thread([this] { Loop(); });
    }

    // Requests still queued are dropped without their completion being called; one that is already
    // running is interrupted and waited for.
    ~DatabaseCore() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        store->Interrupt();  // a request waiting on a server that does not answer ends now, not at its time-out
        if (worker.joinable()) {
            if (worker.get_id() == std::this_thread::get_id())
                worker.detach();
            else
                worker.join();
        }
    }

    void Submit(std::shared_ptr<Request> request) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(request));
            // Counted apart from jobs.size(), because a running request has left the queue but is
            // not finished.
            ++outstanding;
        }
        wake.notify_all();
    }

    void Loop() {
        while (true) {
            std::shared_ptr<Request> request;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || !jobs.empty(); });
                // Tested before the queue, so shutting down does not work through the remaining
                // jobs.
                if (stop) return;
                request = std::move(jobs.front());
                jobs.pop_front();
            }
            // Outside the lock: a slow store then does not hold up Submit on the main thread.
            Run(*request);
            // The completion and everything the request holds go to the main thread and end there.
            engine::MainThreadDispatcher::Post([owned = std::move(request)] {
                if (owned->done && !owned->liveness.expired()) owned->done(owned->result);
            });
            {
                std::lock_guard lock(mutex);
                // Lowered after the completion is posted. When WaitIdle sees zero, the completions
                // are in the dispatcher's queue, though they may not have run yet.
                --outstanding;
            }
            idle.notify_all();
        }
    }

    // Fills request.result and lets no std::exception out, since one leaving the worker thread
    // would end the program. A scripted failure comes first, then a bad path, and neither reaches
    // the store.
    void Run(Request& request) {
        std::string failure;
        {
            std::lock_guard lock(mutex);
            // Read when the request runs, not when it is submitted, so a failure scripted in the
            // meantime also hits requests that were already waiting.
            failure = scriptedFailure;
        }
        std::vector<std::string> segments;
        if (!failure.empty()) {
            request.result.error = failure;
        } else if (!request.validPath || !SplitPath(request.path, segments)) {
            request.result.error = "invalid database path \"" + request.path + "\"";
        } else {
            try {
                request.result = request.work(*store, segments);
            } catch (const std::exception& e) {
                // Starts from a fresh result, because the work may have filled part of the old one
                // before it threw.
                request.result = DatabaseResult{};
                request.result.error = e.what();
            }
        }
        if (!request.result.success)
            engine::Log::Warning("Database Error: " + request.path + ": " + request.result.error);
    }

    // Copies the subtree, so the snapshot does not depend on the Json it came from. A null pointer
    // gives a snapshot that keeps its key but does not exist.
    static DataSnapshot MakeSnapshot(std::string key, const Json* value) {
        auto data = std::make_shared<SnapshotData>();
        if (value) data->value = *value;
        DataSnapshot snapshot;
        snapshot.key_ = std::move(key);
        snapshot.data_ = std::move(data);
        return snapshot;
    }

    // Takes over finished data without copying it; queries use this because they also set the
    // order.
    static DataSnapshot FromData(std::string key, std::shared_ptr<SnapshotData> data) {
        DataSnapshot snapshot;
        snapshot.key_ = std::move(key);
        snapshot.data_ = std::move(data);
        return snapshot;
    }

    // A read of the path after a change, as the change's result.
    static DatabaseResult ReadBack(DatabaseStore& store, const std::vector<std::string>& segments) {
        DatabaseResult result;
        Json value;
        // This read is a store call of its own, separate from a write before it. The snapshot
        // shows what is stored at this moment, which need not be the text that was passed in.
        if (!store.Read(segments, value, result.error)) return result;
        result.success = true;
        result.snapshot = MakeSnapshot(segments.empty() ? "" : segments.back(), &value);
        // For "a/b/c" the key is c and the parent key is b. A path of one segment has no named
        // parent.
        if (segments.size() >= 2) result.snapshot.parentKey_ = segments[segments.size() - 2];
        return result;
    }

    // Builds a key of 20 characters, 8 for the time and 12 for the counter, so that later keys
    // sort after earlier ones. The lock keeps two callers from taking the same pair of time and
    // counter.
    std::string NextPushKey() {
        std::lock_guard lock(mutex);
        int64_t now = engine::Clock::Device().UtcNowMs();
        // In the same millisecond, or when the clock has gone back, the last time is kept and the
        // counter grows, so the new key still sorts after the previous one.
        if (now <= lastPushMs)
            ++pushCounter;
        else
            lastPushMs = now;
        std::string key(20, '-');
        uint64_t t = static_cast<uint64_t>(lastPushMs);
        // The time in base 64, filled from the right: t = 65 gives 1 and 1, so these eight
        // characters are "------00". Eight characters hold 48 bits.
        for (int i = 7; i >= 0; --i, t >>= 6) key[i] = PUSH_CHARS[t % 64];
        uint64_t c = pushCounter;
        // Each character takes 5 bits and uses every second entry of the table, which keeps the
        // ascending order. A counter of 33 gives 1 and 1, index 2 each time, so the key ends in
        // "11".
        for (int i = 19; i >= 8; --i, c >>= 5) key[i] = PUSH_CHARS[c % 32 * 2];
        return key;
    }

    std::unique_ptr<DatabaseStore> store;  // worker thread only, but for Interrupt
    const std::string origin;
    const std::string identity;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::shared_ptr<Request>> jobs;
    // Requests queued or running; WaitIdle waits for zero.
    int outstanding = 0;
    bool stop = false;
    // While not empty, each request fails with this text.
    std::string scriptedFailure;
    // The highest time put into a key so far; it does not go back with the clock.
    int64_t lastPushMs = 0;
    uint64_t pushCounter = 0;
    std::thread worker;
};

// ---- DataSnapshot

bool DataSnapshot::Exists() const { return data_ && !data_->value.is_null(); }

std::string DataSnapshot::ValueJson() const { return data_ ? data_->value.dump() : "null"; }

// The fallback covers a missing value and any other type: the string "12" is not read as a number.
int64_t DataSnapshot::GetInt64(int64_t fallback) const {
    if (!data_ || !data_->value.is_number()) return fallback;
    return WholeNumber(data_->value);
}

double DataSnapshot::GetDouble(double fallback) const {
    return data_ && data_->value.is_number() ? data_->value.get<double>() : fallback;
}

std::string DataSnapshot::GetString(const std::string& fallback) const {
    return data_ && data_->value.is_string() ? data_->value.get<std::string>() : fallback;
}

// Only an object has children here; a scalar, an array or null gives an empty list. Each child
// holds a copy of its subtree, so walking a large tree level by level copies it repeatedly.
std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> children;
    if (!data_ || !data_->value.is_object()) return children;
    if (data_->ordered) {
        for (const auto& key : data_->order) children.push_back(DatabaseCore::MakeSnapshot(key, &data_->value[key]));
    } else {
        for (auto it = data_->value.begin(); it != data_->value.end(); ++it)
            children.push_back(DatabaseCore::MakeSnapshot(it.key(), &*it));
    }
    for (auto& child : children) child.parentKey_ = key_;
    return children;
}

std::size_t DataSnapshot::ChildrenCount() const { return data_ && data_->value.is_object() ? data_->value.size() : 0; }

// A bad or missing path is not an error but a snapshot that does not exist. On {"a": {"b": 5}},
// Child("a/b") has key b and value 5, while Child("a/x") has key x and null.
DataSnapshot DataSnapshot::Child(const std::string& path) const {
    std::vector<std::string> segments;
    const Json* node = data_ ? &data_->value : nullptr;
    if (!SplitPath(path, segments)) node = nullptr;
    for (const auto& s : segments) {
        // The test for the key must come first: reading an absent key from a const Json is
        // undefined.
        if (!node || !node->is_object() || !node->contains(s)) {
            node = nullptr;
            break;
        }
        node = &(*node)[s];
    }
    return DatabaseCore::MakeSnapshot(LastSegment(path), node);
}

// ---- MutableData

bool MutableData::Exists() const { return !slot_->value.is_null(); }
std::string MutableData::ValueJson() const { return slot_->value.dump(); }
int64_t MutableData::GetInt64(int64_t fallback) const {
    if (!slot_->value.is_number()) return fallback;
    return WholeNumber(slot_->value);
}
std::string MutableData::GetString(const std::string& fallback) const {
    return slot_->value.is_string() ? slot_->value.get<std::string>() : fallback;
}
void MutableData::SetInt64(int64_t value) { slot_->value = value; }
void MutableData::SetDouble(double value) { slot_->value = value; }
void MutableData::SetString(const std::string& value) { slot_->value = value; }
bool MutableData::SetJson(const std::string& jsonText) {
    // Parsed aside first, so text that is not JSON leaves the current value as it was.
    Json parsed = Json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded()) return false;
    slot_->value = std::move(parsed);
    return true;
}
// Removal is expressed as null, which is also what Exists() tests and what RemoveValueAsync sends.
void MutableData::Remove() { slot_->value = nullptr; }

// ---- DatabaseReference

namespace {

std::shared_ptr<DatabaseCore::Request> NewRequest(const std::string& path, bool valid, std::weak_ptr<void> liveness,
                                                  DatabaseCallback done) {
    auto request = std::make_shared<DatabaseCore::Request>();
    request->path = path;
    request->validPath = valid;
    request->liveness = std::move(liveness);
    request->done = std::move(done);
    return request;
}

// A reference made without a database has no core. Its failure is posted rather than called
// directly, so the completion arrives later and respects the liveness token, as with a real
// request.
void SubmitOrFail(const std::shared_ptr<DatabaseCore>& core, std::shared_ptr<DatabaseCore::Request> request) {
    if (core) {
        core->Submit(std::move(request));
        return;
    }
    engine::Log::Warning("Database Error: a request on a reference with no database");
    request->result.error = "no database";
    engine::MainThreadDispatcher::Post([request] {
        if (request->done && !request->liveness.expired()) request->done(request->result);
    });
}

}  // namespace

std::string DatabaseReference::Key() const { return LastSegment(path_); }

// Nothing is reported here: a bad path marks the reference invalid, its own children inherit the
// mark, and the error appears when a request runs. An empty path counts as bad, though SplitPath
// accepts it as the root.
DatabaseReference DatabaseReference::Child(const std::string& path) const {
    DatabaseReference child = *this;
    std::vector<std::string> segments;
    if (!SplitPath(path, segments) || segments.empty()) child.valid_ = false;
    child.path_ = path_.empty() ? path : path_ + "/" + path;
    return child;
}

// Makes the key locally and writes nothing; the child appears in the database with the first write
// to the returned reference.
DatabaseReference DatabaseReference::Push() const {
    if (!core_) return *this;
    return Child(core_->NextPushKey());
}

DatabaseQuery DatabaseReference::OrderByValue() const {
    DatabaseQuery query;
    query.ref_ = *this;
    return query;
}

DatabaseQuery DatabaseReference::OrderByChild(const std::string& child) const {
    DatabaseQuery query;
    query.ref_ = *this;
    query.orderChild_ = child;
    // A bad child name marks the query's reference invalid, so the request fails with the invalid
    // path error before the store is asked.
    if (!ValidSegment(child)) query.ref_.valid_ = false;
    return query;
}

void DatabaseReference::GetValueAsync(std::weak_ptr<void> liveness, DatabaseCallback done) const {
    auto request = NewRequest(path_, valid_, std::move(liveness), std::move(done));
    request->work = [](DatabaseStore& store, const std::vector<std::string>& segments) {
        return DatabaseCore::ReadBack(store, segments);
    };
    SubmitOrFail(core_, std::move(request));
}

void DatabaseReference::SetJsonAsync(const std::string& jsonText, std::weak_ptr<void> liveness,
                                     DatabaseCallback done) const {
    auto request = NewRequest(path_, valid_, std::move(liveness), std::move(done));
    request->work = [jsonText](DatabaseStore& store, const std::vector<std::string>& segments) {
        DatabaseResult result;
        // Parsed on the worker, and text that is not JSON fails before the store is touched.
        Json value = Json::parse(jsonText, nullptr, false);
        if (value.is_discarded()) {
            result.error = "the value is not JSON";
            return result;
        }
        if (!store.Write(segments, value, result.error)) return result;
        return DatabaseCore::ReadBack(store, segments);
    };
    SubmitOrFail(core_, std::move(request));
}

void DatabaseReference::SetIntAsync(int64_t value, std::weak_ptr<void> liveness, DatabaseCallback done) const {
    SetJsonAsync(Json(value).dump(), std::move(liveness), std::move(done));
}

void DatabaseReference::SetStringAsync(const std::string& value, std::weak_ptr<void> liveness,
                                       DatabaseCallback done) const {
    // Dumping adds the quotes and escapes. Invalid UTF-8 is replaced, because the default handling
    // would throw here, on the caller's thread.
    SetJsonAsync(Json(value).dump(-1, ' ', false, Json::error_handler_t::replace), std::move(liveness),
                 std::move(done));
}

void DatabaseReference::RemoveValueAsync(std::weak_ptr<void> liveness, DatabaseCallback done) const {
    SetJsonAsync("null", std::move(liveness), std::move(done));
}

// `update` runs on the worker thread, so it must not touch state that belongs to the main thread;
// `done` is the place for that.
void DatabaseReference::RunTransactionAsync(std::function<bool(MutableData&)> update, std::weak_ptr<void> liveness,
                                            DatabaseCallback done) const {
    auto request = NewRequest(path_, valid_, std::move(liveness), std::move(done));
    request->work = [update = std::move(update)](DatabaseStore& store, const std::vector<std::string>& segments) {
        DatabaseResult result;
        Json after;
        const bool answered = store.Transact(
            segments,
            [&update](Json& value) {
                // The update edits a copy. The store's value changes when it returns true; on
                // false the edits are thrown away with the slot.
                DatabaseValueSlot slot{value};
                MutableData data(&slot);
                if (!update(data)) return false;
                value = std::move(slot.value);
                return true;
            },
            result.committed, after, result.error);
        if (!answered) {
            // Without an answer nothing may be reported as committed, whatever the store had put
            // there.
            result.committed = false;
            return result;
        }
        // Success says that the store answered; whether the change was made is in `committed`, so
        // a caller needs to look at both.
        result.success = true;
        result.snapshot = DatabaseCore::MakeSnapshot(segments.empty() ? "" : segments.back(), &after);
        return result;
    };
    SubmitOrFail(core_, std::move(request));
}

void DatabaseReference::IncrementAsync(int64_t delta, std::weak_ptr<void> liveness, DatabaseCallback done) const {
    RunTransactionAsync(
        [delta](MutableData& data) {
            // A missing or non-numeric value counts as 0, so a delta of 5 creates 5. A fraction is
            // cut first: 2.7 with a delta of 1 becomes 3.
            data.SetInt64(data.GetInt64(0) + delta);
            return true;
        },
        std::move(liveness), std::move(done));
}

// ---- DatabaseQuery

DatabaseQuery DatabaseQuery::EqualTo(int64_t value) const {
    // Each step returns a changed copy, so one base query can be reused with several filters.
    // Stored as JSON text, the number 5 and the string "5" stay distinct.
    DatabaseQuery query = *this;
    query.equalToJson_ = Json(value).dump();
    return query;
}

DatabaseQuery DatabaseQuery::EqualTo(const std::string& value) const {
    DatabaseQuery query = *this;
    query.equalToJson_ = Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
    return query;
}

DatabaseQuery DatabaseQuery::LimitToFirst(int count) const {
    DatabaseQuery query = *this;
    query.limit_ = count;
    return query;
}

void DatabaseQuery::GetValueAsync(std::weak_ptr<void> liveness, DatabaseCallback done) const {
    auto request = NewRequest(ref_.path_, ref_.valid_, std::move(liveness), std::move(done));
    DatabaseQueryTerms terms;
    terms.orderChild = orderChild_;
    // The text came from dump in EqualTo, so it parses. Without EqualTo the term stays at its
    // default.
    if (equalToJson_) terms.equalTo = Json::parse(*equalToJson_);
    terms.limit = limit_;
    request->work = [terms](DatabaseStore& store, const std::vector<std::string>& segments) {
        DatabaseResult result;
        DatabaseRows rows;
        if (!store.Query(segments, terms, rows, result.error)) return result;
        result.success = true;
        auto data = std::make_shared<SnapshotData>();
        data->ordered = true;
        // With no rows the value stays null, so Exists() is false and not true for an empty
        // object.
        if (!rows.empty()) data->value = Json::object();
        for (auto& [key, value] : rows) {
            // The key goes into the order list before the row's value is moved out. For the rows
            // b, a the object holds a, b, while Children() returns b, then a.
            data->order.push_back(key);
            data->value[key] = std::move(value);
        }
        result.snapshot = DatabaseCore::FromData(segments.empty() ? "" : segments.back(), std::move(data));
        return result;
    };
    SubmitOrFail(ref_.core_, std::move(request));
}

// ---- RealtimeDatabase

RealtimeDatabase::RealtimeDatabase(std::string filePath)
    : core_(std::make_shared<DatabaseCore>(std::make_unique<JsonTreeStore>(std::move(filePath)))) {}

RealtimeDatabase::RealtimeDatabase(std::unique_ptr<DatabaseStore> store)
    : core_(std::make_shared<DatabaseCore>(std::move(store))) {}

RealtimeDatabase::~RealtimeDatabase() = default;

// Ends with a usable store in each case: an unknown backend or an incomplete server description is
// logged and falls back to the local file.
std::unique_ptr<DatabaseStore> RealtimeDatabase::StoreFromSettings(const std::string& filePath) {
    const std::string backend = engine::Settings::GetString(SETTING_BACKEND, "local");
    if (backend == "redis") {
        if (auto endpoint = RedisEndpoint::FromSettings(SETTING_REDIS))
            return std::make_unique<RedisTreeStore>(*endpoint);
        engine::Log::Error("Database Error: the shared database is not described; the local file is used");
    } else if (backend != "local") {
        engine::Log::Error("Database Error: unknown " + std::string(SETTING_BACKEND) + " '" + backend +
                           "'; the local file is used");
    }
    return std::make_unique<JsonTreeStore>(filePath);
}

DatabaseReference RealtimeDatabase::RootReference() const {
    DatabaseReference root;
    // Sharing the core is what lets a reference keep working after the RealtimeDatabase object is
    // gone. The path stays empty, which means the root.
    root.core_ = core_;
    return root;
}

const std::string& RealtimeDatabase::Origin() const { return core_->origin; }
const std::string& RealtimeDatabase::Identity() const { return core_->identity; }

std::weak_ptr<void> RealtimeDatabase::Unowned() {
    // A default weak_ptr counts as expired and its completion would be skipped; the static object
    // behind this one lasts until the program ends, for callers with no owner to watch.
    static const std::shared_ptr<char> always = std::make_shared<char>(0);
    return always;
}

// An empty text turns the scripted failure off again.
void RealtimeDatabase::ScriptFailure(std::string error) {
    std::lock_guard lock(core_->mutex);
    core_->scriptedFailure = std::move(error);
}

// Returns false when the time runs out first. The wait blocks the calling thread, so on the main
// thread the posted completions have to wait until it returns.
bool RealtimeDatabase::WaitIdle(double seconds) const {
    std::unique_lock lock(core_->mutex);
    return core_->idle.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return core_->outstanding == 0; });
}

}  // namespace platform
