/*
 * Checks what is particular to the Redis store: how the tree is laid out in keys, which paths are
 * refused, how the settings pick the server and its login, and what happens when the server is
 * down or silent. Most tests run requests through Await, which waits for the given database and
 * then drains the main-thread queue. Where the stored form matters, Raw asks the server over a
 * connection of its own, past the database classes. The last test uses a small socket server that
 * accepts a client and does not reply, to time how fast a database can be destroyed.
 */
#include <gtest/gtest.h>

#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PlatformFixture.h"
#include "support/RedisTestServer.h"
#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"
#include "platform/RealtimeDatabase.h"
#include "platform/RedisTreeStore.h"
#include "platform/ReportingServices.h"

using platform::DatabaseResult;

namespace {

// One constant serves the server, the settings and the search through the log, so the three cannot
// drift apart.
constexpr const char* PASSWORD = "s3cret-Pa55";

// What only the shared store does: its login from the settings, its keys, and two machines at once.
class RedisDatabaseTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        if (!RedisTestServer::Installed()) GTEST_SKIP() << RedisTestServer::NOT_INSTALLED;
        // The sink holds this fixture's address, so TearDown has to remove it before the fixture
        // goes. It keeps lines of every level, since a login must not appear at any of them.
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        // ReportingServices is shared by the whole process. Going back to the local services keeps
        // a database that points at this test's server from reaching the next test.
        platform::ReportingServices::UseLocal();
        server.Stop();
        PlatformTest::TearDown();
    }
    void UseRedisSettings(const std::string& password, int port) {
        // Settings hold JSON text, which is why the word carries its own quotes. The password is
        // pasted in below without escaping, so it must not contain a quote or a backslash.
        engine::Settings::Set(platform::RealtimeDatabase::SETTING_BACKEND, "\"redis\"");
        engine::Settings::Set(platform::RealtimeDatabase::SETTING_REDIS,
                              R"({"host": "127.0.0.1", "port": )" + std::to_string(port) +
                                  R"(, "user": "default", "password": ")" + password +
                                  R"(", "key_prefix": "plankora", "timeout_seconds": 1})");
    }
    platform::RedisEndpoint Endpoint() const {
        platform::RedisEndpoint endpoint;
        endpoint.host = "127.0.0.1";
        endpoint.port = server.Port();
        endpoint.keyPrefix = "plankora";
        return endpoint;
    }
    DatabaseResult Await(platform::RealtimeDatabase& db,
                         const std::function<void(std::weak_ptr<void>, platform::DatabaseCallback)>& start) {
        // WaitIdle covers only the database passed in, so it has to be the one that start uses.
        // The callback writes to this local, and Drain runs it before the return.
        std::optional<DatabaseResult> result;
        start(owner.Watch(), [&result](const DatabaseResult& r) { result = r; });
        EXPECT_TRUE(db.WaitIdle(10));
        engine::MainThreadDispatcher::Drain();
        EXPECT_TRUE(result.has_value());
        return result.value_or(DatabaseResult{});
    }
    // A raw command on the server, for looking at the keys themselves.
    std::vector<std::string> Raw(const std::vector<std::string>& args) {
        // Collects the reply as strings: an array gives its elements, a string reply gives one
        // entry, and any other type, such as nil or an integer, gives an empty list.
        std::vector<std::string> out;
        redisContext* c = redisConnect("127.0.0.1", server.Port());
        // hiredis returns null when it cannot allocate a context, and otherwise a context whose
        // err is set if connecting failed. The second kind still has to be freed.
        if (!c || c->err) {
            if (c) redisFree(c);
            ADD_FAILURE() << "no connection";
            return out;
        }
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        // Arguments are passed with their lengths, so spaces or percent signs in them are not
        // interpreted. The pointers refer to args, which outlives the command.
        for (const auto& a : args) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        auto* reply =
            static_cast<redisReply*>(redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lengths.data()));
        // The reply is null when the connection fails during the command. Strings are copied out
        // with their length before the reply is freed.
        if (reply) {
            if (reply->type == REDIS_REPLY_ARRAY)
                for (size_t i = 0; i < reply->elements; ++i)
                    out.emplace_back(reply->element[i]->str, reply->element[i]->len);
            else if (reply->type == REDIS_REPLY_STRING)
                out.emplace_back(reply->str, reply->len);
            freeReplyObject(reply);
        }
        redisFree(c);
        return out;
    }
    bool Logged(const std::string& text) const {
        for (const auto& line : logs)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    RedisTestServer server;
    engine::Liveness owner;
    std::vector<std::string> logs;
    int sink = 0;
};

TEST_F(RedisDatabaseTest, TwoMachinesIncrementingOneCounterLoseNoWinAndTheRankingIsASortedSet) {
    ASSERT_TRUE(server.Start());
    // Two databases, each with its own store, stand in for two machines. They share nothing in
    // this process but the server's data.
    platform::RealtimeDatabase first(std::make_unique<platform::RedisTreeStore>(Endpoint()));
    platform::RealtimeDatabase second(std::make_unique<platform::RedisTreeStore>(Endpoint()));
    // Reads the count and writes it back plus one, taking 0 when nothing is stored yet. If the two
    // clients could both start from the same count, one step would be lost and the sum would fall
    // short.
    auto plusOne = [](platform::MutableData& data) {
        data.SetInt64(data.GetInt64(0) + 1);
        return true;
    };
    int committed = 0;
    // 150 rounds with two databases make 300 transactions, started without waiting, so that both
    // clients work on the same counter at the same time.
    for (int i = 0; i < 150; ++i)
        for (auto* db : {&first, &second})
            db->RootReference()
                .Child("androidDBRank/VN")
                .RunTransactionAsync(plusOne, owner.Watch(),
                                     [&committed](const DatabaseResult& r) { committed += r.committed ? 1 : 0; });
    first.RootReference().Child("androidDBRank/US").SetIntAsync(40, owner.Watch(), nullptr);
    // Each database has its own requests to finish, so both must be idle before the drain, or some
    // completions would not be counted.
    ASSERT_TRUE(first.WaitIdle(30));
    ASSERT_TRUE(second.WaitIdle(30));
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(committed, 300);
    auto read =
        Await(first, [&](auto l, auto d) { first.RootReference().Child("androidDBRank/VN").GetValueAsync(l, d); });
    EXPECT_EQ(read.snapshot.GetInt64(), 300);
    // ZRANGE lists members by rising score, so US with 40 comes before VN with 300.
    EXPECT_EQ(Raw({"ZRANGE", "plankora:z:androidDBRank", "0", "-1"}), (std::vector<std::string>{"US", "VN"}));
    EXPECT_EQ(Raw({"ZSCORE", "plankora:z:androidDBRank", "VN"}), std::vector<std::string>{"300"});
}

TEST_F(RedisDatabaseTest, APlayerEntryIsAHashOfItsFields) {
    ASSERT_TRUE(server.Start());
    platform::RealtimeDatabase db(std::make_unique<platform::RedisTreeStore>(Endpoint()));
    auto entry = db.RootReference().Child("androiUserDatadDBRoot/Player");
    ASSERT_TRUE(Await(db, [&](auto l, auto d) { entry.SetJsonAsync(R"({"level": 12, "score": 4})", l, d); }).success);
    // The whole path, slash included, is one key, and the fields of the entry are the fields of
    // the hash. HGETALL answers with names and values in turn.
    auto fields = Raw({"HGETALL", "plankora:f:androiUserDatadDBRoot/Player"});
    EXPECT_EQ(fields, (std::vector<std::string>{"level", "12", "score", "4"}));
    // The query has to find the entry through its stored level. One entry matches, so the limit of
    // 3 cuts nothing off.
    auto query = Await(db, [&](auto l, auto d) {
        db.RootReference()
            .Child("androiUserDatadDBRoot")
            .OrderByChild("level")
            .EqualTo(12)
            .LimitToFirst(3)
            .GetValueAsync(l, d);
    });
    // An ASSERT, because the next line takes the first child and must not run on an empty list.
    ASSERT_EQ(query.snapshot.ChildrenCount(), 1u);
    EXPECT_EQ(query.snapshot.Children()[0].Key(), "Player");
}

TEST_F(RedisDatabaseTest, KeysAreBuiltOnlyFromCheckedParts) {
    ASSERT_TRUE(server.Start());
    platform::RealtimeDatabase db(std::make_unique<platform::RedisTreeStore>(Endpoint()));
    // The colon separates the parts of a server key such as plankora:z:androidDBRank, so it may
    // not occur inside a path. A space, a star, a line break and bytes outside ASCII are refused
    // as well.
    for (const char* bad : {"androidDBRank/U:S", "androidDBRank/U S", "androidDBRank/*", "a\nb/x", "rank/\xc3\xa9"}) {
        SCOPED_TRACE(bad);
        auto result = Await(db, [&](auto l, auto d) { db.RootReference().Child(bad).SetIntAsync(1, l, d); });
        EXPECT_FALSE(result.success);
        EXPECT_NE(result.error.find("invalid path"), std::string::npos);
    }
    // Lists all keys on the server, so an empty answer shows that none of the refused requests
    // wrote anything.
    EXPECT_TRUE(Raw({"KEYS", "*"}).empty());
}

TEST_F(RedisDatabaseTest, TheSettingsChooseTheServerAndItsLoginWhichIsNeverLogged) {
    ASSERT_TRUE(server.Start(PASSWORD));
    UseRedisSettings(PASSWORD, server.Port());
    // The settings must be in place before this call, since it opens the database they describe.
    // Its origin names host, port and prefix but leaves out the user and password.
    platform::RealtimeDatabase& db = platform::ReportingServices::Database();
    EXPECT_EQ(db.Origin(), "redis://127.0.0.1:" + std::to_string(server.Port()) + "/plankora");
    auto write =
        Await(db, [&](auto l, auto d) { db.RootReference().Child("androidWinCount/FR").SetIntAsync(3, l, d); });
    EXPECT_TRUE(write.success) << write.error;

    UseRedisSettings("wrong-password", server.Port());
    // Asking again after the change gives a database with the new login. From here on the test
    // uses only this reference, not the earlier one.
    platform::RealtimeDatabase& refused = platform::ReportingServices::Database();
    auto denied = Await(
        refused, [&](auto l, auto d) { refused.RootReference().Child("androidWinCount/FR").GetValueAsync(l, d); });
    EXPECT_FALSE(denied.success);
    EXPECT_EQ(denied.error, "the shared database refused the login");
    // Both passwords are looked for, the accepted one and the refused one, because an error path
    // could also write the login out.
    EXPECT_FALSE(Logged(PASSWORD));
    EXPECT_FALSE(Logged("wrong-password"));
}

TEST_F(RedisDatabaseTest, MissingOrBadSettingsKeepTheLocalFile) {
    // A null member means that the setting is not set at all, which is different from a setting
    // with a bad value.
    struct Case {
        const char* name;
        const char* backend;
        const char* redis;
    };
    const Case cases[] = {
        {"default", nullptr, nullptr},
        {"no host", "\"redis\"", R"({"port": 6379, "key_prefix": "plankora"})"},
        {"prefix with a separator", "\"redis\"", R"({"host": "127.0.0.1", "port": 6379, "key_prefix": "a:b"})"},
        {"unknown backend", "\"cloud\"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the services back to local and empties the settings, so that no case starts from
        // the choice made by the one before it.
        platform::ReportingServices::UseLocal();
        engine::Settings::Clear();
        if (c.backend) engine::Settings::Set(platform::RealtimeDatabase::SETTING_BACKEND, c.backend);
        if (c.redis) engine::Settings::Set(platform::RealtimeDatabase::SETTING_REDIS, c.redis);
        // For the local store the origin is the path of its file, so this one comparison shows
        // that the fallback was taken.
        EXPECT_EQ(platform::ReportingServices::Database().Origin(), dataDir + "/" + platform::RealtimeDatabase::FILE);
    }
}

TEST_F(RedisDatabaseTest, AServerThatIsDownFailsTheRequestAndTheNextOneConnectsAgain) {
    ASSERT_TRUE(server.Start());
    platform::RealtimeDatabase db(std::make_unique<platform::RedisTreeStore>(Endpoint()));
    auto counter = db.RootReference().Child("androidTotalUserdDB1/totalUser");
    ASSERT_TRUE(Await(db, [&](auto l, auto d) { counter.IncrementAsync(1, l, d); }).committed);
    // The database object stays alive while its server goes away, so the next request meets a
    // connection that has died.
    server.Stop();
    auto down = Await(db, [&](auto l, auto d) { counter.IncrementAsync(1, l, d); });
    EXPECT_FALSE(down.success);
    EXPECT_FALSE(down.committed);
    ASSERT_TRUE(server.Restart());
    auto back = Await(db, [&](auto l, auto d) { counter.IncrementAsync(1, l, d); });
    EXPECT_TRUE(back.committed) << back.error;
    // The count was 1 before the stop and the last increment makes it 2. A 3 would mean that the
    // failed request had been applied after all, and a 1 that the first count was lost in the
    // restart.
    EXPECT_EQ(back.snapshot.GetInt64(), 2);
}

// A server on 127.0.0.1 that takes one connection and reads what comes without a byte of answer, until
// the test releases it (at the latest when it goes).
class SilentServer {
public:
    SilentServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system for a free one. After
        // bind, getsockname writes the chosen port back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The steps are joined by ||, so the first one that fails ends the chain and the later
        // calls are not made.
        if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listen_, 4) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no listening socket";
        port_ = ntohs(address.sin_port);
        // Started last, because Serve reads listen_ as soon as it runs.
        thread_ = std::thread([this] { Serve(); });
    }
    ~SilentServer() {
        // The order matters: the flag ends the loop in Serve, join waits for that, and only then
        // is the listening socket closed, when no thread polls it any more.
        Release();
        thread_.join();
        ::close(listen_);
    }
    int Port() const { return port_; }
    bool WaitReceived() {
        // Up to 1000 waits of 10 ms, so about ten seconds, after which it returns false if nothing
        // has arrived.
        for (int i = 0; i < 1000 && !received_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return received_;
    }
    bool Holding() const { return !released_; }
    void Release() { released_ = true; }

private:
    // Polls the listening socket until a client is accepted, and from then on only that
    // connection. Whatever arrives is read and dropped.
    void Serve() {
        int connection = -1;
        char buffer[4096];
        while (!released_) {
            pollfd p{connection < 0 ? listen_ : connection, POLLIN, 0};
            // The 20 ms limit brings the loop back to look at released_ even when nothing arrives,
            // so a release is noticed soon.
            if (::poll(&p, 1, 20) <= 0) continue;
            if (connection < 0) {
                connection = ::accept(listen_, nullptr, nullptr);
            } else if (::recv(connection, buffer, sizeof buffer, 0) > 0) {
                received_ = true;
            } else {
                break;  // the client closed its end
            }
        }
        if (connection >= 0) ::close(connection);
    }

    int listen_ = -1;
    int port_ = 0;
    // Both flags are shared between the test's threads and the serving thread, hence the atomics.
    std::atomic<bool> received_{false};
    std::atomic<bool> released_{false};
    std::thread thread_;
};

using RedisStoreStopTest = PlatformTest;

// The database goes (the game ends) while the shared server holds a request unanswered: it goes at
// once, however long the request's time-out, instead of keeping the exit waiting for it.
TEST_F(RedisStoreStopTest, ADatabaseGoesAtOnceWhileTheServerHoldsARequest) {
    SilentServer server;
    platform::RedisEndpoint endpoint;
    endpoint.host = "127.0.0.1";
    endpoint.port = server.Port();
    endpoint.keyPrefix = "plankora";
    // Well above the 5 seconds allowed below, so the test cannot pass just because the request
    // timed out.
    endpoint.timeoutSeconds = 30;
    auto db = std::make_unique<platform::RealtimeDatabase>(std::make_unique<platform::RedisTreeStore>(endpoint));
    engine::Liveness owner;
    db->RootReference().Child("androidTotalUserdDB1/totalUser").GetValueAsync(owner.Watch(),
                                                                              [](const DatabaseResult&) {});
    // Waits until bytes of the client have reached the server. Without this the database could be
    // destroyed before it had anything in flight, and the test would show nothing.
    ASSERT_TRUE(server.WaitReceived());

    // Destroyed on another thread, so that this one can limit the wait and report a failure
    // instead of hanging along with it.
    auto gone = std::async(std::launch::async, [&db] { db.reset(); });
    EXPECT_TRUE(gone.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
        << "the database waited for the server's answer";
    // Shows that the server had not let go by then, so the database did not get away because its
    // connection was closed.
    EXPECT_TRUE(server.Holding());
    // Closes the connection, which ends a read that is still waiting for an answer, before this
    // thread waits for the destruction without a limit.
    server.Release();
    gone.wait();
    engine::MainThreadDispatcher::Clear();
}

}  // namespace
