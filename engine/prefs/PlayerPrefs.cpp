/*
 * Keeps the preferences in one in-memory map, guarded by a mutex, and stores them as a single JSON
 * object in a file. Reading, changing or saving a value goes through EnsureLoaded, so the file is
 * read at the first such call and then served from memory. Setters and deletes only change the map
 * and mark it dirty; the disk is touched again in Save, which writes the whole map to a temporary
 * file and renames it over the old one. A file that cannot be parsed is renamed out of the way, if
 * possible, before the store starts empty, so the next save does not destroy it.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <variant>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/json/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* FILE_NAME = "prefs.json";
// Bounds the names KeepAside tries: path.corrupt, then path.corrupt.1 up to path.corrupt.999.
constexpr int MAX_CORRUPT_COPIES = 1000;
// Far above any store the game writes; a larger file is kept aside instead of filling the memory.
constexpr std::size_t MAX_FILE_BYTES = std::size_t(256) << 20;
// Shared by WriteAtomically, which builds temporary names with it, and RemoveStaleTemporaries,
// which recognises them by it; both must use the same text.
constexpr const char* TEMPORARY_INFIX = ".tmp.";
// Must equal the number of X characters that WriteAtomically appends, or leftovers are no longer
// matched.
constexpr std::size_t TEMPORARY_SUFFIX_LENGTH = 6;  // mkstemp's XXXXXX

// Members of another kind (edited by hand, or written by a newer build) are kept and written back as
// they are; reading them as a string, int or float gives the default.
using Value = std::variant<int, float, std::string, Json>;

// The one state behind the static interface. Every field is guarded by the mutex, and helpers that
// take a Store& expect the caller to hold it.
struct Store {
    std::recursive_mutex mutex;
    // True once a load was tried, even if it failed, so a bad file is not read again at each
    // access.
    bool loaded = false;
    // Set when the map changes; cleared by a successful save, and by Load and Reset, which drop
    // the values.
    bool dirty = false;
    // Empty means not chosen yet; EnsureLoaded then fills in the default path.
    std::string path;
    std::map<std::string, Value> values;
    // Survives Load but not Reset.
    std::optional<PrefsSaveStep> failAt;
};

// A function-local static is built at the first call, and the language makes that construction
// thread-safe.
Store& S() {
    static Store store;
    return store;
}

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string DefaultPath() {
    std::string dir = Application::persistentDataPath();
    if (dir.empty()) dir = DefaultDataDir();
    return (fs::path(dir) / FILE_NAME).string();
}

// Picks the kind from the JSON form: 3 becomes an int and 3.0 a float. A number that does not fit,
// such as 3000000000 for a 32-bit int, falls through to the end and is kept as raw JSON instead of
// being cut down.
Value FromFile(const std::string& key, const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    // Tested before is_number_integer, which is also true for unsigned numbers; the other order
    // would read large unsigned values as signed.
    if (j.is_number_unsigned()) {
        if (json_detail::FitsInteger<int>(j.get<std::uint64_t>())) return static_cast<int>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        if (json_detail::FitsInteger<int>(j.get<std::int64_t>())) return static_cast<int>(j.get<std::int64_t>());
    } else if (j.is_number_float()) {
        float value = 0;
        if (const double d = j.get<double>(); std::isfinite(d) && json_detail::NarrowToFloat(d, value)) return value;
    }
    Log::Warning("Prefs Load Error: key '" + key + "' holds a " + j.type_name() +
                 " that is not a string, int or float; kept as it is");
    return j;
}

// The way back from FromFile. Once int, float and string are ruled out the variant can only hold
// Json, so the last get does not throw.
Json ToFile(const Value& value) {
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return json_detail::FloatToJsonNumber(*f);
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    return std::get<Json>(value);
}

// Renames without replacing an existing target. On failure errno holds the reason, and KeepAside
// relies on EEXIST to mean that the name is taken.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // These two codes mean that the file system or the kernel does not support the flag; other
    // errors are real failures and go back to the caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: check, then rename.
    std::error_code ec;
    // Links are not followed, so a dangling link at the target also counts as taken. Setting errno
    // by hand makes this path report just like the system call.
    if (fs::exists(fs::symlink_status(to, ec))) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// An unreadable store is moved aside, never overwritten; an earlier copy keeps its name.
void KeepAside(const std::string& path, const std::string& reason) {
    // Only a taken name leads to the next number. Any other error would most likely repeat for
    // every name, so it ends the search at once.
    for (int n = 0; n < MAX_CORRUPT_COPIES; ++n) {
        std::string aside = path + ".corrupt";
        if (n > 0) aside += "." + json_detail::IndexText(static_cast<std::size_t>(n));
        if (RenameNoReplace(path, aside)) {
            Log::Error("Prefs Load Error: " + path + " could not be read (" + reason + "); kept as " + aside +
                       "; starting with an empty store");
            return;
        }
        if (errno != EEXIST) {
            Log::Error("Prefs Load Error: " + path + " could not be read (" + reason + ") nor moved aside (" +
                       ErrorText(errno) + "); starting with an empty store, the next save replaces it");
            return;
        }
    }
    Log::Error("Prefs Load Error: " + path + " could not be read (" + reason + ") and " +
               json_detail::IndexText(MAX_CORRUPT_COPIES) +
               " corrupt copies exist already; starting with an empty store, the next save replaces it");
}

// Only a regular file is read, up to the cap: a directory, a pipe or a device in the store's place would
// throw, block or never end. Opened without blocking so that a pipe is seen before it is read.
bool ReadWhole(const std::string& path, std::string& text, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorText(errno);
        return false;
    }
    struct stat info {};
    // Closes the descriptor on each early exit after open. Callers build the reason from errno
    // before the call, so close cannot change it first.
    auto fail = [&](std::string reason) {
        close(fd);
        error = std::move(reason);
        return false;
    };
    // Asks the open descriptor, not the path, so the file that is checked is the one that is read
    // even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) return fail(ErrorText(errno));
    if (S_ISDIR(info.st_mode)) return fail("a directory, not a file");
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return fail("a pipe, not a file");
    if (!S_ISREG(info.st_mode)) return fail("a device, not a file");
    // Comes before the reserve below, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(info.st_size) > MAX_FILE_BYTES)
        return fail("larger than " + json_detail::IndexText(MAX_FILE_BYTES) + " bytes");
    text.clear();
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal interrupted the read before any data arrived; it is simply repeated.
            if (errno == EINTR) continue;
            return fail(ErrorText(errno));
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > MAX_FILE_BYTES)
            return fail("larger than " + json_detail::IndexText(MAX_FILE_BYTES) + " bytes");  // grew since fstat
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

// Temporary files of saves that were killed before their rename: never read, removed at the first load.
void RemoveStaleTemporaries(const std::string& path) {
    const fs::path store(path);
    const fs::path dir = store.has_parent_path() ? store.parent_path() : fs::path(".");
    // For prefs.json the prefix is "prefs.json.tmp.", 15 characters, so a leftover's name has
    // exactly 21. Both length and prefix must match, which spares other files in the folder.
    const std::string prefix = store.filename().string() + TEMPORARY_INFIX;
    int removed = 0;
    std::error_code ec;
    // The error_code forms do not throw on file system errors; a folder that cannot be listed just
    // ends the loop.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + TEMPORARY_SUFFIX_LENGTH || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code typeError;
        // A link is judged as itself, so a link to a directory is removed as a link while a real
        // directory is left alone.
        if (entry.symlink_status(typeError).type() == fs::file_type::directory) continue;
        std::error_code removeError;
        // Returns false without an error when the file is already gone, which needs no warning.
        if (fs::remove(entry.path(), removeError))
            ++removed;
        else if (removeError)
            Log::Warning("Prefs: could not remove the leftover " + entry.path().string() + ": " +
                         removeError.message());
    }
    if (removed > 0)
        Log::Info("Prefs: removed " + json_detail::IndexText(static_cast<std::size_t>(removed)) +
                  " leftover temporary file(s) of interrupted saves beside " + path);
}

void ReadStore(Store& s) {
    std::error_code ec;
    // No file is the normal first start and leaves the store empty without a log line. A dangling
    // link does count as present and is then moved aside when it cannot be opened.
    if (!fs::exists(fs::symlink_status(s.path, ec))) return;
    std::string text, error;
    if (!ReadWhole(s.path, text, error)) return KeepAside(s.path, error);
    Json doc;
    if (!ParseJson(text, doc, error)) return KeepAside(s.path, error);
    if (!doc.is_object()) return KeepAside(s.path, std::string("a JSON ") + doc.type_name() + ", not an object");
    for (const auto& [key, value] : doc.items()) s.values[key] = FromFile(key, value);
}

// Expects the mutex to be held and the map to be empty, because ReadStore adds to it without
// clearing.
void EnsureLoaded(Store& s) {
    if (s.loaded) return;
    if (s.path.empty()) s.path = DefaultPath();
    // Set before reading, so a failed read leaves an empty, usable store.
    s.loaded = true;
    RemoveStaleTemporaries(s.path);
    try {
        ReadStore(s);
    } catch (const std::exception& e) {
        // The exception may have come after some keys were stored; they are dropped so that the
        // store is either whole or empty.
        s.values.clear();
        KeepAside(s.path, e.what());
    }
}

// Flushing the directory makes the rename itself survive a power loss. Errors are ignored because
// the new file is already in place by then.
void SyncFolder(const fs::path& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The order matters: write, flush, close, rename, then flush the folder. Renaming before the data
// is on disk could leave the real name on an incomplete file after a crash. Until the rename
// succeeds the old file is untouched, and each failure removes the temporary one.
bool WriteAtomically(const std::string& path, const std::string& text, std::optional<PrefsSaveStep> failAt) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    // The result is not checked here: if the folder is still absent, mkstemp fails below and that
    // is what gets logged.
    fs::create_directories(dir, ec);

    // Placed beside the target because rename works only within one file system.
    std::string pattern = path + TEMPORARY_INFIX + "XXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs a writable buffer ending
    // in a zero byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    // The error number arrives by value, so the close and unlink here cannot change what is
    // logged.
    auto fail = [&](const char* step, int error) {
        if (fd >= 0) close(fd);
        unlink(name.data());
        Log::Error(std::string("Prefs Save Error: could not ") + step + " " + name.data() + ": " + ErrorText(error) +
                   "; " + path + " left as it was");
        return false;
    };
    if (fd < 0) return fail("create", errno);

    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken until
        // nothing is left.
        ssize_t n = write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write", errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    // Injected failures come after the data was written, so they pass through the same clean-up as
    // real ones.
    if (failAt == PrefsSaveStep::Write) return fail("write", EIO);
    if (failAt == PrefsSaveStep::Sync) return fail("flush", EIO);
    if (fsync(fd) != 0) return fail("flush", errno);
    int closed = close(fd);
    // The descriptor is given up even if close failed; clearing it keeps fail from closing a
    // number that another thread may have been given since.
    fd = -1;
    if (closed != 0) return fail("close", errno);
    if (failAt == PrefsSaveStep::Rename) return fail("rename", EIO);
    if (std::rename(name.data(), path.c_str()) != 0) return fail("rename", errno);
    SyncFolder(dir);
    return true;
}

// Writing an equal value of the same kind does not dirty the store, so repeated sets cause no disk
// write. A different kind always replaces the value: int 1 over float 1.0 turns the key into an
// int.
template <class T>
void Put(const std::string& key, T value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (auto* old = std::get_if<T>(&it->second); old && *old == value) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(key, std::move(value));
    }
    s.dirty = true;
}

// Returns a copy, so the result stays valid after the lock is released. Asking for an absent key
// does not create it.
template <class T>
T Get(const std::string& key, const T& defaultValue) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

}  // namespace

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Put<std::string>(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Put<int>(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get<int>(key, defaultValue); }

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // Refused before Put, where NaN, which is unequal even to itself, would count as a change on
    // each call.
    if (!std::isfinite(value)) {
        Log::Error("Prefs Error: key '" + key + "': a float that is not finite cannot be stored; value unchanged");
        return;
    }
    Put<float>(key, value);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }

std::optional<std::string> PlayerPrefs::GetJson(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    // Compact text on one line; invalid UTF-8 is replaced because the default handler would throw.
    return ToFile(it->second).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (s.values.erase(key) > 0) s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // Must be tested before the clear. Deleting from an empty store changes nothing and needs no
    // save.
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
}

// Holds the lock through the disk write, so other threads wait and the text matches one state of
// the map.
bool PlayerPrefs::Save() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // An unchanged store counts as saved, so no file appears until something was set.
    if (!s.dirty) return true;
    std::string text;
    try {
        Json doc = Json::object();
        for (const auto& [key, value] : s.values) doc[key] = ToFile(value);
        // Invalid UTF-8 in a value must not make the save fail; it is written as U+FFFD.
        text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        Log::Error(std::string("Prefs Save Error: ") + e.what() + "; " + s.path + " left as it was");
        return false;
    }
    // On failure dirty stays set, so the next Save tries again.
    if (!WriteAtomically(s.path, text, s.failAt)) return false;
    s.dirty = false;
    return true;
}

// Unsaved changes are dropped, so call Save first to keep them. The old values must go before
// EnsureLoaded, or keys absent from the new file would live on. An empty path means the default
// file.
void PlayerPrefs::Load(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty = false;
    s.loaded = false;
    s.path = path;
    EnsureLoaded(s);
}

// Works out the default without storing it or loading the file.
std::string PlayerPrefs::FilePath() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.path.empty() ? DefaultPath() : s.path;
}

// Does not write anything: changes since the last successful Save are lost.
void PlayerPrefs::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty = false;
    s.loaded = false;
    s.path.clear();
    s.failAt.reset();
}

void PlayerPrefs::FailSaveAt(std::optional<PrefsSaveStep> step) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.failAt = step;
}

}  // namespace engine
