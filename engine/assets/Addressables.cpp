/*
 * Loads named text assets through a catalogue that maps names to files, sizes and hashes.
 * Initialize reads the cached catalogue and then the remote one; LoadText looks in memory, then in
 * the disk cache, then downloads, and loads asked for too early wait in a queue. All of it works
 * on one State object, used from the main thread without locks. Completions carry a liveness token
 * of that state, so replacing the state drops those still pending.
 */
#include "engine/assets/Addressables.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/core/Application.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/prefs/Settings.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* CATALOGUE_FILE = "catalog.json";
constexpr double DEFAULT_TIMEOUT_SECONDS = 15.0;

// Where an asset lies and what its content must match; size and hash may be missing. The
// comparison covers all three fields and decides in ApplyCatalogue whether a text in memory is
// still current.
struct Entry {
    std::string file;
    std::optional<size_t> size;
    std::optional<uint32_t> hash;
    bool operator==(const Entry&) const = default;
};

// textHash covers the raw catalogue text, so even a change of spacing counts as an update. It is 0
// as long as no catalogue has been read.
struct Catalogue {
    uint32_t textHash = 0;
    std::map<std::string, Entry> entries;
};

using FetchCallback = std::function<void(std::optional<std::string> text, std::string error)>;

struct Request {
    Addressables::LoadCallback onDone;
    Addressables::ContentCheck check;
};

// The requests sharing one download.
struct Waiting {
    // Both lists grow together, one pair per request. The checks are judged as a group, however:
    // one refusal fails the download for all callbacks here.
    std::vector<Addressables::LoadCallback> callbacks;
    std::vector<Addressables::ContentCheck> checks;
};

struct State {
    // Its Watch() token goes along with each posted call and HTTP request; a fresh State brings a
    // new one.
    Liveness liveness;
    std::string location;  // folder or base URL, without a trailing slash
    bool isHttp = false;
    std::string dataDir;  // of the engine run that initialised the loader
    std::string cacheDir;
    bool initialized = false;
    bool initializing = false;
    std::vector<Addressables::InitCallback> initWaiters;
    std::vector<std::pair<std::string, Request>> queuedLoads;
    Catalogue catalogue;
    std::optional<std::string> fetchedCatalogue;  // newer text found by the last check
    // Texts by asset name that have passed their checks. They are not compared with the catalogue
    // again on use, so ApplyCatalogue has to drop outdated ones.
    std::map<std::string, std::string> held;
    // An entry exists from the first request for a name until its download is answered.
    std::map<std::string, Waiting> inFlight;
};

State& S() {
    static State s;
    return s;
}

// zlib takes the length as a uInt, which can be narrower than size_t, so long texts are fed in
// pieces of at most 2^30 bytes with the running value passed on. Empty text skips the loop and
// gives 0.
uint32_t Crc32(const std::string& text) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(text.data());
    size_t left = text.size();
    while (left > 0) {
        uInt chunk = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        left -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

// Takes exactly eight hex digits in either case, which is what fits in 32 bits; a "0x" prefix or a
// shorter number is refused. "0000001f" becomes 1 * 16 + 15 = 31.
std::optional<uint32_t> ParseHash(const std::string& hex) {
    if (hex.size() != 8) return std::nullopt;
    uint32_t value = 0;
    for (char ch : hex) {
        int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                    : (ch >= 'a' && ch <= 'f')                   ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F')                   ? ch - 'A' + 10
                                                                 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

// Splits at slashes and requires each part to pass IsSafeName, which keeps the path below the
// catalogue's location. "levels/one.json" passes, while "levels/../one.json" fails on its middle
// part and "a//b" on the empty one.
bool IsSafeRelativeFile(const std::string& file) {
    if (file.empty() || file.size() > 512 || file.front() == '/') return false;
    size_t start = 0;
    // The comparison includes the end of the string so that a trailing slash leads to one more,
    // empty part: "a/" continues at 2, equal to its size, and is refused.
    while (start <= file.size()) {
        size_t slash = file.find('/', start);
        std::string_view part(file.data() + start, (slash == std::string::npos ? file.size() : slash) - start);
        if (!Addressables::IsSafeName(part)) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// The size is tested before anything is read, so an oversized file is never pulled into memory. A
// missing or unreadable file gives nullopt, whereas an empty one gives an empty string.
std::optional<std::string> ReadFile(const fs::path& path, size_t maxBytes) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a neighbouring ".tmp" file and renames it over the target, so an interrupted write leaves
// the old file in place rather than half of the new one. Failures are logged and not returned: the
// cache is a convenience and the caller goes on with the text it has.
void WriteFileAtomically(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path temporary = path;
    temporary += ".tmp";
    {
        // The inner block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            Log::Warning("Addressables: cannot write " + temporary.string());
            return;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) Log::Warning("Addressables: cannot write " + path.string() + ": " + ec.message());
}

// Returns nullopt when the text as a whole is unusable. A single bad entry is skipped with a
// warning and the others stay available.
std::optional<Catalogue> ParseCatalogue(const std::string& text) {
    // The last argument turns exceptions off, so broken JSON arrives as a discarded value and is
    // tested below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("assets") || !json["assets"].is_object()) {
        Log::Warning("Addressables: malformed catalogue");
        return std::nullopt;
    }
    Catalogue catalogue;
    catalogue.textHash = Crc32(text);
    for (auto it = json["assets"].begin(); it != json["assets"].end(); ++it) {
        const auto& value = it.value();
        Entry entry;
        bool ok = Addressables::IsSafeName(it.key()) && value.is_object() && value.contains("file") &&
                  value["file"].is_string();
        if (ok) {
            entry.file = value["file"].get<std::string>();
            ok = IsSafeRelativeFile(entry.file);
        }
        // A missing size or hash is accepted, but one that is present and malformed rejects the
        // entry; otherwise its content would go unchecked without notice.
        if (ok && value.contains("size")) {
            ok = value["size"].is_number_unsigned();
            if (ok) entry.size = value["size"].get<size_t>();
        }
        if (ok && value.contains("hash")) {
            entry.hash = value["hash"].is_string() ? ParseHash(value["hash"].get<std::string>()) : std::nullopt;
            ok = entry.hash.has_value();
        }
        if (!ok) {
            Log::Warning("Addressables: skipped catalogue entry '" + it.key() + "'");
            continue;
        }
        catalogue.entries[it.key()] = entry;
    }
    return catalogue;
}

// Reads a file of the remote location; the callback runs on the main thread.
void Fetch(const std::string& relative, FetchCallback onDone) {
    auto& s = S();
    if (s.isHttp) {
        HttpRequest request;
        request.url = s.location + "/" + relative;
        // The setting overrides the 15-second default.
        request.timeoutSeconds = Settings::GetFloat("remote_catalogue_timeout", DEFAULT_TIMEOUT_SECONDS);
        request.maxBodyBytes = Addressables::MAX_ASSET_BYTES;
        Http::Send(std::move(request), s.liveness.Watch(), [onDone = std::move(onDone)](const HttpResponse& r) {
            if (r.Ok())
                onDone(r.body, "");
            else
                onDone(std::nullopt, r.Problem());
        });
        return;
    }
    fs::path path = fs::path(s.location) / relative;
    auto text = ReadFile(path, Addressables::MAX_ASSET_BYTES);
    std::string error = text ? "" : "cannot read " + path.string();
    // The file has been read by now and just the callback is postponed. That way both kinds of
    // location answer after Fetch has returned, and callers can finish their own bookkeeping
    // first.
    MainThreadDispatcher::PostIfAlive(s.liveness.Watch(), [onDone = std::move(onDone), text = std::move(text),
                                                           error = std::move(error)]() mutable {
        onDone(std::move(text), std::move(error));
    });
}

// The list is owned by this call, so a callback may start new loads without disturbing the loop.
void Complete(AssetLoadResult result, std::vector<Addressables::LoadCallback> callbacks) {
    for (auto& callback : callbacks)
        if (callback) callback(result);
}

// Delivers a result later through the main-thread queue, so the caller's callback does not run
// inside its own LoadText call.
void Post(Addressables::LoadCallback callback, AssetLoadResult result) {
    if (!callback) return;
    MainThreadDispatcher::PostIfAlive(S().liveness.Watch(),
                                      [callback = std::move(callback), result = std::move(result)] { callback(result); });
}

AssetLoadResult Failure(AssetLoadStatus status, std::string error) {
    AssetLoadResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// Returns the reason for a mismatch, or nullopt when the text fits. The size goes first because it
// costs nothing to compare; an entry with neither value accepts any text.
std::optional<std::string> CheckContent(const Entry& entry, const std::string& text) {
    if (entry.size && *entry.size != text.size())
        return "size " + std::to_string(text.size()) + " differs from the catalogue's " + std::to_string(*entry.size);
    if (entry.hash && *entry.hash != Crc32(text)) return std::string("hash differs from the catalogue's");
    return std::nullopt;
}

// The name becomes a file name as it stands, so it must have passed IsSafeName, which allows no
// slashes.
fs::path CachedAssetPath(const std::string& name) { return fs::path(S().cacheDir) / "assets" / name; }

// The first refusal among the checks, if any.
std::optional<std::string> Refusal(const std::vector<Addressables::ContentCheck>& checks, const std::string& text) {
    // Empty checks are skipped, and a check accepts a text by returning an empty string.
    for (const auto& check : checks)
        if (check)
            if (std::string why = check(text); !why.empty()) return why;
    return std::nullopt;
}

// A kept copy (held in memory or cached on disk) that a check refuses is forgotten in both places.
void Forget(const std::string& name, const std::string& where, const std::string& why) {
    auto& s = S();
    s.held.erase(name);
    std::error_code ec;
    // The error code overload is used because the copy may not be on disk at all, which is fine
    // here.
    fs::remove(CachedAssetPath(name), ec);
    Log::Warning("Addressables: " + where + " '" + name + "' refused: " + why + "; removed");
}

// Has to compare before it assigns, because the old entries are needed to tell which held texts
// are outdated. A text stays when its entry is identical in both catalogues and is dropped when
// the entry changed or vanished. Files in the disk cache are left alone; LoadText compares them
// with the new hash when they are next wanted.
void ApplyCatalogue(const std::string& text, Catalogue catalogue) {
    auto& s = S();
    for (auto it = s.held.begin(); it != s.held.end();) {
        auto before = s.catalogue.entries.find(it->first);
        auto after = catalogue.entries.find(it->first);
        bool same = before != s.catalogue.entries.end() && after != catalogue.entries.end() &&
                    before->second == after->second;
        it = same ? std::next(it) : s.held.erase(it);
    }
    s.catalogue = std::move(catalogue);
    WriteFileAtomically(fs::path(s.cacheDir) / CATALOGUE_FILE, text);
}

void FinishInitialize(bool remoteRead) {
    auto& s = S();
    // Set before the callbacks run, otherwise the queued loads below would be put in the queue
    // again. It becomes true even if the remote read failed; the argument tells the waiters which
    // it was.
    s.initialized = true;
    s.initializing = false;
    // Both lists are moved out first, since a waiter may call Initialize or LoadText and so touch
    // the members during the loop.
    auto waiters = std::move(s.initWaiters);
    auto loads = std::move(s.queuedLoads);
    s.initWaiters.clear();
    s.queuedLoads.clear();
    for (auto& waiter : waiters)
        if (waiter) waiter(remoteRead);
    for (auto& [name, request] : loads) Addressables::LoadText(name, std::move(request.onDone), std::move(request.check));
}

// The entry is copied into the callback because the catalogue may be replaced while the download
// runs. The text is then judged against the entry that was valid when it was requested.
void Download(const std::string& name, const Entry& entry) {
    Fetch(entry.file, [name, entry](std::optional<std::string> text, std::string error) {
        auto& s = S();
        // The waiting list is taken out and erased before any callback runs, so a callback that
        // asks for the same name again starts a new download instead of joining a finished one.
        Waiting waiting = std::move(s.inFlight[name]);
        s.inFlight.erase(name);
        auto& callbacks = waiting.callbacks;
        if (!text) {
            Log::Warning("Addressables: download of '" + name + "' failed: " + error);
            Complete(Failure(AssetLoadStatus::DownloadFailed, error), std::move(callbacks));
            return;
        }
        if (auto bad = CheckContent(entry, *text)) {
            Log::Warning("Addressables: download of '" + name + "' rejected: " + *bad);
            Complete(Failure(AssetLoadStatus::DownloadFailed, *bad), std::move(callbacks));
            return;
        }
        // Checked before it is kept: a text that breaks its reader must not come back from the cache.
        if (auto refused = Refusal(waiting.checks, *text)) {
            Log::Warning("Addressables: download of '" + name + "' refused: " + *refused);
            Complete(Failure(AssetLoadStatus::DownloadFailed, *refused), std::move(callbacks));
            return;
        }
        // Without a hash a file on disk could not be recognised as outdated later, so such assets
        // are kept in memory only. LoadText follows the same rule when reading.
        if (entry.hash) WriteFileAtomically(CachedAssetPath(name), *text);
        s.held[name] = *text;
        AssetLoadResult result;
        result.status = AssetLoadStatus::Succeeded;
        result.text = std::move(*text);
        Complete(std::move(result), std::move(callbacks));
    });
}

// A new engine run (another data folder) starts the loader afresh.
State& Current() {
    auto& s = S();
    // The folder is compared only once initialisation has begun, as dataDir is empty before that
    // and a new loader would count as foreign.
    if ((s.initialized || s.initializing) && s.dataDir != Application::persistentDataPath()) s = State{};
    return s;
}

}  // namespace

// Allows letters, digits, underscore, dot and hyphen, which leaves out both kinds of slash. Two
// dots in a row are refused anywhere, so "a..b" fails as well as "..".
bool Addressables::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name == "." || name.find("..") != std::string_view::npos)
        return false;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '.' && ch != '-') return false;
    return true;
}

// Callers that arrive while a run is under way join its waiting list, so one start reads the
// catalogue once however many ask for it.
void Addressables::Initialize(InitCallback onDone) {
    auto& s = Current();
    if (s.initialized) {
        // A late caller is answered with true, meaning ready, whatever the first remote read gave.
        if (onDone) MainThreadDispatcher::PostIfAlive(s.liveness.Watch(), [onDone] { onDone(true); });
        return;
    }
    s.initWaiters.push_back(std::move(onDone));
    if (s.initializing) return;
    s.initializing = true;

    s.dataDir = Application::persistentDataPath();
    s.cacheDir = s.dataDir + "/asset_cache";
    std::string location = Settings::GetString("remote_catalogue_url", "");
    if (location.starts_with("file://")) location = location.substr(7);
    while (location.size() > 1 && location.back() == '/') location.pop_back();
    s.location = location;
    s.isHttp = Http::IsHttpUrl(location);
    // Any other scheme is treated like no location: the loader then runs on the cached catalogue
    // alone.
    if (!s.location.empty() && !s.isHttp && location.find("://") != std::string::npos) {
        Log::Warning("Addressables: unsupported catalogue location " + location);
        s.location.clear();
    }

    // The cached catalogue is put in place first, so its entries remain usable if the remote read
    // fails. A successful read replaces it through ApplyCatalogue.
    if (auto cached = ReadFile(fs::path(s.cacheDir) / CATALOGUE_FILE, MAX_ASSET_BYTES))
        if (auto catalogue = ParseCatalogue(*cached)) s.catalogue = std::move(*catalogue);

    if (s.location.empty()) {
        MainThreadDispatcher::PostIfAlive(s.liveness.Watch(), [] { FinishInitialize(false); });
        return;
    }
    Fetch(CATALOGUE_FILE, [](std::optional<std::string> text, std::string error) {
        std::optional<Catalogue> catalogue = text ? ParseCatalogue(*text) : std::nullopt;
        if (catalogue)
            ApplyCatalogue(*text, std::move(*catalogue));
        else
            Log::Warning("Addressables: remote catalogue unavailable" + (error.empty() ? "" : ": " + error) +
                         "; using the cached one");
        FinishInitialize(catalogue.has_value());
    });
}

bool Addressables::IsInitialized() { return Current().initialized; }

// Reports whether the remote catalogue differs, without applying it. An uninitialised loader is
// started first and the check repeated from its callback.
void Addressables::CheckForCatalogUpdates(CheckCallback onDone) {
    if (!Current().initialized) {
        Initialize([onDone = std::move(onDone)](bool) mutable { CheckForCatalogUpdates(std::move(onDone)); });
        return;
    }
    if (S().location.empty()) {
        MainThreadDispatcher::PostIfAlive(S().liveness.Watch(), [onDone] {
            if (onDone) onDone(true, {});
        });
        return;
    }
    Fetch(CATALOGUE_FILE, [onDone](std::optional<std::string> text, std::string error) {
        auto& s = S();
        // Parsed just to see that it is usable; a broken catalogue is reported as a failed check
        // and not as an update.
        if (!text || !ParseCatalogue(*text)) {
            Log::Warning("Addressables: catalogue check failed" + (error.empty() ? "" : ": " + error));
            if (onDone) onDone(false, {});
            return;
        }
        bool changed = Crc32(*text) != s.catalogue.textHash;
        // The newer text is kept so that UpdateCatalogs can apply it without a second fetch. An
        // unchanged catalogue clears whatever an earlier check had stored.
        s.fetchedCatalogue = changed ? std::optional<std::string>(*text) : std::nullopt;
        if (onDone) onDone(true, changed ? std::vector<std::string>{CATALOGUE_NAME} : std::vector<std::string>{});
    });
}

void Addressables::UpdateCatalogs(const std::vector<std::string>& catalogues, UpdateCallback onDone) {
    auto& s = Current();
    bool wanted = std::find(catalogues.begin(), catalogues.end(), CATALOGUE_NAME) != catalogues.end();
    // Shared by both ways of getting the text. The stored one is discarded even when parsing
    // fails, so the next update fetches afresh.
    auto apply = [onDone](std::optional<std::string> text, std::string error) {
        std::optional<Catalogue> catalogue = text ? ParseCatalogue(*text) : std::nullopt;
        S().fetchedCatalogue.reset();
        if (catalogue)
            ApplyCatalogue(*text, std::move(*catalogue));
        else
            Log::Warning("Addressables: catalogue update failed" + (error.empty() ? "" : ": " + error));
        if (onDone) onDone(catalogue.has_value());
    };
    if (!wanted || !s.initialized || s.location.empty()) {
        // True when the list does not name this loader's catalogue, as there is nothing to do;
        // false when it does but the loader is not ready or has no location.
        bool ok = !wanted;  // nothing asked of this loader, or nowhere to read the catalogue from
        MainThreadDispatcher::PostIfAlive(s.liveness.Watch(), [onDone, ok] {
            if (onDone) onDone(ok);
        });
        return;
    }
    if (s.fetchedCatalogue) {
        auto text = std::move(s.fetchedCatalogue);
        MainThreadDispatcher::PostIfAlive(s.liveness.Watch(), [apply, text]() mutable { apply(std::move(text), ""); });
        return;
    }
    Fetch(CATALOGUE_FILE, apply);
}

// Tries the sources from cheapest to dearest: memory, disk cache, download. A text found in memory
// is passed to the callback before this method returns, while the other outcomes arrive later, so
// callers have to cope with both.
void Addressables::LoadText(const std::string& name, LoadCallback onDone, ContentCheck check) {
    auto& s = Current();
    if (!IsSafeName(name)) {
        Log::Warning("Addressables: refused asset name '" + name.substr(0, MAX_NAME_LENGTH) + "'");
        Post(std::move(onDone), Failure(AssetLoadStatus::InvalidKey, "not a valid asset name"));
        return;
    }
    if (!s.initialized) {
        // FinishInitialize replays the queue. The Initialize call after it does nothing further if
        // a start is already under way.
        s.queuedLoads.emplace_back(name, Request{std::move(onDone), std::move(check)});
        Initialize();
        return;
    }
    if (auto held = s.held.find(name); held != s.held.end()) {
        // The text passed the checks of earlier callers, but this one may bring a stricter check,
        // so it is judged again.
        if (auto refused = Refusal({check}, held->second)) {
            Forget(name, "held", *refused);
            Post(std::move(onDone), Failure(AssetLoadStatus::DownloadFailed, *refused));
            return;
        }
        AssetLoadResult result;
        result.status = AssetLoadStatus::Succeeded;
        result.text = held->second;
        if (onDone) onDone(result);
        return;
    }
    auto found = s.catalogue.entries.find(name);
    if (found == s.catalogue.entries.end()) {
        Post(std::move(onDone), Failure(AssetLoadStatus::InvalidKey, "no asset named '" + name + "'"));
        return;
    }
    const Entry& entry = found->second;
    if (entry.hash) {
        // A cached file that is missing or no longer matches size or hash is not an error: control
        // falls through to the download, which overwrites it.
        if (auto cached = ReadFile(CachedAssetPath(name), MAX_ASSET_BYTES); cached && !CheckContent(entry, *cached)) {
            // A copy cached before the check existed (or by a looser reader) is judged like a download;
            // the published file is the same one, so a refused copy is not fetched again.
            if (auto refused = Refusal({check}, *cached)) {
                Forget(name, "cached", *refused);
                Post(std::move(onDone), Failure(AssetLoadStatus::DownloadFailed, *refused));
                return;
            }
            s.held[name] = *cached;
            AssetLoadResult result;
            result.status = AssetLoadStatus::Succeeded;
            result.text = std::move(*cached);
            // Kept in memory at once but delivered later, so a second request made before then is
            // already answered from memory.
            Post(std::move(onDone), std::move(result));
            return;
        }
    }
    // Creates the entry on the first request. The size is 1 just for that one, so three requests
    // before the answer cause one download and three callbacks.
    auto& waiting = s.inFlight[name];
    waiting.callbacks.push_back(std::move(onDone));
    waiting.checks.push_back(std::move(check));
    if (waiting.callbacks.size() == 1) Download(name, entry);
}

// Looks at memory only; an asset that is merely in the disk cache counts as not held.
bool Addressables::IsHeld(const std::string& name) { return Current().held.count(name) > 0; }

void Addressables::Reset() { S() = State{}; }  // the new liveness token orphans pending completions

}  // namespace engine
