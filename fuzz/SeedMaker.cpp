// plankora_fuzz_seeds OUT: writes the seed corpus of every fuzz target under OUT/<target>/: the
// shipped files of each format, packed forms of the shipped boards, small hand-written examples
// where nothing of the format ships, and one input per format nested far deeper than a fuzzer's
// own mutations reach.
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "board/StringToolbox.h"
#include "foundation/DataManager.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Velk::Common::Utils::StringToolbox;

namespace {

// Root of the corpus, set by main before the first writer runs. Put resolves each path against it.
fs::path out;
int written = 0;

// Each seed goes through here, so the path layout and the count that main prints stay in one
// place.
void Put(const std::string& target, const std::string& name, const std::string& text) {
    FuzzSupport::WriteFile((out / target / name).string(), text);
    ++written;
}

// Keeps only the last part of the path, so two shipped files of one target need different names or
// they would share an output path.
void PutShipped(const std::string& target, const fs::path& file) {
    Put(target, file.filename().string(), FuzzSupport::ReadFile(file.string()));
}

// The text of `doc` with its string "@deep@" replaced by `depth` nested arrays around 0.
std::string WithDeepValue(const Json& doc, size_t depth, bool objects = false) {
    // The nesting is spliced into the finished text, so no JSON tree of that depth is built here.
    // The mark includes its quotes: {"a":"@deep@"} becomes {"a":[[0]]} at depth 2, not a string
    // holding brackets. The document must contain the mark, since replace throws when find returns
    // npos, and only its first occurrence is replaced.
    std::string text = doc.dump();
    const std::string mark = "\"@deep@\"";
    text.replace(text.find(mark), mark.size(), FuzzMutators::Nest("0", depth, objects));
    return text;
}

std::string Crc32Hex(const std::string& text) {
    char hex[9];
    // Eight digits and the terminating null fill the nine bytes. The zero padding keeps the width
    // fixed when the checksum has leading zeros.
    std::snprintf(hex, sizeof hex, "%08lx", crc32(0L, reinterpret_cast<const Bytef*>(text.data()), text.size()));
    return hex;
}

void SaveRecords() {
    DataManager::Data fresh;
    Put("save_record", "fresh", DataManager::ToStoredText(fresh));
    DataManager::Data played;
    played.isNew = false;
    played.level = 7;
    played.coin = 123;
    played.ticket = 42;
    // The largest 32-bit signed value, so one more session counted on this record is already at
    // the edge of overflow.
    played.totalSession = 2147483647;
    played.countryRecordsScore = {CountryRecord("US", 12), CountryRecord("FR", 3)};
    played.newUpdateLevels = {3, 5};
    const std::string record = DataManager::ToStoredText(played);
    Put("save_record", "played", record);
    // Going through a parsed copy removes a single key and leaves the other fields exactly as the
    // played record has them.
    Json partial = Json::parse(record);
    partial.erase("isNew");
    Put("save_record", "without-isNew", partial.dump());
    Put("save_record", "deep", WithDeepValue(Json{{"level", 7}, {"countryRecordsScore", "@deep@"}}, 100000));

    // The record sits here as a string, JSON text inside JSON, next to an integer, a fraction, an
    // empty string and a nested object, so one store covers several value types.
    Json store = {{"DataSaved", record},
                  {"key_step1_config", R"({"configRemoteLevels":[]})"},
                  {"LeaderBoardSave", ""},
                  {"Step1_Level_300", 1},
                  {"volume", 0.5},
                  {"newer", {{"kept", {1, 2}}}}};
    Put("prefs_store", "store", store.dump());
    // The same key holding the record as an object instead of a string.
    Put("prefs_store", "record-object", Json{{"DataSaved", Json::parse(record)}}.dump());
    Put("prefs_store", "deep", WithDeepValue(Json{{"DataSaved", record}, {"a", "@deep@"}}, 60000));
}

void SettingsSeeds(const fs::path& source) {
    // The two files differ in name, so both survive in the one target folder.
    PutShipped("settings", source / "assets/settings.json");
    PutShipped("settings", source / "tests/support/offline-settings.json");
    // Gravity is given under a single dotted key while the window is a nested object, so both ways
    // of writing a path such as window.width appear in one file.
    const Json standIn = {{"ads", {{"standin", {{"fill", true}, {"load_latency", 0.5}, {"load_failures", {true, false}},
                                                {"reward_timing", "after_close"}, {"app_open", {{"fill", false}}}}}}},
                          {"physics.gravity", {0, -20}},
                          {"window", {{"width", 540}, {"height", 960}}},
                          {"layers", {"Default", "Iron1"}},
                          {"remote_catalogue_timeout", 15}};
    Put("settings", "stand-in", standIn.dump(2));
    Put("settings", "deep", WithDeepValue(Json{{"ads", "@deep@"}}, 60000, true));
}

void Boards(const fs::path& assets) {
    // Filled by name inside the loop, because directory iteration has no guaranteed order.
    std::string firstBoard;
    for (const auto& entry : fs::directory_iterator(assets / "levels")) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = FuzzSupport::ReadFile(entry.path().string());
        const std::string name = entry.path().stem().string();
        // Each board is written twice, as plain JSON and packed, so the board target starts with
        // both forms.
        Put("board", name + ".json", text);
        Put("board", name + ".packed", StringToolbox::Base64ZipEncodeString(text));
        if (name == "step1_001") firstBoard = text;
    }
    // The folder must hold step1_001.json. Without it firstBoard stays empty, and parsing an empty
    // text throws.
    Json board = Json::parse(firstBoard);
    board["bombs"] = "@deep@";
    // At one bracket to open and one to close per level, the nesting alone is about 3,000,000
    // characters before packing. Such a repetitive run compresses to a small seed.
    const std::string packed = StringToolbox::Base64ZipEncodeString(WithDeepValue(board, 1500000));
    Put("board", "deep-bombs.packed", packed);
    Put("base64_zlib", "deep-bombs.packed", packed);
    Put("base64_zlib", "board.packed", StringToolbox::Base64ZipEncodeString(firstBoard));
    // Plain Base64 without the compression step, so the text decodes but the bytes inside are not
    // a packed stream.
    Put("base64_zlib", "text.base64", StringToolbox::Base64EncodeString("Plankora"));
    Put("base64_zlib", "empty.packed", StringToolbox::Base64ZipEncodeString(""));
}

void RemoteData(const fs::path& assets) {
    PutShipped("remote_config", assets / "remote_config.json");
    Put("remote_config", "deep", WithDeepValue(Json{{"Allow_Rating", "true"}, {"level_config", "@deep@"}}, 100000));

    // Takes each entry of the folder without the extension test that Boards makes.
    for (const auto& entry : fs::directory_iterator(assets / "i18n")) PutShipped("term_table", entry.path());
    Put("term_table", "deep", WithDeepValue(Json{{"play", "Play {0}"}, {"deep", "@deep@"}}, 100000));

    const Json levels = {{"configRemoteLevels",
                          {{{"levelRuntime", 0}, {"originConfigId", 0}, {"forceRemote", true}, {"levelRemoteName", "Step1_Level_1"}},
                           {{"levelRuntime", 4}, {"originConfigId", 2}, {"forceRemote", false}, {"levelRemoteName", ""}}}}};
    Put("level_index_config", "two-levels", levels.dump(2));
    // The key is present but null, a different case from an empty list or a missing key.
    Put("level_index_config", "absent-list", R"({"configRemoteLevels": null})");
    Put("level_index_config", "deep", WithDeepValue(Json{{"configRemoteLevels", {"@deep@"}}}, 100000));

    // Three degrees of completeness: the board entry has a size and checksum that fit the two
    // characters "{}", the config entry names only its file, and the last gives a size for a file
    // called missing.json.
    const Json catalogue = {{"assets",
                             {{"board", {{"file", "board.json"}, {"size", 2}, {"hash", Crc32Hex("{}")}}},
                              {"config_step1", {{"file", "levels/config_step1.json"}}},
                              {"Step1_Level_1", {{"file", "missing.json"}, {"size", 10}}}}}};
    Put("catalogue", "catalog.json", catalogue.dump(2));
    Put("catalogue", "deep", WithDeepValue(Json{{"assets", {{"board", "@deep@"}}}}, 100000, true));

    // One country holds a bare number and the other an object with a score, so both shapes occur
    // under the same parent.
    const Json tree = {{"countries", {{"US", 12}, {"FR", {{"score", 3}}}}}, {"players", {{"-N1", "Player"}}}};
    Put("realtime_database", "tree.json", tree.dump(2));
    Put("realtime_database", "deep", WithDeepValue(Json{{"countries", "@deep@"}}, 100000));
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is accepted. Anything else returns before a file is written.
    if (argc != 2) {
        std::cerr << "usage: plankora_fuzz_seeds OUT_DIR\n";
        return 2;
    }
    out = argv[1];
    const fs::path assets = FuzzSupport::AssetsDir();
    SaveRecords();
    // The parent of the assets folder is the source root. This relies on the path having no
    // trailing slash, since parent_path would then only strip the slash.
    SettingsSeeds(assets.parent_path());
    Boards(assets);
    RemoteData(assets);
    std::cout << "fuzz seeds: " << written << " files in " << out.string() << "\n";
    return 0;
}
