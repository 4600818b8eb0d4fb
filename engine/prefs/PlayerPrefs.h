#pragma once

#include <optional>
#include <string>

namespace engine {

// The steps of writing the store, for tests that make one of them fail.
enum class PrefsSaveStep { Write, Sync, Rename };

// Key-value store of strings, ints and floats, persisted as prefs.json in the data folder.
// Each value keeps its kind: reading a key as another kind gives the default. Loaded on first use.
class PlayerPrefs {
public:
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    // A float that is not finite cannot be stored in JSON: it is refused with a log line.
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    // The value under key as JSON text whatever its kind (a string quoted, so only a string starts
    // with '"'); nullopt when absent. For keeping a value that is not of the kind its reader expects.
    static std::optional<std::string> GetJson(const std::string& key);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store if it changed: a temporary file in the same folder, flushed to disk, then renamed
    // over the old one. On failure the previous file stays as it was and the error is logged.
    static bool Save();

    // Uses the store file at path from now on and reads it, dropping what is in memory. Only a regular
    // file is read; one that cannot be read (not JSON, too deep, too large, a directory or a pipe in its
    // place) is moved aside as <path>.corrupt. Temporary files of interrupted saves are removed.
    static void Load(const std::string& path);
    // The store file in use (resolved from the data folder on first use).
    static std::string FilePath();
    // Forgets the in-memory store and its file; the next use loads again from the data folder.
    static void Reset();

    // Tests: make this step of every following save fail (nullopt: none).
    static void FailSaveAt(std::optional<PrefsSaveStep> step);
};

}  // namespace engine
