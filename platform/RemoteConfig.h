#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/RemoteConfigValue.h"

namespace platform {

struct RemoteConfigFetchResult {
    bool success = false;
    std::string error;
};

// The remote-configuration service: key/value JSON (one object) fetched from the source named by the
// setting "remote_config_url": empty for the built-in assets/remote_config.json, else a file path or an
// http(s) URL. Files are read on a worker thread, URLs through engine::Http; either way the completion
// runs on the main thread when the frame drains the dispatcher. Fetched values take effect at Activate.
// Main thread only, apart from its own workers.
class RemoteConfig {
public:
    using FetchCallback = std::function<void(const RemoteConfigFetchResult&)>;

    static constexpr const char* SOURCE_SETTING = "remote_config_url";
    static constexpr const char* BUILT_IN_FILE = "remote_config.json";

    static RemoteConfig& DefaultInstance();

    RemoteConfig() = default;
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Always asks the source afresh. A source that takes longer than timeoutSeconds (wall time), a
    // body above maxBodyBytes, a missing source or text that is not a JSON object fails the fetch.
    void FetchAsync(FetchCallback callback);
    // The values of the last successful fetch become the active ones; false when none was waiting.
    bool Activate();

    RemoteConfigValue GetValue(const std::string& key) const;
    bool GetBoolean(const std::string& key) const { return GetValue(key).BooleanValue(); }
    int64_t GetLong(const std::string& key) const { return GetValue(key).LongValue(); }
    std::string GetString(const std::string& key) const { return GetValue(key).StringValue(); }
    std::vector<std::string> GetKeys() const;

    double timeoutSeconds = 10;
    std::size_t maxBodyBytes = 1024 * 1024;

    // Tests: each fetch started from now on completes no earlier than `seconds` of the engine's real-time
    // clock (which headless runs advance with the frames) after it started, and fails with `error`
    // unless that is empty.
    void ScriptDelay(double seconds) { scriptedDelay_ = seconds; }
    void ScriptFailure(std::string error) { scriptedFailure_ = std::move(error); }
    // Blocks until every worker has read its file (their completions still wait for a drain).
    bool WaitIdle(double seconds);
    // Fetches started and not yet completed on the main thread.
    int PendingFetches() const { return pending_; }
    // Drops the values, the scripts and the fetches in flight (tests).
    void Reset();

private:
    struct Job;
    struct Fetch;
    void StartFileRead(const std::shared_ptr<Job>& job, const std::string& path);
    void Poll(const std::shared_ptr<Fetch>& fetch);
    void Repost(const std::shared_ptr<Fetch>& fetch);
    void JoinWorkers(bool finishedOnly);

    std::map<std::string, std::string> active_;
    std::map<std::string, std::string> fetched_;
    bool hasFetched_ = false;
    int pending_ = 0;
    uint64_t generation_ = 0;
    double scriptedDelay_ = 0;
    std::string scriptedFailure_;

    struct Worker {
        std::thread thread;
        std::shared_ptr<Job> job;
    };
    std::mutex workersMutex_;
    std::vector<Worker> workers_;
};

}  // namespace platform
