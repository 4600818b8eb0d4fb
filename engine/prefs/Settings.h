#pragma once

#include <string>
#include <vector>

namespace engine {

// Game settings: assets/settings.json, overlaid by the file named in $PLANKORA_SETTINGS, then by
// <data dir>/settings.json. Endpoints, ids and stand-in behaviour live here, never in code.
class Settings {
public:
    static void Load(const std::string& assetsDir, const std::string& dataDir);
    static bool Has(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0);
    static bool GetBool(const std::string& key, bool fallback = false);
    static std::vector<std::string> GetStringList(const std::string& key);
    // Raw JSON text of a value (objects and arrays), empty when absent.
    static std::string GetJson(const std::string& key);
    // A string as the shipped files and $PLANKORA_SETTINGS give it, whatever the data folder's file says:
    // for what a player must not switch (the build flavour). Values set with Set count as shipped.
    static std::string GetShippedString(const std::string& key, const std::string& fallback = "");
    // Tests set values directly.
    static void Set(const std::string& key, const std::string& jsonValue);
    static void Clear();
};

}  // namespace engine
