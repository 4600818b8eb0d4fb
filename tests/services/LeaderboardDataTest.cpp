/*
 * Checks the leaderboard's counters and rankings from the database and document store through to
 * the save record. The parameterised fixture runs each test once on a file and once on a Redis
 * server, so both stores must behave alike. A test seeds nodes with Seed(), starts the game with
 * Launch(), calls the backend, and reads the nodes back with Read(). Requests are answered
 * asynchronously, so Settle() has to come between a backend call and the checks on its result. A
 * second, smaller fixture tests only how the ranking document is parsed and delivered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/PrefKeys.h"
#include "platform/CloudDocumentStore.h"
#include "platform/RealtimeDatabase.h"
#include "platform/RedisTreeStore.h"
#include "services/CloudStoreManager.h"
#include "support/RedisTestServer.h"

namespace {

enum class Backend { Local, Redis };

// The countries are out of order on purpose, so a sorted result cannot come from the document's
// own order. The scores add up to 60.
constexpr const char* RANKING = R"({"GameRank": {"Android": {"US": 10, "VN": 30, "FR": 20}}})";

// The leaderboard's database work at start and at level wins, on the embedded store and on a Redis
// server of the test's own, with the ranking document served by the document store stand-in.
class LeaderboardDataTest : public ServicesTest, public testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        if (GetParam() == Backend::Redis) {
            // The skip returns from SetUp only. The test body is then not run but TearDown still
            // is, so the base SetUp must already have run and TearDown must cope with a null db
            // and a server that was not started.
            if (!RedisTestServer::Installed()) GTEST_SKIP() << RedisTestServer::NOT_INSTALLED;
            ASSERT_TRUE(server.Start());
            platform::RedisEndpoint endpoint;
            endpoint.host = "127.0.0.1";
            endpoint.port = server.Port();
            endpoint.keyPrefix = "plankora";
            db = std::make_shared<platform::RealtimeDatabase>(std::make_unique<platform::RedisTreeStore>(endpoint));
        } else {
            db = std::make_shared<platform::RealtimeDatabase>(root + "/shared.json");
        }
        platform::ReportingServices::SetDatabase(db);
        UseDocuments(RANKING);
    }
    void TearDown() override {
        // The fixture lets go of the database before it stops the server, since the Redis store
        // still needs the server while it is in use.
        platform::ReportingServices::UseLocal();
        db.reset();
        documents.reset();
        server.Stop();
        ServicesTest::TearDown();
    }
    void UseDocuments(const std::string& shipped) {
        documents = std::make_shared<platform::CloudDocumentStore>(root + "/documents.json", shipped);
        platform::ReportingServices::SetDocuments(documents);
    }
    // The database as another machine's game left it.
    void Seed(const std::string& path, const std::string& json) {
        bool done = false;
        // This writes through the database directly, not through the backend. The lambda holds a
        // reference to the local done, so Settle() must run it before this method returns.
        db->RootReference().Child(path).SetJsonAsync(json, owner.Watch(), [&done](const platform::DatabaseResult& r) {
            EXPECT_TRUE(r.success) << r.error;
            done = true;
        });
        Settle();
        EXPECT_TRUE(done);
    }
    // A node that does not exist reads as JSON null, which is what the comparisons with nullptr
    // look for.
    nlohmann::json Read(const std::string& path) {
        nlohmann::json value;
        db->RootReference().Child(path).GetValueAsync(owner.Watch(), [&value](const platform::DatabaseResult& r) {
            value = nlohmann::json::parse(r.snapshot.ValueJson());
        });
        Settle();
        return value;
    }
    // Runs frames until the database and the document store have answered everything asked so far.
    void Settle() {
        // A completion runs on a frame and may ask for another request, in either store. One wait
        // would miss those, so six rounds follow chains such as ranking, then win counts, then
        // total.
        for (int round = 0; round < 6; ++round) {
            EXPECT_TRUE(db->WaitIdle(10));
            // documents is null until UseDocuments() has run and again after TearDown.
            if (documents) EXPECT_TRUE(documents->WaitIdle(10));
            RunFrames(1);
        }
    }
    // The game's start: the managers placed, the save record loaded, the services ready.
    void Launch(const std::string& country) {
        UseRemote(Shipped());
        PlaceAll();
        cloud = Place<CloudStoreManager>("CloudStoreManager");
        Frames(1);
        // The country is set after the frame that loads the record, which would overwrite it, and
        // before the answer that sets off the start work.
        Save().countryCode = country;
        check->Finish(platform::IServicesCheck::AVAILABLE);
        RunFrames(3);
        Settle();
    }

    RedisTestServer server;
    std::shared_ptr<platform::RealtimeDatabase> db;
    std::shared_ptr<platform::CloudDocumentStore> documents;
    CloudStoreManager* cloud = nullptr;
    // Its Watch() goes along with each request made by Seed() and Read(). As a member it lives
    // through the Settle() that delivers the answers.
    engine::Liveness owner;
};

// The returned text becomes the last part of the test's name, so it may hold only letters, digits
// and underscores.
std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Redis ? "Redis" : "LocalFile";
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardDataTest, testing::Values(Backend::Local, Backend::Redis), BackendName);

TEST_P(LeaderboardDataTest, TheFirstLaunchCountsTheInstallOnceAndAFailedCountIsTriedAtTheNextLaunch) {
    Seed("androidTotalUserdDB1/totalUser", "41");
    // With the failure scripted, the count at start is refused. The install must stay unmarked, or
    // it would never be counted.
    db->ScriptFailure("offline");
    Launch("FR");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefKeys::FIRST_OPEN)) << "not counted, so not marked";
    EXPECT_NE(Save().totalUser, 42);

    db->ScriptFailure("");
    // The same start routine runs again with the failure cleared: 41 becomes 42, and only now is
    // the mark set.
    backend->Log1stOpenTable2();  // the next launch's start
    Settle();
    EXPECT_EQ(Read("androidTotalUserdDB1/totalUser"), 42);
    EXPECT_EQ(Save().totalUser, 42);
    EXPECT_EQ(engine::PlayerPrefs::GetString(PrefKeys::FIRST_OPEN, ""), "done");

    backend->Log1stOpenTable2();  // a relaunch counts nothing more
    Settle();
    EXPECT_EQ(Read("androidTotalUserdDB1/totalUser"), 42);
}

TEST_P(LeaderboardDataTest, AnEmptyInstallCounterStartsAtOneAndLeavesTheTotalToTheRead) {
    // Nothing is seeded, so the counter's node does not exist and the first count has to create it
    // with 1.
    Launch("FR");
    EXPECT_EQ(Read("androidTotalUserdDB1/totalUser"), 1);
    EXPECT_EQ(Save().totalUser, 1) << "the install count read of the ranking fetch";
}

TEST_P(LeaderboardDataTest, TheRankingAndTheFirstWinCountsFillTheSaveRecordWithAFreshRank) {
    struct Case {
        const char* name;
        std::string country;
        int rank;
    };
    // FR's 20 comes second after VN's 30, hence rank 2. DE has no entry in the ranking, hence -1.
    const Case cases[] = {{"ranked country", "FR", 2}, {"country not ranked", "DE", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Seed("androidWinCount", R"({"FR": 2, "VN": 5, "US": 1})");
        Launch(c.country);
        // A rank left from before must be replaced in both cases, also by -1 when the country is
        // not ranked.
        Save().userRank = 4;  // what an earlier launch found
        // Launch() has already fetched once. The lists below still hold three entries, not six, so
        // a fetch replaces them and does not append.
        backend->FetchDataCountry();
        Settle();
        EXPECT_EQ(manager->countryRecordsWinScore, (std::vector<CountryRecord>{{"VN", 30}, {"FR", 20}, {"US", 10}}));
        EXPECT_EQ(manager->countryData.at("FR"), 20);
        EXPECT_EQ(Save().countryRecordsScore, manager->countryRecordsWinScore);
        EXPECT_EQ(Save().countryRecordsWinCount, (std::vector<CountryRecord>{{"VN", 5}, {"FR", 2}, {"US", 1}}));
        // 10 + 30 + 20 from the ranking document, and 2 + 5 + 1 from the first-win counts.
        EXPECT_EQ(Save().totalScore, 60);
        EXPECT_EQ(Save().totalWinCount, 8);
        EXPECT_EQ(Save().userRank, c.rank);
        EXPECT_TRUE(Save().isGetLeaderBoard);
    }
}

TEST_P(LeaderboardDataTest, ANonNumericFirstWinCountDropsThatLaunchsCounts) {
    // One text value spoils the whole set, VN's valid 5 included. In the ranking document a bad
    // field costs only its own country.
    Seed("androidWinCount", R"({"FR": "lots", "VN": 5})");
    Launch("FR");
    EXPECT_FALSE(manager->countryRecordsWinScore.empty()) << "the ranking itself arrived";
    EXPECT_FALSE(Save().isGetLeaderBoard);
    // The save record keeps the ranking restored at start (the shipped default here), not this fetch's.
    EXPECT_NE(Save().countryRecordsScore, manager->countryRecordsWinScore);
    EXPECT_NE(Save().totalScore, 60);
}

TEST_P(LeaderboardDataTest, WinCountersGrowByTransactionAndTheFirstWinIsMarkedOnlyOnceCounted) {
    Launch("VN");
    Seed("androidDBRank/VN", "7");
    // The twenty calls are made without waiting in between, so increments overlap. 7 + 20 must
    // give 27, and a plain read followed by a write could lose some.
    for (int i = 0; i < 20; ++i) backend->LogWinLeaderBoard();
    // Two qualifying wins before the first answer count the install's first win once.
    backend->LogWinLevelOnce();
    backend->LogWinLevelOnce();
    Settle();
    EXPECT_EQ(Read("androidDBRank/VN"), 27);
    EXPECT_EQ(Read("androidWinCount/VN"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString(PrefKeys::WIN_LEVEL_FIRST, ""), "done");

    // Without the mark the install may count its first win again. The failed attempt must leave
    // the counter at 1 and the mark unset, so the next attempt brings it to 2.
    engine::PlayerPrefs::DeleteKey(PrefKeys::WIN_LEVEL_FIRST);
    db->ScriptFailure("offline");
    backend->LogWinLevelOnce();
    Settle();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefKeys::WIN_LEVEL_FIRST)) << "a failed count is tried again later";
    db->ScriptFailure("");
    backend->LogWinLevelOnce();
    Settle();
    EXPECT_EQ(Read("androidWinCount/VN"), 2);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(PrefKeys::WIN_LEVEL_FIRST));
}

TEST_P(LeaderboardDataTest, ACounterHoldingTextIsNeitherOverwrittenNorMarked) {
    Launch("VN");
    // The raw string is the JSON text "x", quotes included. The increment must give up on it and
    // not restart the count at 1.
    Seed("androidWinCount/VN", R"("x")");
    backend->LogWinLevelOnce();
    Settle();
    EXPECT_EQ(Read("androidWinCount/VN"), "x");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefKeys::WIN_LEVEL_FIRST));
}

TEST_P(LeaderboardDataTest, OnlyCodesOfTheCodeTableNameACountersNode) {
    // ZZ has the right form but is not in the table, fr is in lower case, F is too short, and the
    // last two would reach another path in the tree.
    for (const char* code : {"ZZ", "fr", "F", "../x", "VN/x"}) {
        SCOPED_TRACE(code);
        TearDown();
        SetUp();
        Launch("");
        // The code is set after the launch because start-up replaces an unusable one, and the
        // counters would then get a usable code or none.
        Save().countryCode = code;
        backend->LogWinLeaderBoard();
        backend->LogWinLevelOnce();
        Settle();
        // The parent is read, not the country's node, so a write under any name below it would
        // show.
        EXPECT_EQ(Read("androidDBRank"), nullptr);
        EXPECT_EQ(Read("androidWinCount"), nullptr);
    }
}

TEST_P(LeaderboardDataTest, WithoutDatabaseTrafficTheRankingStillReachesTheGameButNotTheSaveRecord) {
    Seed("androidWinCount", R"({"FR": 2})");
    nlohmann::json remote = Shipped();
    remote["canDB"] = false;
    UseRemote(remote);
    PlaceAll();
    cloud = Place<CloudStoreManager>("CloudStoreManager");
    Frames(1);
    Save().countryCode = "FR";
    check->Finish(platform::IServicesCheck::AVAILABLE);
    RunFrames(3);
    Settle();
    ASSERT_FALSE(manager->canDB);
    // A start-up read may have answered before the remote switch arrived; what counts is the fetch below.
    Save().isGetLeaderBoard = false;
    backend->FetchDataCountry();  // a fetch started once the remote switch is applied
    Settle();
    // The ranking comes from the document store, which canDB does not stop. The flag in the save
    // record and the win counter stay untouched.
    EXPECT_EQ(manager->countryRecordsWinScore.size(), 3u);
    EXPECT_FALSE(Save().isGetLeaderBoard);
    backend->LogWinLeaderBoard();
    Settle();
    EXPECT_EQ(Read("androidDBRank"), nullptr);
}

// The ranking document as the cloud store manager reads it.
class CloudStoreRankingTest : public ServicesTest {
protected:
    std::optional<std::optional<std::vector<CountryRecord>>> Fetch(const std::string& shipped, bool failing = false) {
        auto store = std::make_shared<platform::CloudDocumentStore>(root + "/docs.json", shipped);
        if (failing) store->ScriptFailure("unavailable");
        platform::ReportingServices::SetDocuments(store);
        auto* cloud = Place<CloudStoreManager>("CloudStoreManager");
        // The outer optional tells whether the callback ran, the inner one whether it brought a
        // list. An empty list is a third outcome: the document exists but has no usable field.
        std::optional<std::optional<std::vector<CountryRecord>>> delivered;
        cloud->GetRankingData([&delivered](std::optional<std::vector<CountryRecord>> list) { delivered = list; });
        EXPECT_FALSE(cloud->isBackendInitialized) << "asked before the component started";
        // The request was made before the component's first frame, so it has to be kept until
        // start-up is done. Ten frames leave room for that and for the store's answer.
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            store->WaitIdle(5);
        }
        platform::ReportingServices::UseLocal();
        return delivered;
    }
};

TEST_F(CloudStoreRankingTest, TheRankingComesSortedHighestFirstAndABadFieldLeavesOnlyItsCountryOut) {
    struct Case {
        const char* name;
        const char* document;
        std::vector<CountryRecord> ranking;
    };
    // Scores must be whole numbers that fit an int: 2.5 is left out and so is 3000000000, which is
    // above 2147483647. The remaining countries keep their order, highest first.
    const Case cases[] = {
        {"three countries", R"({"US": 10, "VN": 30, "FR": 20})", {{"VN", 30}, {"FR", 20}, {"US", 10}}},
        {"no fields", R"({})", {}},
        {"a text and a fraction", R"({"US": 10, "VN": "many", "FR": 2.5, "BR": 4})", {{"US", 10}, {"BR", 4}}},
        {"beyond 32 bits", R"({"US": 10, "IN": 3000000000})", {{"US", 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto delivered = Fetch(std::string(R"({"GameRank": {"Android": )") + c.document + "}}");
        ASSERT_TRUE(delivered.has_value());
        ASSERT_TRUE(delivered->has_value());
        EXPECT_EQ(**delivered, c.ranking);
    }
}

TEST_F(CloudStoreRankingTest, AMissingDocumentDeliversNoListAndAFailedReadDeliversNothing) {
    auto missing = Fetch(R"({"GameRank": {"iOS": {"US": 1}}})");
    ASSERT_TRUE(missing.has_value());
    EXPECT_FALSE(missing->has_value());
    // The callback is not run at all after a failed read, so the outer optional stays empty. The
    // missing document above did run it, with no list.
    EXPECT_FALSE(Fetch(RANKING, true).has_value());
}

}  // namespace
