#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetLoadStatus { Succeeded = 0, InvalidKey = 1, DownloadFailed = 2 };

struct AssetLoadResult {
    AssetLoadStatus status = AssetLoadStatus::DownloadFailed;
    std::string text;   // the asset, when succeeded
    std::string error;  // why not, otherwise

    bool Succeeded() const { return status == AssetLoadStatus::Succeeded; }
};

// Named remote assets listed by a catalogue (catalog.json) at the setting "remote_catalogue_url":
// a local folder or an http(s) base URL. The catalogue maps a name to
// {"file": relative path, "size": bytes, "hash": crc32 as 8 hex digits}; size and hash are checked
// when given. Downloads are cached under <data dir>/asset_cache. Completions run on the main thread;
// a request for an asset already held is answered before LoadText returns. An engine run with
// another data folder starts the loader afresh.
//
// A load may bring a content check: a text it refuses is neither cached nor held, a cached or held
// copy it refuses is dropped, and the load fails with the check's reason. So an asset that would
// break its reader is never kept to break it again at the next start.
class Addressables {
public:
    using InitCallback = std::function<void(bool remoteCatalogueRead)>;
    using CheckCallback = std::function<void(bool succeeded, const std::vector<std::string>& changedCatalogues)>;
    using UpdateCallback = std::function<void(bool succeeded)>;
    using LoadCallback = std::function<void(const AssetLoadResult&)>;
    // Empty when the text is accepted, else why it is refused.
    using ContentCheck = std::function<std::string(const std::string& text)>;

    static constexpr const char* CATALOGUE_NAME = "catalog";
    static constexpr size_t MAX_NAME_LENGTH = 128;
    static constexpr size_t MAX_ASSET_BYTES = 8 * 1024 * 1024;

    // Reads the cached catalogue, then the remote one. Later calls do nothing but complete.
    static void Initialize(InitCallback onDone = {});
    static bool IsInitialized();
    static void CheckForCatalogUpdates(CheckCallback onDone);
    static void UpdateCatalogs(const std::vector<std::string>& catalogues, UpdateCallback onDone);
    // Starts initialising when needed; loads wait for it. A check runs on the main thread before
    // the text is cached, held or handed to any completion.
    static void LoadText(const std::string& name, LoadCallback onDone, ContentCheck check = {});
    static bool IsHeld(const std::string& name);

    // [A-Za-z0-9_.-], no "..", at most MAX_NAME_LENGTH characters.
    static bool IsSafeName(std::string_view name);
    // Forgets everything held in memory; pending completions are dropped (tests, engine restart).
    static void Reset();
};

}  // namespace engine
