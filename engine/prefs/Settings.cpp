/*
 * Answers typed lookups by dotted key from one JSON tree built by laying files over each other,
 * the later ones winning. Load builds the tree without the lock and then swaps it in, together
 * with a second tree that leaves out the data folder's file and serves GetShippedString. Dotted
 * member names are turned into nested objects on the way in, by Load and by Set, so that Find has
 * just one form to walk. The typed getters share Read, which turns absent or mismatched values
 * into the fallback.
 */
#include "engine/prefs/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/json/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* FILE_NAME = "settings.json";
// Far above any settings file; a larger one is skipped rather than read into memory.
constexpr std::uintmax_t MAX_FILE_BYTES = 4 << 20;

// The mutex is not recursive: code that holds it must not call back into Settings.
struct SettingsState {
    std::mutex mutex;
    Json root = Json::object();
    Json shipped = Json::object();  // the same without the data folder's file
    // Load and Clear empty it and Set removes its key, so new values can be reported again.
    std::set<std::string> warned;  // keys already reported as being of the wrong type
};

SettingsState& S() {
    static SettingsState state;
    return state;
}

// Objects merge member by member; any other pair is replaced whole, arrays included. With
// {"a":{"x":1,"y":2}} as base, {"a":{"y":3}} gives {"a":{"x":1,"y":3}}. A null in the upper layer
// is stored as null and does not remove the key.
void Merge(Json& base, const Json& over) {
    for (const auto& [key, value] : over.items()) {
        auto it = base.find(key);
        if (it != base.end() && it->is_object() && value.is_object())
            Merge(*it, value);
        else
            base[key] = value;
    }
}

// Walks a dotted key into nested objects, making them as needed.
void Assign(Json& root, const std::string& key, Json value, bool merge) {
    Json* node = &root;
    std::size_t start = 0;
    // For "a.b.c" the loop steps into a and then b, and c is left for the slot below.
    for (std::size_t dot; (dot = key.find('.', start)) != std::string::npos; start = dot + 1) {
        // A plain value standing where an object is needed is replaced, so the later key wins.
        if (!node->is_object()) *node = Json::object();
        node = &(*node)[key.substr(start, dot - start)];
    }
    if (!node->is_object()) *node = Json::object();
    Json& slot = (*node)[key.substr(start)];
    // Merging lets "ads.x" and an "ads" object in the same file both survive. Set passes false, so
    // its value replaces the whole subtree.
    if (merge && slot.is_object() && value.is_object())
        Merge(slot, value);
    else
        slot = std::move(value);
}

// The pointer leads into the tree, so use it only while the lock is held. Null means that a step
// is absent or not an object; a stored JSON null still gives a pointer.
const Json* Find(const Json& root, const std::string& key) {
    const Json* node = &root;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = key.find('.', start);
        if (!node->is_object()) return nullptr;
        // For "a.b" the first round looks up "a"; the second finds no more dots, looks up "b" and
        // returns it.
        auto it = node->find(key.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

// Dotted member names ("ads.interstitial_unit") become nested objects, so a file may use either form.
Json Expand(const Json& j) {
    // Arrays are returned as they are, so dotted names inside their elements are not expanded.
    if (!j.is_object()) return j;
    Json out = Json::object();
    for (const auto& [key, value] : j.items()) Assign(out, key, Expand(value), true);
    return out;
}

// Adds one file to root. Each failure returns before the merge, so a bad file leaves the lower
// layers as they were.
void Overlay(Json& root, const std::string& path, LogLevel missingLevel) {
    std::error_code ec;
    // Follows links but turns away directories, pipes and devices before anything is opened.
    if (!fs::is_regular_file(path, ec)) {
        Log::Write(missingLevel, "Settings: " + path + " not found; skipped");
        return;
    }
    if (const auto size = fs::file_size(path, ec); ec || size > MAX_FILE_BYTES) {
        Log::Error("Settings Error: " + path + (ec ? " could not be read" : " is larger than 4 MB") + "; skipped");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open is neither good nor at its end, and is caught here.
    if (!in.good() && !in.eof()) {
        Log::Error("Settings Error: " + path + " could not be read; skipped");
        return;
    }
    Json layer;
    std::string error;
    if (!ParseJson(text, layer, error, true)) {
        Log::Error("Settings Error: " + path + " is malformed (" + error + "); skipped");
        return;
    }
    if (!layer.is_object()) {
        Log::Error("Settings Error: " + path + " is not a JSON object; skipped");
        return;
    }
    Merge(root, Expand(layer));
}

// Reads a value under the lock; a value of the wrong kind gives the fallback and is logged once per key.
template <class T, class Convert>
T Read(const std::string& key, const T& fallback, const char* kind, Convert convert) {
    // Filled under the lock but logged after it is released, so the lock is not held while
    // logging.
    std::string warning;
    T result = fallback;
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        const Json* value = Find(s.root, key);
        // An absent key is normal and gives the fallback silently.
        if (!value) return fallback;
        try {
            result = convert(*value);
        } catch (const json_detail::TypeMismatch& e) {
            // insert reports true only for a key not yet in the set, which limits the warning to
            // once.
            if (s.warned.insert(key).second)
                warning = "Settings Error: '" + key + "' is not " + kind + " (" + e.what() + "); using the default";
        }
    }
    if (!warning.empty()) Log::Warning(warning);
    return result;
}

}  // namespace

// Layers run from weakest to strongest: assets, the environment's file, the data folder.
void Settings::Load(const std::string& assetsDir, const std::string& dataDir) {
    Json root = Json::object();
    Overlay(root, (fs::path(assetsDir) / FILE_NAME).string(), LogLevel::Warning);
    if (const char* env = std::getenv("PLANKORA_SETTINGS"); env && *env) Overlay(root, env, LogLevel::Warning);
    // Copied before the data folder's file is merged, which is what keeps that file out of
    // GetShippedString.
    Json shipped = root;
    if (!dataDir.empty()) Overlay(root, (fs::path(dataDir) / FILE_NAME).string(), LogLevel::Debug);
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Both trees change under one lock, so a reader sees the old settings or the new ones, not a
    // mix.
    s.root = std::move(root);
    s.shipped = std::move(shipped);
    s.warned.clear();
}

// Also true for an inner object: with "ads.x" set, "ads" exists too. A stored null counts as
// present.
bool Settings::Has(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return Find(s.root, key) != nullptr;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    return Read<std::string>(key, fallback, "a string", [](const Json& j) {
        std::string value;
        json_detail::ReadValue(j, value);
        return value;
    });
}

int Settings::GetInt(const std::string& key, int fallback) {
    return Read<int>(key, fallback, "an integer", [](const Json& j) { return json_detail::ReadInteger<int>(j); });
}

float Settings::GetFloat(const std::string& key, float fallback) {
    return Read<float>(key, fallback, "a number", [](const Json& j) { return json_detail::ReadFloating<float>(j); });
}

bool Settings::GetBool(const std::string& key, bool fallback) {
    return Read<bool>(key, fallback, "a boolean", [](const Json& j) {
        bool value = false;
        json_detail::ReadValue(j, value);
        return value;
    });
}

std::vector<std::string> Settings::GetStringList(const std::string& key) {
    // The fallback is an empty list, so callers cannot tell an absent key from an empty one.
    return Read<std::vector<std::string>>(key, {}, "a list of strings", [](const Json& j) {
        std::vector<std::string> list;
        if (j.is_string())
            list.push_back(j.get<std::string>());  // a single endpoint written without brackets
        else
            json_detail::ReadValue(j, list);
        return list;
    });
}

std::string Settings::GetJson(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    const Json* value = Find(s.root, key);
    return value ? json_detail::DumpText(*value, -1) : std::string();
}

// The text is tried as JSON first: 5 becomes a number and true a boolean, while hello stays a
// string. To store the string 5, pass it with its quotes. The value lasts until the next Load or
// Clear.
void Settings::Set(const std::string& key, const std::string& jsonValue) {
    Json value;
    std::string error;
    if (!ParseJson(jsonValue, value, error)) value = jsonValue;  // not JSON: taken as a plain string
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Written to both trees, so GetShippedString sees it as well.
    Assign(s.root, key, Expand(value), false);
    Assign(s.shipped, key, Expand(value), false);
    s.warned.erase(key);
}

std::string Settings::GetShippedString(const std::string& key, const std::string& fallback) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    const Json* value = Find(s.shipped, key);
    // Unlike GetString, a value of another kind gives the fallback without a warning.
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

void Settings::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.root = Json::object();
    s.shipped = Json::object();
    s.warned.clear();
}

}  // namespace engine
