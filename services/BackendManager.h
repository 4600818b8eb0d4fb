#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Routine;
}

// The way to the outside services. For now: the start routine's dependency check and the
// remote-configuration fetch, with the copy of the remote values into the tuning values.
class BackendManager : public engine::Component {
public:
    static inline engine::Ref<BackendManager> Ins;

    // Set last, on the main thread, once the remote values are copied; polled by other subsystems.
    std::atomic<bool> is_remote_config_success{false};

    bool BackendReady() const { return backendReady; }

    void Awake() override;
    void Start() override;

    void CheckBackend();
    // Fetches remote configuration; on success activates it and copies the values (main thread), then
    // calls onFetchComplete(true); on failure onFetchComplete(false).
    void fetch(std::function<void(bool)> onFetchComplete);
    void RefrectProperties();

    // A record's text from the activated remote configuration; "" when the key is absent.
    static std::string RemoteConfigString(const std::string& key);

private:
    engine::Routine StartRoutine();

    std::atomic<bool> backendReady{false};
    std::atomic<bool> backendIniting{true};
};
