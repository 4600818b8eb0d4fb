/*
 * Checks how settings are layered and read. Load takes the built-in file, then the one named by
 * $PLANKORA_SETTINGS, then the one in the data folder, each overriding those before it, and
 * getters reach into the result with dotted keys. Settings is static and the variable belongs to
 * the process, so the fixture clears the one and restores the other after each test. The last two
 * tests load the shipped settings instead of files written into a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/Settings.h"
#include "PrefsTestSupport.h"

using engine::Settings;

namespace {

// Built-in settings, the $PLANKORA_SETTINGS file and the data folder's file, each in a temp folder.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* env = std::getenv("PLANKORA_SETTINGS")) previousEnv = env;
        // A value set by whoever runs the tests would otherwise add a file of its own to each
        // Load.
        unsetenv("PLANKORA_SETTINGS");
    }
    void TearDown() override {
        if (previousEnv)
            setenv("PLANKORA_SETTINGS", previousEnv->c_str(), 1);
        else
            unsetenv("PLANKORA_SETTINGS");
        Settings::Clear();
    }
    void WriteBase(const std::string& text) { WriteText(folder / "assets/settings.json", text); }
    void WriteOverride(const std::string& text) {
        WriteText(folder / "override.json", text);
        setenv("PLANKORA_SETTINGS", (folder / "override.json").c_str(), 1);
    }
    void WriteUser(const std::string& text) { WriteText(folder / "data/settings.json", text); }
    void Load() { Settings::Load(folder / "assets", folder / "data"); }

    TempFolder folder;
    // Holds nothing when the variable was not set, so TearDown can tell unset from set to an empty
    // text.
    std::optional<std::string> previousEnv;
};

const char* BASE = R"({
    "a": 1, "b": 1, "c": 1,
    "urls": ["x", "y"],
    "ads": {"interstitial_unit": "base-inter", "banner_unit": "base-banner", "retry": {"first": 2, "last": 16}},
    "window": {"width": 540, "height": 960},
    "physics": {"gravity": -20}
})";

// a is in the base alone, b also in the override and c in all three, so they come out as 1, 2 and
// 3. Nested objects merge too: the override changes ads.retry.last to 32 and ads.retry.first stays
// 2. A dotted key in a file reaches into the nested object, as the user file does for
// ads.interstitial_unit.
TEST_F(SettingsTest, LaterFilesOverrideEarlierOnesMemberByMember) {
    WriteBase(BASE);
    WriteOverride(R"({"b": 2, "c": 2, "urls": ["z"], "ads": {"banner_unit": "env-banner", "retry": {"last": 32}}})");
    WriteUser(R"({"c": 3, "ads.interstitial_unit": "user-inter"})");
    Load();
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_EQ(Settings::GetInt("b"), 2);
    EXPECT_EQ(Settings::GetInt("c"), 3);
    EXPECT_EQ(Settings::GetStringList("urls"), std::vector<std::string>{"z"});  // lists are replaced whole
    EXPECT_EQ(Settings::GetString("ads.interstitial_unit"), "user-inter");
    EXPECT_EQ(Settings::GetString("ads.banner_unit"), "env-banner");
    EXPECT_EQ(Settings::GetInt("ads.retry.first"), 2);
    EXPECT_EQ(Settings::GetInt("ads.retry.last"), 32);
}

TEST_F(SettingsTest, DottedKeysReachIntoNestedObjects) {
    WriteBase(BASE);
    Load();
    EXPECT_EQ(Settings::GetInt("window.width"), 540);
    EXPECT_EQ(Settings::GetInt("window.height"), 960);
    EXPECT_EQ(Settings::GetFloat("physics.gravity"), -20.0f);
    EXPECT_TRUE(Settings::Has("ads"));
    EXPECT_TRUE(Settings::Has("ads.retry.first"));
    EXPECT_FALSE(Settings::Has("ads.retry.middle"));
    EXPECT_FALSE(Settings::Has("window.width.more"));
    EXPECT_FALSE(Settings::Has("ads..retry"));
    EXPECT_EQ(Settings::GetJson("ads.retry"), R"({"first":2,"last":16})");
    EXPECT_EQ(Settings::GetJson("absent"), "");
    EXPECT_EQ(Settings::GetString("absent", "fallback"), "fallback");
}

struct BadFile {
    const char* name;
    const char* overrideText;  // nullptr: $PLANKORA_SETTINGS names a file that does not exist
    const char* userText;      // nullptr: no user file
};

class SettingsBadFileTest : public SettingsTest, public testing::WithParamInterface<BadFile> {};

// A file that cannot be used costs one log line and none of its members apply. The malformed
// override begins with a readable "a": 2, yet a stays 1, because the file is rejected whole.
TEST_P(SettingsBadFileTest, IsSkippedAndTheOtherFilesStillApply) {
    WriteBase(BASE);
    if (GetParam().overrideText)
        WriteOverride(GetParam().overrideText);
    else
        setenv("PLANKORA_SETTINGS", (folder / "missing.json").c_str(), 1);
    if (GetParam().userText) WriteUser(GetParam().userText);
    LogCapture log;
    Load();
    EXPECT_EQ(log.Count("Settings"), 1);
    EXPECT_EQ(Settings::GetInt("a"), 1);
    EXPECT_EQ(Settings::GetString("ads.banner_unit"), "base-banner");
    EXPECT_EQ(Settings::GetInt("window.width"), 540);
}

// The last case has a valid override with no members, so its one log line can only come from the
// user file, refused for its trailing comma.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsBadFileTest,
    testing::Values(BadFile{"MalformedOverride", R"({"a": 2, "ads": {"banner_unit": )", nullptr},
                    BadFile{"OverrideNotAnObject", R"(["a", 2])", nullptr},
                    BadFile{"MissingOverride", nullptr, nullptr},
                    BadFile{"MalformedUserFile", R"({})", R"({"a": 3,})"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// A data-folder file that would crash or exhaust the start: skipped with one log line naming why.
TEST_F(SettingsTest, AHostileUserFileIsSkippedWithALogLineAndTheOthersStillApply) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* reason;
    };
    const auto nested = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += "{\"b\":";
        return text + "1" + std::string(depth, '}');
    };
    const Case cases[] = {
        {"objects nested sixty thousand deep",
         [&](const std::string& path) { WriteText(path, "{\"a\": 3, \"b\": " + nested(60000) + "}"); },
         "nested deeper than 64 levels"},
        {"nested in objects of dotted keys",
         [&](const std::string& path) {
             std::string text = "3";
             // Wraps the number in 65 objects, one level over the limit of 64; the dots in the
             // keys do not change what is reported.
             for (int i = 0; i < 65; ++i) text = "{\"ads.x\": " + text + "}";
             WriteText(path, "// deep\n" + text);
         },
         "nested deeper than 64 levels"},
        {"larger than any settings file",
         [](const std::string& path) {
             WriteText(path, "{}");
             // 4 << 20 is 4194304 bytes, and one more is the smallest size refused.
             std::filesystem::resize_file(path, (4u << 20) + 1);
         },
         "larger than 4 MB"},
    };
    // The cases share one user file, which each make replaces. The capture is built anew inside
    // the loop, so every case counts its own lines from zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBase(BASE);
        c.make(folder / "data/settings.json");
        LogCapture log;
        Load();
        EXPECT_EQ(log.Count("Settings Error:"), 1);
        EXPECT_EQ(log.Count(c.reason), 1);
        EXPECT_EQ(Settings::GetInt("a"), 1);
        EXPECT_EQ(Settings::GetString("ads.banner_unit"), "base-banner");
    }
}

TEST_F(SettingsTest, NestingAsDeepAsASettingMayNeedStillLoads) {
    WriteBase(BASE);
    // 63 lists inside the outer object make 64 levels, the deepest accepted; their text is 2 * 63
    // = 126 characters.
    WriteUser("{\"a\": 2, \"deep\": " + std::string(63, '[') + std::string(63, ']') + "}");
    Load();
    EXPECT_EQ(Settings::GetInt("a"), 2);
    EXPECT_EQ(Settings::GetJson("deep").size(), 126u);
}

TEST_F(SettingsTest, AMissingBuiltInFileLeavesOnlyTheOverrides) {
    WriteOverride(R"({"a": 5})");
    LogCapture log;
    Load();
    EXPECT_EQ(log.Count("not found"), 1);
    EXPECT_EQ(Settings::GetInt("a"), 5);
    EXPECT_FALSE(Settings::Has("b"));
}

// The five lines are one each for name, count, big, flag and list. The second read of name and the
// string read of count add none, as a key is reported once. 7.0 is a whole number and reads as 7,
// while 2.5 and 1e12, beyond INT_MAX, give the fallback; one wrong entry spoils the whole list.
TEST_F(SettingsTest, AValueOfTheWrongKindGivesTheFallbackAndIsLoggedOnce) {
    WriteBase(R"({"name": "text", "count": 2.5, "flag": 1, "list": ["a", 2], "big": 1e12, "whole": 7.0})");
    Load();
    LogCapture log;
    EXPECT_EQ(Settings::GetInt("name", 4), 4);
    EXPECT_EQ(Settings::GetInt("name", 4), 4);
    EXPECT_EQ(Settings::GetInt("count", 4), 4);
    EXPECT_EQ(Settings::GetInt("big", 4), 4);
    EXPECT_EQ(Settings::GetInt("whole", 4), 7);
    EXPECT_EQ(Settings::GetFloat("count"), 2.5f);
    EXPECT_EQ(Settings::GetBool("flag", true), true);
    EXPECT_EQ(Settings::GetString("count", "x"), "x");  // "count" was reported already
    EXPECT_TRUE(Settings::GetStringList("list").empty());
    EXPECT_EQ(log.Count("Settings Error:"), 5);
}

// Set reads its text as JSON and keeps it as a plain string if that fails, so a JSON string needs
// inner quotes, but bare words are stored as well.
TEST_F(SettingsTest, SetAndClear) {
    WriteBase(BASE);
    Load();
    Settings::Set("ads.banner_unit", R"("test-banner")");
    // The base has no rewarded object; Set creates the missing level on the way.
    Settings::Set("ads.rewarded.delay", "0.5");
    Settings::Set("plain", "not json");
    Settings::Set("network_time_urls", R"("http://127.0.0.1:9/")");
    EXPECT_EQ(Settings::GetString("ads.banner_unit"), "test-banner");
    EXPECT_EQ(Settings::GetString("ads.interstitial_unit"), "base-inter");
    EXPECT_EQ(Settings::GetFloat("ads.rewarded.delay"), 0.5f);
    EXPECT_EQ(Settings::GetString("plain"), "not json");
    EXPECT_EQ(Settings::GetStringList("network_time_urls"), std::vector<std::string>{"http://127.0.0.1:9/"});
    // Set replaces the whole object where a file would merge into it, so the other ads members go.
    Settings::Set("ads", R"({"only": true})");
    EXPECT_TRUE(Settings::GetBool("ads.only"));
    EXPECT_FALSE(Settings::Has("ads.banner_unit"));
    Settings::Clear();
    EXPECT_FALSE(Settings::Has("a"));
}

// The settings that ship, alone and with the offline override every test and smoke run uses.
TEST_F(SettingsTest, TheShippedSettingsHoldTheEngineKeys) {
    Settings::Load(PLANKORA_TEST_ASSETS, "");
    EXPECT_EQ(Settings::GetFloat("physics.gravity"), -20.0f);
    EXPECT_EQ(Settings::GetInt("window.width"), 540);
    EXPECT_EQ(Settings::GetInt("window.height"), 960);
    EXPECT_FALSE(Settings::Has("build_flavour"));  // the build type decides unless a file says otherwise
    for (const char* key : {"remote_config_url", "remote_catalogue_url", "device_region"}) {
        EXPECT_TRUE(Settings::Has(key)) << key;
        EXPECT_EQ(Settings::GetString(key, "unset"), "") << key;
    }
    const auto urls = Settings::GetStringList("network_time_urls");
    ASSERT_EQ(urls.size(), 2u);
    for (const auto& url : urls) EXPECT_NE(url.find(".example.invalid/"), std::string::npos) << url;
    const auto layers = Settings::GetStringList("layers");
    ASSERT_EQ(layers.size(), 32u);
    // Compared by position, so an unnamed slot has to stay in the list to keep the later names in
    // place.
    EXPECT_EQ(std::vector<std::string>(layers.begin(), layers.begin() + 6),
              (std::vector<std::string>{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"}));
}

TEST_F(SettingsTest, TheOfflineOverrideKeepsEveryEndpointOnThisMachine) {
    const auto offline = std::filesystem::path(PLANKORA_TEST_DATA).parent_path() / "support/offline-settings.json";
    setenv("PLANKORA_SETTINGS", offline.c_str(), 1);
    LogCapture log;
    Settings::Load(PLANKORA_TEST_ASSETS, "");
    EXPECT_EQ(log.Count("Settings"), 0);
    // rfind with position 0 tries the start of the url alone, so this tests the prefix.
    for (const auto& url : Settings::GetStringList("network_time_urls"))
        EXPECT_EQ(url.rfind("http://127.0.0.1", 0), 0u) << url;
    EXPECT_EQ(Settings::GetString("remote_config_url", "unset"), "");
    EXPECT_EQ(Settings::GetString("remote_catalogue_url", "unset"), "");
}

}  // namespace
