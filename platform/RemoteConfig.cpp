/*
 * Fetches a JSON object of settings, from a file or over HTTP, and keeps it as a flat map of text
 * values. FetchAsync starts the read and posts Poll to the main-thread dispatcher; the reader
 * fills a shared Job under its mutex, and Poll reposts itself until that Job is done or the
 * deadline passes. A successful fetch lands in fetched_, which lookups do not see until Activate
 * moves it to active_. Generation numbers let Reset disown polls still queued, and file workers
 * stay listed until JoinWorkers collects them.
 */
#include "platform/RemoteConfig.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Clock.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/net/Http.h"
#include "engine/prefs/Settings.h"

namespace platform {

// What one source read produced; written once by whoever reads, then read on the main thread.
struct RemoteConfig::Job {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ok = false;
    std::string error;
    std::map<std::string, std::string> values;

    // All results are stored under the mutex together with done, so whoever sees done set under
    // the same lock also sees the final ok, error and values. The notification wakes WaitIdle;
    // Poll only looks at the flag.
    void Finish(bool success, std::string failure, std::map<std::string, std::string> result = {}) {
        std::lock_guard lock(mutex);
        done = true;
        ok = success;
        error = std::move(failure);
        values = std::move(result);
        finished.notify_all();
    }
};

struct RemoteConfig::Fetch {
    std::shared_ptr<Job> job;
    FetchCallback callback;
    uint64_t generation = 0;
    double due = 0;  // scripted: not completed before this time of the engine's real-time clock
    std::chrono::steady_clock::time_point deadline;  // wall time after which an unfinished read has timed out
    std::string scriptedFailure;
};

namespace {

double RealNow() { return engine::MonotonicSource::Current().Seconds(); }

// One JSON object of key to value; every value is kept as text (objects and arrays as compact JSON). A
// value nested deeper than any record needs fails the whole fetch, so the previous values stay.
bool ParseValues(const std::string& text, std::map<std::string, std::string>& out, std::string& error) {
    nlohmann::json doc;
    if (!engine::ParseJson(text, doc, error)) {
        error = "malformed JSON: " + error;
        return false;
    }
    if (!doc.is_object()) {
        error = std::string("expected a JSON object of values, found ") + doc.type_name();
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        // A null entry is left out, so its key later reads as Missing rather than as the text
        // "null".
        if (value.is_null()) continue;
        // Strings are stored without their quotes and the rest as JSON text: "abc" gives abc, 5
        // gives 5, [1, 2] gives [1,2]. The replace handler keeps dump from throwing on invalid
        // UTF-8.
        out[key] = value.is_string() ? value.get<std::string>()
                                     : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return true;
}

std::string ResolveFile(const std::string& source) {
    if (source.empty()) return engine::Assets::Resolve(RemoteConfig::BUILT_IN_FILE).value_or("");
    const std::string prefix = "file://";
    return source.rfind(prefix, 0) == 0 ? source.substr(prefix.size()) : source;
}

// Reads and parses a remote values file on a worker; the reason it failed, or empty.
std::string ReadValuesFile(const std::string& path, std::size_t cap, std::map<std::string, std::string>& values) {
    namespace fs = std::filesystem;
    // The error_code overloads report failure instead of throwing; an exception that left the
    // worker's thread function would end the program.
    std::error_code ec;
    // Only regular files: a pipe or device could block the worker for ever.
    if (!fs::is_regular_file(path, ec)) return path + " is not a file";
    const auto size = fs::file_size(path, ec);
    if (ec) return path + ": " + ec.message();
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > cap) return path + " is larger than " + std::to_string(cap) + " bytes";
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // This one test covers both a stream that did not open and a file that shrank after it was
    // measured, as either leaves fewer than size bytes read.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return path + " could not be read";
    std::string error;
    if (!ParseValues(text, values, error)) return path + ": " + error;
    return "";
}

}  // namespace

RemoteConfig& RemoteConfig::DefaultInstance() {
    static RemoteConfig instance;
    return instance;
}

// Waits for every file worker, because destroying a std::thread that is still joinable terminates
// the program.
RemoteConfig::~RemoteConfig() { JoinWorkers(false); }

void RemoteConfig::FetchAsync(FetchCallback callback) {
    auto job = std::make_shared<Job>();
    auto fetch = std::make_shared<Fetch>();
    fetch->job = job;
    fetch->callback = std::move(callback);
    // The generation, delay, deadline and scripted failure are copied now, so later changes to the
    // settings or scripts do not touch a fetch already started.
    fetch->generation = generation_;
    const double now = RealNow();
    fetch->due = now + scriptedDelay_;
    fetch->deadline = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(timeoutSeconds));
    fetch->scriptedFailure = scriptedFailure_;
    ++pending_;

    const std::string source = engine::Settings::GetString(SOURCE_SETTING, "");
    if (engine::Http::IsHttpUrl(source)) {
        engine::Http::GlobalInit();
        engine::HttpRequest request;
        request.url = source;
        request.timeoutSeconds = timeoutSeconds;
        request.maxBodyBytes = maxBodyBytes;
        // The callback holds the job and not this object, so an answer that comes after a timeout
        // or a Reset only fills a Job that no Poll will take values from.
        engine::Http::Send(request, [job](const engine::HttpResponse& response) {
            if (!response.Ok()) return job->Finish(false, response.error);
            std::map<std::string, std::string> values;
            std::string error;
            if (!ParseValues(response.body, values, error)) return job->Finish(false, error);
            job->Finish(true, "", std::move(values));
        });
    } else {
        const std::string path = ResolveFile(source);
        if (path.empty())
            job->Finish(false, std::string("the built-in ") + BUILT_IN_FILE + " is missing");
        else
            StartFileRead(job, path);
    }
    // Even a job that has already failed is completed through the dispatcher, so callers get every
    // outcome by the same path.
    Repost(fetch);
}

void RemoteConfig::StartFileRead(const std::shared_ptr<Job>& job, const std::string& path) {
    // Must come before the lock below: JoinWorkers takes the same non-recursive mutex. Collecting
    // finished threads here keeps workers_ from growing with each fetch.
    JoinWorkers(true);
    // Copied on the calling thread so that the worker never reads the public field while it may be
    // changing.
    const std::size_t cap = maxBodyBytes;
    std::lock_guard lock(workersMutex_);
    workers_.push_back({std::thread([job, path, cap] {
                            // The file's text and stream are gone before the job is marked done, so a
                            // waiter that sees it done finds the worker holding nothing.
                            std::map<std::string, std::string> values;
                            const std::string error = ReadValuesFile(path, cap, values);
                            if (!error.empty()) return job->Finish(false, error);
                            job->Finish(true, "", std::move(values));
                        }),
                        job});
}

void RemoteConfig::Repost(const std::shared_ptr<Fetch>& fetch) {
    engine::MainThreadDispatcher::Post([this, fetch] { Poll(fetch); });
}

// Runs on the main thread once per drained frame until the fetch completes.
void RemoteConfig::Poll(const std::shared_ptr<Fetch>& fetch) {
    // A Reset came in between: the fetch ends without its callback, and pending_ is left alone
    // because Reset has already zeroed it.
    if (fetch->generation != generation_) return;
    const double now = RealNow();
    bool done = false;
    {
        std::lock_guard lock(fetch->job->mutex);
        done = fetch->job->done;
    }
    const bool timedOut = !done && std::chrono::steady_clock::now() >= fetch->deadline;
    // The timeout applies only to an unfinished read. With a scripted delay of 15 and a timeout of
    // 10, a file read at once is still delivered at 15 and does not time out.
    if ((!done && !timedOut) || (done && now < fetch->due)) return Repost(fetch);

    RemoteConfigFetchResult result;
    if (!done) {
        result.error = "no answer within " + std::to_string(timeoutSeconds) + " s";
    } else if (!fetch->scriptedFailure.empty()) {
        result.error = fetch->scriptedFailure;
    } else {
        std::lock_guard lock(fetch->job->mutex);
        if (fetch->job->ok) {
            // Replaces the whole waiting set, so of two successful fetches before an Activate only
            // the later one's values remain.
            fetched_ = std::move(fetch->job->values);
            hasFetched_ = true;
            result.success = true;
        } else {
            result.error = fetch->job->error;
        }
    }
    // The count and fetched_ are settled and the job's lock released before the callback runs, so
    // the callback may call Activate or start another fetch.
    --pending_;
    if (!result.success) engine::Log::Warning("Remote Config: fetch failed: " + result.error);
    if (fetch->callback) fetch->callback(result);
}

bool RemoteConfig::Activate() {
    // The flag, not the map's size, tells whether a fetch is waiting: a fetched {} activates and
    // leaves no keys at all.
    if (!hasFetched_) return false;
    active_ = std::move(fetched_);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    fetched_.clear();
    hasFetched_ = false;
    return true;
}

RemoteConfigValue RemoteConfig::GetValue(const std::string& key) const {
    auto it = active_.find(key);
    if (it == active_.end()) return RemoteConfigValue("", RemoteConfigValueSource::Missing);
    return RemoteConfigValue(it->second, RemoteConfigValueSource::Remote);
}

std::vector<std::string> RemoteConfig::GetKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_) keys.push_back(key);
    return keys;
}

bool RemoteConfig::WaitIdle(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The jobs are copied so that workersMutex_ is not held during the waits. One deadline covers
    // everything: of 5 seconds, if the files take 2, the HTTP wait gets the remaining 3.
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard lock(workersMutex_);
        for (const auto& w : workers_) jobs.push_back(w.job);
    }
    for (const auto& job : jobs) {
        std::unique_lock lock(job->mutex);
        if (!job->finished.wait_until(lock, deadline, [&] { return job->done; })) return false;
    }
    return engine::Http::WaitIdle(std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count());
}

// Threads are moved out under the lock and joined after it is released. With finishedOnly set,
// just those whose job is done are taken, so the join waits for no file read; otherwise it blocks
// until every read ends.
void RemoteConfig::JoinWorkers(bool finishedOnly) {
    std::vector<Worker> toJoin;
    {
        std::lock_guard lock(workersMutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            bool done = true;
            if (finishedOnly) {
                std::lock_guard jobLock(it->job->mutex);
                done = it->job->done;
            }
            if (done) {
                toJoin.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& w : toJoin)
        if (w.thread.joinable()) w.thread.join();
}

void RemoteConfig::Reset() {
    JoinWorkers(false);
    // Makes polls still in the dispatcher's queue return early, so they can neither bring back old
    // values nor push pending_ below zero.
    ++generation_;
    active_.clear();
    fetched_.clear();
    hasFetched_ = false;
    pending_ = 0;
    scriptedDelay_ = 0;
    scriptedFailure_.clear();
    timeoutSeconds = 10;
    maxBodyBytes = 1024 * 1024;
}

}  // namespace platform
