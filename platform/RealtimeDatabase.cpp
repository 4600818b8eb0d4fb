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
#include "engine/json/JsonRecord.h"

namespace platform {

using Json = nlohmann::json;  // children by key, as the database orders them

struct SnapshotData {
    Json value;
    std::vector<std::string> order;  // a query's order of the children
    bool ordered = false;
};

struct DatabaseValueSlot {
    Json value;
};

namespace {

constexpr char PUSH_CHARS[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

bool ValidSegment(const std::string& segment) {
    if (segment.empty()) return false;
    return segment.find_first_of(".#$[]") == std::string::npos;
}

// "a/b/c" into its segments; false when a segment is empty or holds a forbidden character.
bool SplitPath(const std::string& path, std::vector<std::string>& out) {
    out.clear();
    if (path.empty()) return true;
    std::string segment;
    std::stringstream in(path);
    while (std::getline(in, segment, '/'))
        if (!ValidSegment(segment)) return false;
        else out.push_back(segment);
    return path.back() != '/';
}

int Rank(const Json& v) {
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
    if (v.is_number()) return 3;
    if (v.is_string()) return 4;
    return 5;
}

// -1, 0, 1 by the query order of values (ties are broken by key by the caller).
int CompareValues(const Json& a, const Json& b) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 3) {
        const double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 4) {
        const auto& x = a.get_ref<const std::string&>();
        const auto& y = b.get_ref<const std::string&>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return 0;
}

// Empty objects do not exist in the tree.
void Prune(Json& node) {
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end();) {
        Prune(*it);
        if (it->is_null() || (it->is_object() && it->empty()))
            it = node.erase(it);
        else
            ++it;
    }
}

std::string LastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

struct DatabaseCore {
    struct Request {
        std::string path;
        bool validPath = true;
        std::weak_ptr<void> liveness;
        DatabaseCallback done;
        std::function<DatabaseResult(DatabaseCore&, const std::vector<std::string>&)> work;
        DatabaseResult result;
    };

    explicit DatabaseCore(std::string file) : filePath(std::move(file)) {
        std::random_device seed;
        pushCounter = (static_cast<uint64_t>(seed()) << 32 | seed()) & ((1ULL << 60) - 1);
        worker = std::thread([this] { Loop(); });
    }

    ~DatabaseCore() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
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
                if (stop) return;
                request = std::move(jobs.front());
                jobs.pop_front();
            }
            Run(*request);
            // The completion and everything the request holds go to the main thread and end there.
            engine::MainThreadDispatcher::Post([owned = std::move(request)] {
                if (owned->done && !owned->liveness.expired()) owned->done(owned->result);
            });
            {
                std::lock_guard lock(mutex);
                --outstanding;
            }
            idle.notify_all();
        }
    }

    void Run(Request& request) {
        std::string failure;
        {
            std::lock_guard lock(mutex);
            failure = scriptedFailure;
        }
        std::vector<std::string> segments;
        if (!failure.empty()) {
            request.result.error = failure;
        } else if (!request.validPath || !SplitPath(request.path, segments)) {
            request.result.error = "invalid database path \"" + request.path + "\"";
        } else {
            Load();
            try {
                request.result = request.work(*this, segments);
            } catch (const std::exception& e) {
                request.result = DatabaseResult{};
                request.result.error = e.what();
            }
        }
        if (!request.result.success)
            engine::Log::Warning("Database Error: " + request.path + ": " + request.result.error);
    }

    void Load() {
        if (loaded) return;
        loaded = true;
        tree = Json::object();
        std::error_code ec;
        if (!std::filesystem::exists(filePath, ec)) return;
        std::ifstream in(filePath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        if (body.find_first_not_of(" \t\r\n") == std::string::npos) return;
        // A tree deeper than allowed is never parsed: every request would copy it recursively.
        Json parsed = engine::json_detail::NestingDepth(body) > RealtimeDatabase::MAX_DEPTH
                          ? Json(nlohmann::json::value_t::discarded)
                          : Json::parse(body, nullptr, false);
        if (parsed.is_object()) {
            tree = std::move(parsed);
            return;
        }
        std::string kept = filePath + ".unreadable";
        for (int n = 1; std::filesystem::exists(kept, ec); ++n) kept = filePath + ".unreadable" + std::to_string(n);
        std::filesystem::copy_file(filePath, kept, ec);
        engine::Log::Error("Database Error: " + filePath + " is unreadable; starting with an empty tree" +
                           (ec ? " (the old file could not be kept)" : "; the old file is kept as " + kept));
    }

    bool Persist(std::string& error) {
        const std::string temp = filePath + ".tmp";
        std::error_code ec;
        const auto folder = std::filesystem::path(filePath).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << tree.dump();
            out.flush();
            if (!out) {
                error = "cannot write " + temp;
                return false;
            }
        }
        std::filesystem::rename(temp, filePath, ec);
        if (ec) {
            error = "cannot replace " + filePath + ": " + ec.message();
            return false;
        }
        return true;
    }

    const Json* Find(const std::vector<std::string>& segments) const {
        const Json* node = &tree;
        for (const auto& s : segments) {
            if (!node->is_object()) return nullptr;
            auto it = node->find(s);
            if (it == node->end()) return nullptr;
            node = &*it;
        }
        return node;
    }

    DatabaseResult Write(const std::vector<std::string>& segments, Json value) {
        DatabaseResult result;
        if (segments.empty()) {
            tree = value.is_object() ? std::move(value) : Json::object();
        } else {
            Json* node = &tree;
            for (size_t i = 0; i + 1 < segments.size(); ++i) {
                if (!node->is_object()) *node = Json::object();
                node = &(*node)[segments[i]];
            }
            if (!node->is_object()) *node = Json::object();
            (*node)[segments.back()] = std::move(value);
        }
        Prune(tree);
        if (!Persist(result.error)) return result;
        result.success = true;
        result.snapshot = MakeSnapshot(segments.empty() ? "" : segments.back(), Find(segments));
        return result;
    }

    static DataSnapshot MakeSnapshot(std::string key, const Json* value) {
        auto data = std::make_shared<SnapshotData>();
        if (value) data->value = *value;
        DataSnapshot snapshot;
        snapshot.key_ = std::move(key);
        snapshot.data_ = std::move(data);
        return snapshot;
    }

    static DataSnapshot FromData(std::string key, std::shared_ptr<SnapshotData> data) {
        DataSnapshot snapshot;
        snapshot.key_ = std::move(key);
        snapshot.data_ = std::move(data);
        return snapshot;
    }

    std::string NextPushKey() {
        std::lock_guard lock(mutex);
        int64_t now = engine::Clock::Device().UtcNowMs();
        if (now <= lastPushMs)
            ++pushCounter;
        else
            lastPushMs = now;
        std::string key(20, '-');
        uint64_t t = static_cast<uint64_t>(lastPushMs);
        for (int i = 7; i >= 0; --i, t >>= 6) key[i] = PUSH_CHARS[t % 64];
        uint64_t c = pushCounter;
        for (int i = 19; i >= 8; --i, c >>= 5) key[i] = PUSH_CHARS[c % 32 * 2];
        return key;
    }

    std::string filePath;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::shared_ptr<Request>> jobs;
    int outstanding = 0;
    bool stop = false;
    std::string scriptedFailure;
    int64_t lastPushMs = 0;
    uint64_t pushCounter = 0;
    // Worker thread only.
    Json tree;
    bool loaded = false;
    std::thread worker;
};

// ---- DataSnapshot

bool DataSnapshot::Exists() const { return data_ && !data_->value.is_null(); }

std::string DataSnapshot::ValueJson() const { return data_ ? data_->value.dump() : "null"; }

int64_t DataSnapshot::GetInt64(int64_t fallback) const {
    if (!data_ || !data_->value.is_number()) return fallback;
    return data_->value.is_number_float() ? static_cast<int64_t>(data_->value.get<double>())
                                          : data_->value.get<int64_t>();
}

double DataSnapshot::GetDouble(double fallback) const {
    return data_ && data_->value.is_number() ? data_->value.get<double>() : fallback;
}

std::string DataSnapshot::GetString(const std::string& fallback) const {
    return data_ && data_->value.is_string() ? data_->value.get<std::string>() : fallback;
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    std::vector<DataSnapshot> children;
    if (!data_ || !data_->value.is_object()) return children;
    if (data_->ordered) {
        for (const auto& key : data_->order) children.push_back(DatabaseCore::MakeSnapshot(key, &data_->value[key]));
    } else {
        for (auto it = data_->value.begin(); it != data_->value.end(); ++it)
            children.push_back(DatabaseCore::MakeSnapshot(it.key(), &*it));
    }
    return children;
}

std::size_t DataSnapshot::ChildrenCount() const {
    return data_ && data_->value.is_object() ? data_->value.size() : 0;
}

DataSnapshot DataSnapshot::Child(const std::string& path) const {
    std::vector<std::string> segments;
    const Json* node = data_ ? &data_->value : nullptr;
    if (!SplitPath(path, segments)) node = nullptr;
    for (const auto& s : segments) {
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
    return slot_->value.is_number_float() ? static_cast<int64_t>(slot_->value.get<double>())
                                          : slot_->value.get<int64_t>();
}
std::string MutableData::GetString(const std::string& fallback) const {
    return slot_->value.is_string() ? slot_->value.get<std::string>() : fallback;
}
void MutableData::SetInt64(int64_t value) { slot_->value = value; }
void MutableData::SetDouble(double value) { slot_->value = value; }
void MutableData::SetString(const std::string& value) { slot_->value = value; }
bool MutableData::SetJson(const std::string& jsonText) {
    Json parsed = Json::parse(jsonText, nullptr, false);
    if (parsed.is_discarded()) return false;
    slot_->value = std::move(parsed);
    return true;
}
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

DatabaseReference DatabaseReference::Child(const std::string& path) const {
    DatabaseReference child = *this;
    std::vector<std::string> segments;
    if (!SplitPath(path, segments) || segments.empty()) child.valid_ = false;
    child.path_ = path_.empty() ? path : path_ + "/" + path;
    return child;
}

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
    if (!ValidSegment(child)) query.ref_.valid_ = false;
    return query;
}

void DatabaseReference::GetValueAsync(std::weak_ptr<void> liveness, DatabaseCallback done) const {
    auto request = NewRequest(path_, valid_, std::move(liveness), std::move(done));
    request->work = [](DatabaseCore& core, const std::vector<std::string>& segments) {
        DatabaseResult result;
        result.success = true;
        result.snapshot = DatabaseCore::MakeSnapshot(segments.empty() ? "" : segments.back(), core.Find(segments));
        return result;
    };
    SubmitOrFail(core_, std::move(request));
}

void DatabaseReference::SetJsonAsync(const std::string& jsonText, std::weak_ptr<void> liveness,
                                     DatabaseCallback done) const {
    auto request = NewRequest(path_, valid_, std::move(liveness), std::move(done));
    request->work = [jsonText](DatabaseCore& core, const std::vector<std::string>& segments) {
        Json value = Json::parse(jsonText, nullptr, false);
        if (value.is_discarded()) {
            DatabaseResult result;
            result.error = "the value is not JSON";
            return result;
        }
        return core.Write(segments, std::move(value));
    };
    SubmitOrFail(core_, std::move(request));
}

void DatabaseReference::SetIntAsync(int64_t value, std::weak_ptr<void> liveness, DatabaseCallback done) const {
    SetJsonAsync(Json(value).dump(), std::move(liveness), std::move(done));
}

void DatabaseReference::SetStringAsync(const std::string& value, std::weak_ptr<void> liveness,
                                       DatabaseCallback done) const {
    SetJsonAsync(Json(value).dump(-1, ' ', false, Json::error_handler_t::replace), std::move(liveness),
                 std::move(done));
}

void DatabaseReference::RemoveValueAsync(std::weak_ptr<void> liveness, DatabaseCallback done) const {
    SetJsonAsync("null", std::move(liveness), std::move(done));
}

void DatabaseReference::RunTransactionAsync(std::function<bool(MutableData&)> update, std::weak_ptr<void> liveness,
                                            DatabaseCallback done) const {
    auto request = NewRequest(path_, valid_, std::move(liveness), std::move(done));
    request->work = [update = std::move(update)](DatabaseCore& core, const std::vector<std::string>& segments) {
        DatabaseValueSlot slot;
        if (const Json* current = core.Find(segments)) slot.value = *current;
        MutableData data(&slot);
        if (!update(data)) {
            DatabaseResult result;
            result.success = true;
            result.snapshot = DatabaseCore::MakeSnapshot(segments.empty() ? "" : segments.back(), core.Find(segments));
            return result;
        }
        DatabaseResult result = core.Write(segments, std::move(slot.value));
        result.committed = result.success;
        return result;
    };
    SubmitOrFail(core_, std::move(request));
}

void DatabaseReference::IncrementAsync(int64_t delta, std::weak_ptr<void> liveness, DatabaseCallback done) const {
    RunTransactionAsync(
        [delta](MutableData& data) {
            data.SetInt64(data.GetInt64(0) + delta);
            return true;
        },
        std::move(liveness), std::move(done));
}

// ---- DatabaseQuery

DatabaseQuery DatabaseQuery::EqualTo(int64_t value) const {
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
    request->work = [orderChild = orderChild_, equalTo = equalToJson_, limit = limit_](
                        DatabaseCore& core, const std::vector<std::string>& segments) {
        DatabaseResult result;
        result.success = true;
        auto data = std::make_shared<SnapshotData>();
        data->ordered = true;
        const Json* node = core.Find(segments);
        if (node && node->is_object()) {
            const Json none;
            auto orderValue = [&](const Json& child) -> const Json& {
                if (!orderChild) return child;
                if (child.is_object() && child.contains(*orderChild)) return child[*orderChild];
                return none;
            };
            std::vector<std::pair<std::string, const Json*>> rows;
            const Json wanted = equalTo ? Json::parse(*equalTo) : Json();
            for (auto it = node->begin(); it != node->end(); ++it)
                if (!equalTo || CompareValues(orderValue(*it), wanted) == 0) rows.emplace_back(it.key(), &*it);
            std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
                const int c = CompareValues(orderValue(*a.second), orderValue(*b.second));
                return c != 0 ? c < 0 : a.first < b.first;
            });
            if (limit >= 0 && rows.size() > static_cast<size_t>(limit)) rows.resize(limit);
            data->value = Json::object();
            for (const auto& [key, value] : rows) {
                data->value[key] = *value;
                data->order.push_back(key);
            }
        }
        result.snapshot = DatabaseCore::FromData(segments.empty() ? "" : segments.back(), std::move(data));
        return result;
    };
    SubmitOrFail(ref_.core_, std::move(request));
}

// ---- RealtimeDatabase

RealtimeDatabase::RealtimeDatabase(std::string filePath) : core_(std::make_shared<DatabaseCore>(std::move(filePath))) {}

RealtimeDatabase::~RealtimeDatabase() = default;

DatabaseReference RealtimeDatabase::RootReference() const {
    DatabaseReference root;
    root.core_ = core_;
    return root;
}

const std::string& RealtimeDatabase::FilePath() const { return core_->filePath; }

std::weak_ptr<void> RealtimeDatabase::Unowned() {
    static const std::shared_ptr<char> always = std::make_shared<char>(0);
    return always;
}

void RealtimeDatabase::ScriptFailure(std::string error) {
    std::lock_guard lock(core_->mutex);
    core_->scriptedFailure = std::move(error);
}

bool RealtimeDatabase::WaitIdle(double seconds) const {
    std::unique_lock lock(core_->mutex);
    return core_->idle.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return core_->outstanding == 0; });
}

}  // namespace platform
