/*
 * Checks loading text assets by name from a remote catalogue, either a folder or a local HTTP
 * server, with copies kept in memory and on disk. Remote builds the catalogue and its files;
 * UseFolder or Serve publishes them and points the remote_catalogue_url setting there. Initialize
 * and Load turn the callback calls into blocking ones by pumping until the callback has fired.
 * Addressables is used through static calls and keeps its state between them, so TearDown resets
 * it, and some tests call Reset midway to play a later run that finds just the disk cache.
 */
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "support/TestHttpServer.h"
#include "engine/assets/Addressables.h"

using engine::Addressables;
using engine::AssetLoadResult;
using engine::AssetLoadStatus;

namespace {

// Gives the CRC-32 of the text as eight lowercase hex digits, the form that Publish puts in the
// catalogue's hash field. The register starts with all bits set and is inverted at the end.
std::string Crc32Hex(const std::string& text) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : text) {
        crc ^= byte;
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 when not, so the polynomial is
        // mixed in just for set bits, without a branch. For instance crc 1 becomes 0 ^ 0xEDB88320,
        // and crc 2 becomes 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", crc ^ 0xFFFFFFFFu);
    return hex;
}

// The two texts differ in length, 21 bytes against 15, as well as in content.
const std::string BOARD = R"({"plates": [1, 2, 3]})";
const std::string OTHER_BOARD = R"({"plates": [4]})";

// A remote catalogue as files: name -> content, published with sizes and hashes.
struct Remote {
    std::map<std::string, std::string> files;  // path -> content

    // Stores the file and its catalogue entry together, with size and hash taken from the content,
    // then writes catalog.json anew so that it matches. Publishing a name again replaces its entry
    // but leaves a file under an earlier path in place.
    void Publish(const std::string& name, const std::string& file, const std::string& content) {
        files[file] = content;
        catalogue["assets"][name] = {{"file", file}, {"size", content.size()}, {"hash", Crc32Hex(content)}};
        files["catalog.json"] = catalogue.dump();
    }
    // Takes the entry as it is and adds no file, which lets a test list a missing file or a path
    // that must be refused.
    void List(const std::string& name, nlohmann::json entry) {
        catalogue["assets"][name] = std::move(entry);
        files["catalog.json"] = catalogue.dump();
    }
    nlohmann::json catalogue = {{"assets", nlohmann::json::object()}};
};

class AddressablesTest : public NetTest {
protected:
    void TearDown() override {
        // Comes first because pending callbacks can hold references to locals of the finished
        // test; Reset drops them.
        Addressables::Reset();
        NetTest::TearDown();
    }
    void UseFolder(const Remote& remote) {
        // Clears the folder so that files of an earlier catalogue do not linger. The setting holds
        // JSON text, hence dump(), which puts the path in quotes.
        std::filesystem::remove_all(root + "/remote");
        for (const auto& [path, content] : remote.files) WriteFile(root + "/remote/" + path, content);
        engine::Settings::Set("remote_catalogue_url", nlohmann::json(root + "/remote").dump());
    }
    std::unique_ptr<TestHttpServer> Serve(std::shared_ptr<Remote> remote) {
        auto server = std::make_unique<TestHttpServer>([remote](const TestHttpServer::Request& request) {
            TestHttpServer::Reply reply;
            // Drops the leading slash: /catalog.json is looked up as catalog.json. The handler
            // shares ownership of remote, so the files last as long as the handler does.
            auto found = remote->files.find(request.path.substr(1));
            if (found == remote->files.end())
                reply.status = 404;
            else
                reply.body = found->second;
            return reply;
        });
        engine::Settings::Set("remote_catalogue_url", nlohmann::json(server->Url("/")).dump());
        return server;
    }
    // A callback that does not come in time fails the test here and counts as false, so callers
    // need no check of their own.
    bool Initialize() {
        std::optional<bool> read;
        Addressables::Initialize([&](bool ok) { read = ok; });
        EXPECT_TRUE(PumpUntil([&] { return read.has_value(); }));
        return read.value_or(false);
    }
    AssetLoadResult Load(const std::string& name) {
        std::optional<AssetLoadResult> result;
        Addressables::LoadText(name, [&](const AssetLoadResult& r) { result = r; });
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); })) << name;
        return result.value_or(AssetLoadResult{});
    }
    // The cache file is named after the asset, not after its remote path: Step1_Level_300, not
    // boards/Step1_Level_300.json.
    std::string CachedAsset(const std::string& name) { return dataDir + "/asset_cache/assets/" + name; }
};

// One good asset, one whose file does not match its entry and one listed without a file.
// Step1_Level_301 is not listed, and tests use it as the unknown name.
Remote StandardRemote() {
    Remote remote;
    remote.Publish("Step1_Level_300", "boards/Step1_Level_300.json", BOARD);
    remote.Publish("Corrupt", "boards/corrupt.json", BOARD);
    remote.files["boards/corrupt.json"] = OTHER_BOARD;  // differs from its published hash and size
    remote.List("Unpublished", {{"file", "boards/absent.json"}});
    return remote;
}

// A name missing from the catalogue is InvalidKey; a listed one whose file is absent or does not
// match its entry is DownloadFailed with an error. Neither hands out any text. Taking load as a
// parameter lets the folder and HTTP tests share these checks.
void ExpectThreeOutcomes(const std::function<AssetLoadResult(const std::string&)>& load) {
    auto ok = load("Step1_Level_300");
    EXPECT_EQ(ok.status, AssetLoadStatus::Succeeded) << ok.error;
    EXPECT_EQ(ok.text, BOARD);

    auto missing = load("Step1_Level_301");
    EXPECT_EQ(missing.status, AssetLoadStatus::InvalidKey);
    EXPECT_TRUE(missing.text.empty());

    for (std::string name : {"Unpublished", "Corrupt"}) {
        SCOPED_TRACE(name);
        auto failed = load(name);
        EXPECT_EQ(failed.status, AssetLoadStatus::DownloadFailed);
        EXPECT_FALSE(failed.error.empty());
        EXPECT_TRUE(failed.text.empty());
    }
}

TEST_F(AddressablesTest, FolderCatalogueGivesThreeDistinctOutcomes) {
    UseFolder(StandardRemote());
    EXPECT_TRUE(Initialize());
    ExpectThreeOutcomes([this](const std::string& name) { return Load(name); });
}

TEST_F(AddressablesTest, HttpCatalogueGivesThreeDistinctOutcomes) {
    auto server = Serve(std::make_shared<Remote>(StandardRemote()));
    EXPECT_TRUE(Initialize());
    ExpectThreeOutcomes([this](const std::string& name) { return Load(name); });
}

TEST_F(AddressablesTest, UnreachableServerIsADownloadFailure) {
    auto remote = std::make_shared<Remote>(StandardRemote());
    auto server = Serve(remote);
    EXPECT_TRUE(Initialize());
    server.reset();
    auto result = Load("Step1_Level_300");
    EXPECT_EQ(result.status, AssetLoadStatus::DownloadFailed);
    EXPECT_EQ(Load("Step1_Level_301").status, AssetLoadStatus::InvalidKey) << "the catalogue is still known";
}

TEST_F(AddressablesTest, HeldAssetIsAnsweredBeforeLoadReturns) {
    UseFolder(StandardRemote());
    ASSERT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::Succeeded);
    EXPECT_TRUE(Addressables::IsHeld("Step1_Level_300"));
    std::optional<AssetLoadResult> again;
    // Nothing is pumped between this call and the check: a held text has to reach the callback
    // before LoadText returns.
    Addressables::LoadText("Step1_Level_300", [&](const AssetLoadResult& r) { again = r; });
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->text, BOARD);
}

TEST_F(AddressablesTest, OtherResultsArriveThroughTheMainThreadQueue) {
    UseFolder(StandardRemote());
    Initialize();
    std::optional<AssetLoadResult> result;
    Addressables::LoadText("Step1_Level_301", [&](const AssetLoadResult& r) { result = r; });
    // Even the answer for an unknown name is queued: the callback runs in Drain, not inside
    // LoadText.
    EXPECT_FALSE(result.has_value());
    engine::MainThreadDispatcher::Drain();
    EXPECT_TRUE(result.has_value());
}

TEST_F(AddressablesTest, LoadBeforeInitializeWaitsForTheCatalogue) {
    UseFolder(StandardRemote());
    EXPECT_FALSE(Addressables::IsInitialized());
    // Load makes no Initialize call, so the request itself has to start reading the catalogue and
    // wait for it.
    EXPECT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::Succeeded);
    EXPECT_TRUE(Addressables::IsInitialized());
}

TEST_F(AddressablesTest, ConcurrentRequestsShareOneDownload) {
    auto server = Serve(std::make_shared<Remote>(StandardRemote()));
    Initialize();
    std::vector<AssetLoadResult> results;
    for (int i = 0; i < 3; ++i) Addressables::LoadText("Step1_Level_300", [&](const AssetLoadResult& r) { results.push_back(r); });
    ASSERT_TRUE(PumpUntil([&] { return results.size() == 3; }));
    for (const auto& r : results) EXPECT_EQ(r.text, BOARD);
    int downloads = 0;
    // The server also sees the catalogue request, so only the board's path is counted; each match
    // adds 1.
    for (const auto& request : server->Requests()) downloads += request.path == "/boards/Step1_Level_300.json";
    EXPECT_EQ(downloads, 1);
}

TEST_F(AddressablesTest, DownloadsAreCachedAndSurviveALostRemote) {
    UseFolder(StandardRemote());
    ASSERT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::Succeeded);
    EXPECT_EQ(ReadFile(CachedAsset("Step1_Level_300")), BOARD);

    // Reset forgets what is in memory and leaves the disk cache, and the remote is removed as
    // well. Initialize then reports false, yet the cached catalogue still supplies the names and
    // the cached file the text.
    Addressables::Reset();
    std::filesystem::remove_all(root + "/remote");
    EXPECT_FALSE(Initialize()) << "no remote catalogue this time";
    auto result = Load("Step1_Level_300");
    EXPECT_EQ(result.status, AssetLoadStatus::Succeeded) << result.error;
    EXPECT_EQ(result.text, BOARD);
    EXPECT_EQ(Load("Step1_Level_301").status, AssetLoadStatus::InvalidKey) << "names come from the cached catalogue";
}

TEST_F(AddressablesTest, TamperedCacheIsNotTrusted) {
    UseFolder(StandardRemote());
    ASSERT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::Succeeded);
    Addressables::Reset();
    // The catalogue still has the hash of BOARD, so the altered file does not match it; the fresh
    // download also puts the right text back in the cache.
    WriteFile(CachedAsset("Step1_Level_300"), OTHER_BOARD);
    auto result = Load("Step1_Level_300");
    EXPECT_EQ(result.text, BOARD) << "downloaded again";
    EXPECT_EQ(ReadFile(CachedAsset("Step1_Level_300")), BOARD);
}

// The reader of an asset judges it before the loader keeps it: a refused text is never cached or held,
// and a kept copy it refuses (cached by an older build, held from an unchecked load) is dropped.
TEST_F(AddressablesTest, AContentCheckRefusesBeforeTheTextIsKept) {
    UseFolder(StandardRemote());
    Initialize();
    // A check returns an error text to refuse and an empty string to accept. This one refuses just
    // BOARD.
    auto refuse = [](const std::string& text) {
        return text == BOARD ? std::string("breaks the reader") : std::string();
    };
    // Two requests share the download; the refusal of one check fails both.
    std::vector<AssetLoadResult> refused;
    Addressables::LoadText("Step1_Level_300", [&](const AssetLoadResult& r) { refused.push_back(r); }, refuse);
    Addressables::LoadText("Step1_Level_300", [&](const AssetLoadResult& r) { refused.push_back(r); });
    ASSERT_TRUE(PumpUntil([&] { return refused.size() == 2; }));
    for (const auto& r : refused) {
        EXPECT_EQ(r.status, AssetLoadStatus::DownloadFailed);
        EXPECT_EQ(r.error, "breaks the reader");
        EXPECT_TRUE(r.text.empty());
    }
    EXPECT_FALSE(Addressables::IsHeld("Step1_Level_300"));
    EXPECT_FALSE(std::filesystem::exists(CachedAsset("Step1_Level_300")));

    // Kept by an unchecked load, then refused: forgotten in memory and on disk.
    ASSERT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::Succeeded);
    ASSERT_TRUE(std::filesystem::exists(CachedAsset("Step1_Level_300")));
    std::optional<AssetLoadResult> held;
    Addressables::LoadText("Step1_Level_300", [&](const AssetLoadResult& r) { held = r; }, refuse);
    ASSERT_TRUE(PumpUntil([&] { return held.has_value(); }));
    EXPECT_EQ(held->status, AssetLoadStatus::DownloadFailed);
    EXPECT_FALSE(Addressables::IsHeld("Step1_Level_300"));
    EXPECT_FALSE(std::filesystem::exists(CachedAsset("Step1_Level_300")));

    // A copy cached at an earlier run and refused now is removed without being handed on.
    ASSERT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::Succeeded);
    // Clears the memory so that the next load meets the copy on disk.
    Addressables::Reset();
    std::optional<AssetLoadResult> cached;
    Addressables::LoadText("Step1_Level_300", [&](const AssetLoadResult& r) { cached = r; }, refuse);
    ASSERT_TRUE(PumpUntil([&] { return cached.has_value(); }));
    EXPECT_EQ(cached->status, AssetLoadStatus::DownloadFailed);
    EXPECT_FALSE(std::filesystem::exists(CachedAsset("Step1_Level_300")));

    // An accepted text is kept as before.
    std::optional<AssetLoadResult> accepted;
    Addressables::LoadText("Step1_Level_300", [&](const AssetLoadResult& r) { accepted = r; },
                           [](const std::string&) { return std::string(); });
    ASSERT_TRUE(PumpUntil([&] { return accepted.has_value(); }));
    EXPECT_EQ(accepted->text, BOARD);
    EXPECT_TRUE(std::filesystem::exists(CachedAsset("Step1_Level_300")));
}

TEST_F(AddressablesTest, CatalogueUpdateIsReportedAndApplied) {
    Remote remote = StandardRemote();
    UseFolder(remote);
    Initialize();
    ASSERT_EQ(Load("Step1_Level_300").text, BOARD);

    std::optional<std::vector<std::string>> changed;
    Addressables::CheckForCatalogUpdates([&](bool ok, const std::vector<std::string>& names) {
        EXPECT_TRUE(ok);
        changed = names;
    });
    ASSERT_TRUE(PumpUntil([&] { return changed.has_value(); }));
    EXPECT_TRUE(changed->empty());

    remote.Publish("Step1_Level_300", "boards/Step1_Level_300.v2.json", OTHER_BOARD);
    remote.Publish("Step1_Level_301", "boards/Step1_Level_301.json", BOARD);
    UseFolder(remote);
    changed.reset();
    Addressables::CheckForCatalogUpdates([&](bool, const std::vector<std::string>& names) { changed = names; });
    ASSERT_TRUE(PumpUntil([&] { return changed.has_value(); }));
    // What is reported is the catalogue's own name, not the changed assets, and this list is what
    // UpdateCatalogs takes.
    EXPECT_EQ(*changed, std::vector<std::string>{Addressables::CATALOGUE_NAME});
    EXPECT_EQ(Load("Step1_Level_301").status, AssetLoadStatus::InvalidKey) << "not applied before the update";

    std::optional<bool> updated;
    Addressables::UpdateCatalogs(*changed, [&](bool ok) { updated = ok; });
    ASSERT_TRUE(PumpUntil([&] { return updated.has_value(); }));
    EXPECT_TRUE(*updated);
    // The new name and the new content appear only after UpdateCatalogs. The held BOARD is given
    // up, as its entry now has another file, size and hash.
    EXPECT_EQ(Load("Step1_Level_301").text, BOARD);
    EXPECT_EQ(Load("Step1_Level_300").text, OTHER_BOARD) << "a changed entry is not answered from memory";
}

TEST_F(AddressablesTest, FailedCatalogueCheckKeepsTheCurrentCatalogue) {
    auto server = Serve(std::make_shared<Remote>(StandardRemote()));
    Initialize();
    server.reset();
    std::optional<bool> ok;
    Addressables::CheckForCatalogUpdates([&](bool succeeded, const std::vector<std::string>&) { ok = succeeded; });
    ASSERT_TRUE(PumpUntil([&] { return ok.has_value(); }));
    EXPECT_FALSE(*ok);
    EXPECT_EQ(Load("Step1_Level_301").status, AssetLoadStatus::InvalidKey);
}

TEST_F(AddressablesTest, NoRemoteConfiguredMeansNoSuchAsset) {
    // Nothing in this test has set remote_catalogue_url, and a lookup then answers InvalidKey, not
    // DownloadFailed.
    EXPECT_FALSE(Initialize());
    EXPECT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::InvalidKey);
}

TEST_F(AddressablesTest, UnsafeNamesAreRefusedBeforeAnyPathOrUrl) {
    auto remote = std::make_shared<Remote>(StandardRemote());
    // This entry points at an existing file, so its refusal comes from the name alone.
    remote->List("../escape", {{"file", "boards/Step1_Level_300.json"}});
    remote->List("Escape", {{"file", "../../secret.txt"}});
    remote->List("Absolute", {{"file", "/etc/hostname"}});
    // The path resolves to an existing board, so it is the .. step in it that gets the entry
    // dropped.
    remote->List("Dotted", {{"file", "boards/../boards/Step1_Level_300.json"}});
    auto server = Serve(remote);
    Initialize();
    size_t requestsAfterInit = server->Requests().size();
    const std::vector<std::string> unsafe = {"../escape", "a/b", "", std::string(Addressables::MAX_NAME_LENGTH + 1, 'a'),
                                             "..", "a..b", ".", "with space", "semi;colon", "percent%2e",
                                             "caf\xc3\xa9", "a\\b"};
    for (const auto& name : unsafe) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Addressables::IsSafeName(name));
        EXPECT_EQ(Load(name).status, AssetLoadStatus::InvalidKey);
    }
    // The count has not moved, so the names were refused before any request went out.
    EXPECT_EQ(server->Requests().size(), requestsAfterInit);
    for (std::string name : {"Escape", "Absolute", "Dotted"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(name).status, AssetLoadStatus::InvalidKey) << "catalogue entries with unsafe files are dropped";
    }
    EXPECT_TRUE(Addressables::IsSafeName("Step1_Level_300"));
    EXPECT_TRUE(Addressables::IsSafeName("board-2.v1.json"));
    EXPECT_TRUE(Addressables::IsSafeName(std::string(Addressables::MAX_NAME_LENGTH, 'a')));
}

TEST_F(AddressablesTest, MalformedCatalogueLeavesNoNames) {
    // The closing brace is missing, so the catalogue does not parse and Initialize reports false.
    WriteFile(root + "/remote/catalog.json", "{\"assets\": [1, 2]");
    engine::Settings::Set("remote_catalogue_url", nlohmann::json("file://" + root + "/remote/").dump());
    EXPECT_FALSE(Initialize());
    EXPECT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::InvalidKey);
}

TEST_F(AddressablesTest, CompletionsPendingAtResetAreDropped) {
    auto server = Serve(std::make_shared<Remote>(StandardRemote()));
    Initialize();
    int calls = 0;
    Addressables::LoadText("Step1_Level_300", [&](const AssetLoadResult&) { ++calls; });
    // The load has been requested but not delivered. Its callback must not run later, and Settle
    // gives it the chance to.
    Addressables::Reset();
    Settle();
    EXPECT_EQ(calls, 0);
}

TEST_F(AddressablesTest, AnotherEngineRunStartsAfresh) {
    UseFolder(StandardRemote());
    ASSERT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::Succeeded);
    // Restarts the engine in the same process with another dataDir. The test makes no Reset call,
    // so the restart itself has to clear the held text and the catalogue; the asset is then
    // fetched again into the new folder's cache.
    engine::Application::Shutdown();
    engine::AppConfig config;
    config.headless = true;
    config.dataDir = root + "/other-data";
    config.logToFile = false;
    engine::Application::Init(config);
    EXPECT_FALSE(Addressables::IsInitialized());
    EXPECT_FALSE(Addressables::IsHeld("Step1_Level_300"));
    EXPECT_EQ(Load("Step1_Level_300").status, AssetLoadStatus::Succeeded);
    EXPECT_TRUE(std::filesystem::exists(root + "/other-data/asset_cache/assets/Step1_Level_300"));
}

}  // namespace
