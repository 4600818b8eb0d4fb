/*
 * Checks the preference store against real files: values survive a save and reload, failed saves
 * leave the previous file alone, and unreadable stores are moved aside. The tests share the static
 * PlayerPrefs, so each fixture resets it in TearDown. The usual path is set, Save, Reload, then
 * read, which makes the answer come from disk. The last fixture instead starts an Application,
 * lets the store find its file in the data folder and has PrefsModule save at quit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsModule.h"
#include "PrefsTestSupport.h"

using engine::PlayerPrefs;
using engine::PrefsSaveStep;

namespace {

class PlayerPrefsTest : public testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Load(path); }
    void TearDown() override { PlayerPrefs::Reset(); }
    // Drops the values in memory before loading, so what is read afterwards can only have come
    // from the file.
    void Reload() {
        PlayerPrefs::Reset();
        PlayerPrefs::Load(path);
    }
    nlohmann::json FileJson() const { return nlohmann::json::parse(ReadText(path)); }

    // Must stay declared before path, whose initialiser uses it: members are initialised in
    // declaration order.
    TempFolder folder;
    std::string path = folder / "data/prefs.json";  // the folder is made by the first save
};

TEST_F(PlayerPrefsTest, ValuesOfEveryKindSurviveAReloadFromDisk) {
    const std::string saveText = R"({"isNew":false,"level":12,"userID":"Pl\"ayer","totalRevenue":0.1})";
    PlayerPrefs::SetString("DataSaved", saveText);
    PlayerPrefs::SetString("install_version", "Ünïcode\nline");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("User_Type", 2);
    PlayerPrefs::SetInt("lowest", INT_MIN);
    PlayerPrefs::SetInt("highest", INT_MAX);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetFloat("largest", std::numeric_limits<float>::max());
    PlayerPrefs::SetFloat("subnormal", std::numeric_limits<float>::denorm_min());
    PlayerPrefs::SetFloat("negativeZero", -0.0f);
    ASSERT_TRUE(PlayerPrefs::Save());

    Reload();
    EXPECT_EQ(PlayerPrefs::GetString("DataSaved"), saveText);
    EXPECT_EQ(PlayerPrefs::GetString("install_version"), "Ünïcode\nline");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("User_Type"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("lowest"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("highest"), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("largest"), std::numeric_limits<float>::max());
    EXPECT_EQ(PlayerPrefs::GetFloat("subnormal"), std::numeric_limits<float>::denorm_min());
    // -0.0f == 0.0f is true, so only the sign bit shows that the minus survived; the positive
    // default makes a missing key fail.
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("negativeZero", 1.0f)));
}

// The JSON itself carries the kind: 3 is an int, 3.0 a float and "3" a string. Getters do not
// convert, so GetFloat on the int 3 gives its default, -1.0f, although the value would fit.
TEST_F(PlayerPrefsTest, EachValueKeepsItsKindAndOtherKindsReadAsTheDefault) {
    PlayerPrefs::SetInt("count", 3);
    PlayerPrefs::SetFloat("whole", 3.0f);
    PlayerPrefs::SetString("digits", "3");
    ASSERT_TRUE(PlayerPrefs::Save());

    auto file = FileJson();
    EXPECT_TRUE(file["count"].is_number_integer());
    EXPECT_TRUE(file["whole"].is_number_float());
    EXPECT_TRUE(file["digits"].is_string());

    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("count", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("count", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("count", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("whole", -1.0f), 3.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("whole", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("digits", "none"), "3");
    EXPECT_EQ(PlayerPrefs::GetInt("digits", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 7), 7);

    PlayerPrefs::SetString("count", "now a string");
    EXPECT_EQ(PlayerPrefs::GetInt("count", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("count"), "now a string");
}

TEST_F(PlayerPrefsTest, DeletionsArePersisted) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetInt("c", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::DeleteKey("never-set");
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("b", -1), -1);

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    EXPECT_EQ(FileJson(), nlohmann::json::object());
}

// JSON has no way to write NaN or infinity, so SetFloat turns them away before they reach the
// store. Each refusal logs one line, hence two here, and a key that had no value stays absent.
TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedAndTheOldValueKept) {
    LogCapture log;
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetFloat("speed", std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("speed"));
    EXPECT_EQ(log.Count("Prefs Error:"), 2);
}

// Five of the six members do not fit an int, float or string: true, the list and null are of other
// kinds, 1e300 is beyond the float limit of about 3.4e38, and 4294967296 is beyond INT_MAX,
// 2147483647. Each costs one log line at load, and the next save writes it back unchanged.
TEST_F(PlayerPrefsTest, MembersOfOtherKindsAreKeptAsTheyAreAcrossASave) {
    WriteText(path, R"({"flag": true, "list": [1, 2], "huge": 1e300, "wide": 4294967296, "none": null, "level": 4})");
    LogCapture log;
    Reload();
    EXPECT_EQ(log.Count("Prefs Load Error:"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("wide", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("huge", -1.0f), -1.0f);
    EXPECT_TRUE(PlayerPrefs::HasKey("flag"));

    PlayerPrefs::SetInt("level", 5);
    ASSERT_TRUE(PlayerPrefs::Save());
    auto file = FileJson();
    EXPECT_EQ(file["flag"], true);
    EXPECT_EQ(file["list"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(file["huge"].get<double>(), 1e300);
    EXPECT_EQ(file["wide"].get<long long>(), 4294967296LL);
    EXPECT_TRUE(file["none"].is_null());
    EXPECT_EQ(file["level"], 5);
}

TEST_F(PlayerPrefsTest, SavingAnUnchangedStoreWritesNothing) {
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(path));
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    auto written = std::filesystem::last_write_time(path);
    // Moving the time back an hour makes a rewrite visible even when both saves fall within one
    // tick of the file system's clock.
    std::filesystem::last_write_time(path, written - std::chrono::hours(1));
    PlayerPrefs::SetInt("a", 1);  // same value: nothing changed
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(std::filesystem::last_write_time(path), written - std::chrono::hours(1));
}

// Atomic writes: a save that fails at any step leaves the previous file whole.
class PrefsFailedSaveTest : public PlayerPrefsTest, public testing::WithParamInterface<PrefsSaveStep> {};

// FailSaveAt makes the second save fail at the step under test, after a good save has put level 1
// on disk. The failed one must return false, log one line and leave the first file byte for byte
// as it was.
TEST_P(PrefsFailedSaveTest, PreviousFileStaysIntactAndLoads) {
    PlayerPrefs::SetInt("level", 1);
    PlayerPrefs::SetString("name", "first");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string before = ReadText(path);

    LogCapture log;
    PlayerPrefs::FailSaveAt(GetParam());
    PlayerPrefs::SetInt("level", 2);
    PlayerPrefs::SetString("name", std::string(100000, 'x'));
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count("Prefs Save Error:"), 1);
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(folder.Names("data"), std::vector<std::string>{"prefs.json"});  // no temporary file left behind

    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "first");
}

// A failed save must leave the store marked as changed. If it were taken as saved, the second Save
// would find nothing to do, return true and leave level 1 on disk.
TEST_P(PrefsFailedSaveTest, TheChangeIsWrittenByTheNextSave) {
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::FailSaveAt(GetParam());
    PlayerPrefs::SetInt("level", 2);
    EXPECT_FALSE(PlayerPrefs::Save());
    PlayerPrefs::FailSaveAt(std::nullopt);
    EXPECT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, PrefsFailedSaveTest,
                         testing::Values(PrefsSaveStep::Write, PrefsSaveStep::Sync, PrefsSaveStep::Rename));

// A save writes to the path plus .tmp. and six letters or digits, then renames that over the real
// file. An interrupted save leaves the temporary file behind, and the next load removes it without
// reading its level 9.
TEST_F(PlayerPrefsTest, TemporaryFilesOfInterruptedSavesAreRemovedAtTheNextStartAndNeverRead) {
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::vector<std::string> stale = {path + ".tmp.a1B2c3", path + ".tmp.ZZ9yx0"};
    for (const auto& file : stale) WriteText(file, R"({"level": 9, "trunc)");
    // Names the saves never make stay, whatever they look like.
    WriteText(folder / "data/prefs.json.tmp.note.txt", "mine");
    WriteText(folder / "data/other.json.tmp.a1B2c3", "mine");
    // Has six characters after .tmp. like the stale files, but is a directory, which the clean-up
    // leaves alone.
    std::filesystem::create_directories(path + ".tmp.dir123");

    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
    for (const auto& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(folder.Names("data"), (std::vector<std::string>{"other.json.tmp.a1B2c3", "prefs.json",
                                                              "prefs.json.tmp.dir123", "prefs.json.tmp.note.txt"}));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

// A directory, a pipe or an endless device where the store belongs is moved aside at once, without
// blocking or filling the memory, and the game goes on with an empty store that saves normally.
struct HostileStore {
    const char* name;
    const char* reason;  // named in the log line
    std::function<void(const std::string& path)> make;
    std::function<void(const std::string& aside)> check;  // what was moved aside is what was there
};

class PrefsHostileStoreTest : public PlayerPrefsTest, public testing::WithParamInterface<HostileStore> {};

// Reload must log one line giving the reason, leave nothing at the path and keep the old entry as
// path.corrupt. The save and reload at the end show that the store works normally from there on.
TEST_P(PrefsHostileStoreTest, IsMovedAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(folder / "data");
    GetParam().make(path);
    LogCapture log;
    Reload();
    EXPECT_EQ(log.Count("Prefs Load Error:"), 1);
    EXPECT_EQ(log.Count(GetParam().reason), 1);
    // symlink_status does not follow links; plain exists() would ask about the link's target
    // instead of the entry at the path.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
    GetParam().check(path + ".corrupt");

    PlayerPrefs::SetInt("level", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The limit of 64 levels counts the outer object too: Nested(64) inside it makes 1 + 64 = 65, the
// first depth refused, while Nested(63) makes 64 and loads in the test that follows. For the link,
// the check reads the link itself, not the device behind it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefsHostileStoreTest,
    testing::Values(
        HostileStore{
            "NestedSixtyThousandDeep", "nested deeper than 64 levels",
            [](const std::string& path) { WriteText(path, "{\"DataSaved\": " + Nested(60000) + "}"); },
            [](const std::string& aside) { EXPECT_EQ(ReadText(aside), "{\"DataSaved\": " + Nested(60000) + "}"); }},
        HostileStore{"NestedOneLevelTooDeepInAValue", "nested deeper than 64 levels",
                     [](const std::string& path) { WriteText(path, "{\"a\": " + Nested(64) + "}"); },
                     [](const std::string& aside) { EXPECT_EQ(ReadText(aside), "{\"a\": " + Nested(64) + "}"); }},
        HostileStore{"Directory", "a directory, not a file",
                     [](const std::string& path) {
                         std::filesystem::create_directories(path);
                         WriteText(path + "/inside", "kept");
                     },
                     [](const std::string& aside) { EXPECT_EQ(ReadText(aside + "/inside"), "kept"); }},
        HostileStore{"Pipe", "a pipe, not a file",
                     [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
                     [](const std::string& aside) {
                         // Asks for the type without opening the pipe, since opening one to read
                         // waits until a writer appears.
                         EXPECT_EQ(std::filesystem::status(aside).type(), std::filesystem::file_type::fifo);
                     }},
        HostileStore{"LinkToAnEndlessDevice", "a device, not a file",
                     [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
                     [](const std::string& aside) { EXPECT_EQ(std::filesystem::read_symlink(aside), "/dev/zero"); }},
        HostileStore{"LargerThanAnyStore", "larger than 268435456 bytes",
                     [](const std::string& path) {
                         WriteText(path, "{}");
                         // 256 << 20 is 268435456, the size named in the reason, and one more byte
                         // is the smallest size refused. A sparse file has that length without
                         // taking the space on disk.
                         std::filesystem::resize_file(path, (std::uintmax_t(256) << 20) + 1);  // sparse
                     },
                     [](const std::string& aside) {
                         EXPECT_EQ(std::filesystem::file_size(aside), (std::uintmax_t(256) << 20) + 1);
                     }}),
    [](const testing::TestParamInfo<HostileStore>& info) { return info.param.name; });

TEST_F(PlayerPrefsTest, NestingAsDeepAsARecordMayNeedStillLoads) {
    WriteText(path, "{\"deep\": " + Nested(63) + ", \"level\": 2}");
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    EXPECT_EQ(PlayerPrefs::GetJson("deep"), Nested(63));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

// A directory that appears where the store is written: the save fails with a log line, the directory and
// the values in memory stay, and a later save writes them.
TEST_F(PlayerPrefsTest, SavingOverADirectoryFailsCleanlyAndLosesNothing) {
    PlayerPrefs::SetInt("level", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    // A file cannot be renamed over a directory, so the save cannot finish; the file inside shows
    // that nothing was cleared to make room.
    WriteText(path + "/inside", "kept");
    PlayerPrefs::SetInt("level", 2);
    LogCapture log;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count("Prefs Save Error:"), 1);
    EXPECT_EQ(ReadText(path + "/inside"), "kept");
    EXPECT_EQ(folder.Names("data"), std::vector<std::string>{"prefs.json"});  // no temporary file left behind
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);

    // With the directory gone, Save writes level 2 with no new Set call, so the failure had not
    // marked it as saved.
    std::filesystem::remove_all(path);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

// The text is compact with object members in key order, so coin comes before level although the
// file has them the other way. A string keeps its quotes and escapes, and an absent key gives
// nullopt.
TEST_F(PlayerPrefsTest, GetJsonGivesAValueOfAnyKindAsItsJsonText) {
    WriteText(path, R"({"record": {"level": 7, "coin": 123}, "name": "Pl\"ank", "count": 3})");
    Reload();
    EXPECT_EQ(PlayerPrefs::GetJson("record"), R"({"coin":123,"level":7})");
    EXPECT_EQ(PlayerPrefs::GetJson("name"), R"("Pl\"ank")");
    EXPECT_EQ(PlayerPrefs::GetJson("count"), "3");
    EXPECT_EQ(PlayerPrefs::GetJson("absent"), std::nullopt);
}

// The parent of the store's path is a regular file here, so the data folder cannot be made.
TEST_F(PlayerPrefsTest, ASaveFailsCleanlyWhenTheFolderCannotBeWritten) {
    const std::string blocked = folder / "blocked";
    WriteText(blocked, "a file where the data folder should be");
    PlayerPrefs::Load(blocked + "/prefs.json");
    LogCapture log;
    PlayerPrefs::SetInt("level", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count("Prefs Save Error:"), 1);
    EXPECT_EQ(ReadText(blocked), "a file where the data folder should be");
}

// A store that cannot be read is moved aside, never overwritten.
class PrefsCorruptFileTest : public PlayerPrefsTest, public testing::WithParamInterface<const char*> {};

// Reading is all or nothing: the last value listed below has a complete level 1 before its
// trailing text, yet HasKey must be false. A later save and reload use the original path and leave
// the copy alone.
TEST_P(PrefsCorruptFileTest, IsKeptAsideAndTheStoreStartsEmpty) {
    std::filesystem::create_directories(folder / "data");
    const std::string corrupt = GetParam();
    WriteText(path, corrupt);
    LogCapture log;
    Reload();
    EXPECT_EQ(log.Count("Prefs Load Error:"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadText(path + ".corrupt"), corrupt);

    PlayerPrefs::SetInt("level", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(ReadText(path + ".corrupt"), corrupt);
}

// [1, 2], null and a quoted text are valid JSON, but a store must be an object, so they count as
// corrupt too.
INSTANTIATE_TEST_SUITE_P(Contents, PrefsCorruptFileTest,
                         testing::Values(R"({"level": 3, "name": "trunc)", "", "[1, 2]", "null", "\"text\"",
                                         "\xff\xfe garbage", "{\"level\": 1} trailing"));

// Each reload moves one bad file aside. The first takes .corrupt, and as that name is then in use
// the next ones take .corrupt.1 and .corrupt.2, so no earlier copy is overwritten.
TEST_F(PlayerPrefsTest, ALaterCorruptFileGetsANumberedNameBesideTheEarlierCopy) {
    WriteText(path, "first {");
    Reload();
    WriteText(path, "second {");
    Reload();
    WriteText(path, "third {");
    Reload();
    EXPECT_EQ(ReadText(path + ".corrupt"), "first {");
    EXPECT_EQ(ReadText(path + ".corrupt.1"), "second {");
    EXPECT_EQ(ReadText(path + ".corrupt.2"), "third {");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The store found through the application's data folder, and the module that saves it at quit.
class PrefsApplicationTest : public testing::Test {
protected:
    // The store is reset before the application starts, so no path left from an earlier test is
    // used in place of the data folder.
    void SetUp() override {
        PlayerPrefs::Reset();
        Start();
    }
    void TearDown() override {
        engine::Application::Shutdown();
        PlayerPrefs::Reset();
    }
    void Start() {
        engine::AppConfig config;
        config.headless = true;
        config.dataDir = folder.path();
        config.logToFile = false;
        engine::Application::Init(config);
        engine::Application::AddModule(std::make_shared<engine::PrefsModule>());
    }
    TempFolder folder;
};

// The file is written after SetUp has started the application, so finding its values proves that
// the store is read at first use, not at Init or AddModule.
TEST_F(PrefsApplicationTest, TheStoreIsReadLazilyFromTheDataFolder) {
    WriteText(folder / "prefs.json", R"({"User_Type": 1, "install_version": "3.3"})");
    EXPECT_EQ(PlayerPrefs::FilePath(), folder / "prefs.json");
    EXPECT_EQ(PlayerPrefs::GetInt("User_Type"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("install_version"), "3.3");
}

TEST_F(PrefsApplicationTest, QuitSavesAndTearDownForgetsWhatWasNotSaved) {
    PlayerPrefs::SetString("FirstInGame", "done");
    // No Save call is made: the quit reaches PrefsModule, which writes the store.
    engine::Application::SendQuit();
    EXPECT_EQ(nlohmann::json::parse(ReadText(folder / "prefs.json"))["FirstInGame"], "done");

    // Set after the quit save, so it exists in memory alone; Shutdown must drop it without writing
    // it.
    PlayerPrefs::SetInt("unsaved", 1);
    engine::Application::Shutdown();
    Start();
    EXPECT_EQ(PlayerPrefs::GetString("FirstInGame"), "done");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

}  // namespace
