/*
 * Puts the same requests to a realtime database over two stores, an embedded file and a
 * redis-server, and expects the same answers from both. Requests are asynchronous: a test starts
 * one with a weak handle from owner, waits until the database is idle and then drains the
 * main-thread queue, which is where the completion runs. Await wraps that order, so that most
 * tests read like plain calls. A second, local-only suite reuses the fixture to check that a file
 * which cannot be loaded is set aside and the tree starts empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "PlatformFixture.h"
#include "support/RedisTestServer.h"
#include "engine/core/Log.h"
#include "platform/RealtimeDatabase.h"
#include "platform/RedisTreeStore.h"

using platform::DatabaseResult;
using platform::DataSnapshot;

namespace {

// Binary mode keeps line ends as they are, so a comparison is byte for byte. A file that does not
// open gives an empty string, which then fails a comparison with the expected text.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class Backend { Local, Redis };

// The same requests against the embedded file and against a redis-server started for the test.
class RealtimeDatabaseTest : public PlatformTest, public testing::WithParamInterface<Backend> {
protected:
    // The base set-up runs first because path is built from dataDir. On the Redis side the server
    // has to be up before Open, since Endpoint reads its port.
    void SetUp() override {
        PlatformTest::SetUp();
        path = dataDir + "/" + platform::RealtimeDatabase::FILE;
        if (GetParam() == Backend::Redis) {
            // The skip returns from SetUp with db still null. GoogleTest then leaves out the test
            // body but still calls TearDown, which therefore has to cope with a null db and a
            // server that was not started.
            if (!RedisTestServer::Installed()) GTEST_SKIP() << RedisTestServer::NOT_INSTALLED;
            ASSERT_TRUE(server.Start());
        }
        Open();
    }
    void TearDown() override {
        // The client goes before its server, so the database is not left talking to a stopped
        // process while it shuts down.
        db.reset();
        server.Stop();
        PlatformTest::TearDown();
    }
    // The port is read from the server at each call, so this is of use only once the server has
    // started.
    platform::RedisEndpoint Endpoint() const {
        platform::RedisEndpoint endpoint;
        endpoint.host = "127.0.0.1";
        endpoint.port = server.Port();
        endpoint.keyPrefix = "plankora-test";
        return endpoint;
    }
    // A fresh client on the same store.
    void Open() {
        // Dropped first on purpose: with the assignment alone, the new database would be built
        // while the old one still had the same store open.
        db.reset();
        if (GetParam() == Backend::Redis)
            db = std::make_unique<platform::RealtimeDatabase>(std::make_unique<platform::RedisTreeStore>(Endpoint()));
        else
            db = std::make_unique<platform::RealtimeDatabase>(path);
    }
    // Runs one request to its completion on this (the main) thread.
    template <class Start>
    DatabaseResult Await(Start start) {
        // The callback holds a reference to this local, which works because Drain runs it before
        // the return. If no answer comes, the expectations fail and the caller gets a default
        // result instead of reading an empty optional.
        std::optional<DatabaseResult> result;
        start(owner.Watch(), [&result](const DatabaseResult& r) { result = r; });
        EXPECT_TRUE(db->WaitIdle(5));
        engine::MainThreadDispatcher::Drain();
        EXPECT_TRUE(result.has_value());
        return result.value_or(DatabaseResult{});
    }
    DatabaseResult Get(const platform::DatabaseReference& ref) {
        return Await([&](auto l, auto d) { ref.GetValueAsync(l, d); });
    }
    // The value is JSON text, so "12" stores the number 12, and a text value would need its own
    // quotes inside the string.
    DatabaseResult Set(const platform::DatabaseReference& ref, const std::string& json) {
        return Await([&](auto l, auto d) { ref.SetJsonAsync(json, l, d); });
    }
    // Keeps the order of the snapshot's children, so comparing the list checks the sorting as well
    // as the membership.
    static std::vector<std::string> Keys(const DataSnapshot& s) {
        std::vector<std::string> keys;
        for (const auto& c : s.Children()) keys.push_back(c.Key());
        return keys;
    }

    std::string path;
    RedisTestServer server;
    std::unique_ptr<platform::RealtimeDatabase> db;
    // Handles from Watch let completions run while this object lives. As a fixture member it
    // outlasts the requests a test makes with it.
    engine::Liveness owner;
};

// The result becomes the end of the test's name, as in TheTreeSurvivesARestart/LocalFile.
// GoogleTest accepts only letters, digits and underscores here.
std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Redis ? "Redis" : "LocalFile";
}

INSTANTIATE_TEST_SUITE_P(Backends, RealtimeDatabaseTest, testing::Values(Backend::Local, Backend::Redis), BackendName);

TEST_P(RealtimeDatabaseTest, SetThenReadOnceReturnsTheValueAndAbsentPathsReadNull) {
    auto root = db->RootReference();
    ASSERT_TRUE(Set(root.Child("CountryWin/FR"), "12").success);
    ASSERT_TRUE(Await([&](auto l, auto d) { root.Child("user/Player/name").SetStringAsync("Ana", l, d); }).success);
    auto fr = Get(root.Child("CountryWin/FR"));
    EXPECT_TRUE(fr.success);
    EXPECT_EQ(fr.snapshot.Key(), "FR");
    EXPECT_EQ(fr.snapshot.GetInt64(), 12);
    EXPECT_EQ(Get(root.Child("user")).snapshot.Child("Player/name").GetString(), "Ana");
    auto missing = Get(root.Child("CountryWin/DE"));
    EXPECT_TRUE(missing.success);
    // An absent path is a successful read of null, not a failed request, so callers have to tell
    // the two apart by success and Exists.
    EXPECT_FALSE(missing.snapshot.Exists());
    EXPECT_EQ(missing.snapshot.ValueJson(), "null");
    // Player was the one child of user, so removing it leaves user empty, and the read below finds
    // no user either.
    ASSERT_TRUE(Await([&](auto l, auto d) { root.Child("user/Player").RemoveValueAsync(l, d); }).success);
    EXPECT_FALSE(Get(root.Child("user")).snapshot.Exists());  // emptied parents go too
}

TEST_P(RealtimeDatabaseTest, ANumberPastTheWholeRangeReadsSaturatedAndAFractionIsCut) {
    auto root = db->RootReference();
    // 1e300 is far past INT64_MAX, so it reads as that limit, and -1e300 as INT64_MIN. Fractions
    // are cut toward zero: -3.5 gives -3, where rounding down would give -4.
    const std::pair<const char*, int64_t> cases[] = {
        {"1e300", INT64_MAX}, {"-1e300", INT64_MIN}, {"12.75", 12}, {"-3.5", -3}, {"9223372036854775807", INT64_MAX}};
    for (const auto& [json, expected] : cases) {
        ASSERT_TRUE(Set(root.Child("CountryWin/FR"), json).success) << json;
        EXPECT_EQ(Get(root.Child("CountryWin/FR")).snapshot.GetInt64(), expected) << json;
    }
    // A transaction that adds to such a count starts from the saturated value.
    ASSERT_TRUE(Set(root.Child("total/install"), "1e300").success);
    auto added = Await([&](auto l, auto d) {
        root.Child("total/install").RunTransactionAsync([](platform::MutableData& data) {
            // Writes 1 only if the stored 1e300 was handed over as INT64_MAX, so the 1 read back
            // below proves what the function saw. The 0 argument is the value for a path that
            // holds nothing.
            data.SetInt64(data.GetInt64(0) == INT64_MAX ? 1 : 0);
            return true;
        }, l, d);
    });
    ASSERT_TRUE(added.success);
    EXPECT_EQ(Get(root.Child("total/install")).snapshot.GetInt64(), 1);
}

TEST_P(RealtimeDatabaseTest, PushedKeysAreUniqueAndOrderedByCreation) {
    auto list = db->RootReference().Child("installs");
    std::vector<std::string> made;
    for (int i = 0; i < 40; ++i) {
        // The clock moves at 0, 10, 20 and 30 only. Ten keys in a row are thus made with no
        // advance between them, and their order cannot rest on these steps alone.
        if (i % 10 == 0) clock->AdvanceSeconds(1);
        auto child = list.Push();
        made.push_back(child.Key());
        ASSERT_TRUE(Set(child, std::to_string(i)).success);
    }
    // The set drops duplicates, so equal sizes mean that the 40 keys all differ.
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size());
    auto read = Get(list).snapshot;
    EXPECT_EQ(Keys(read), made);
    EXPECT_EQ(read.Children().back().GetInt64(), 39);
}

TEST_P(RealtimeDatabaseTest, ConcurrentIncrementsAreAtomic) {
    auto counter = db->RootReference().Child("total/install");
    int completions = 0;
    // The 200 requests are started without waiting in between. Odd turns add 3 and even turns take
    // 1 away, so the sum is 100 * 3 - 100 = 200, and a lost update would show as another number.
    for (int i = 0; i < 200; ++i)
        counter.IncrementAsync(i % 2 ? 3 : -1, owner.Watch(), [&](const DatabaseResult& r) {
            EXPECT_TRUE(r.committed);
            // A plain int is enough, because the completions run on this thread inside Drain.
            ++completions;
        });
    ASSERT_TRUE(db->WaitIdle(10));
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(completions, 200);
    EXPECT_EQ(Get(counter).snapshot.GetInt64(), 100 * 3 - 100);

    // The function returns 200 < 0, which is false, and that calls the transaction off. This
    // counts as success without a commit, and the snapshot still carries the current value.
    auto aborted = Await([&](auto l, auto d) {
        counter.RunTransactionAsync([](platform::MutableData& data) { return data.GetInt64() < 0; }, l, d);
    });
    EXPECT_TRUE(aborted.success);
    EXPECT_FALSE(aborted.committed);
    EXPECT_EQ(aborted.snapshot.GetInt64(), 200);
}

TEST_P(RealtimeDatabaseTest, QueriesOrderByValueOrChildWithEqualToAndFirstN) {
    auto root = db->RootReference();
    // US and VN tie at 10 so that the key has to decide between them, and JP holds a text, which
    // sorts after the numbers.
    ASSERT_TRUE(Set(root.Child("score"), R"({"FR":30,"US":10,"BR":20,"VN":10,"JP":"x"})").success);
    ASSERT_TRUE(
        Set(root.Child("users"),
            R"({"a":{"level":5,"cc":"FR"},"b":{"level":2,"cc":"US"},"c":{"level":9,"cc":"FR"},"d":{"cc":"FR"}})")
            .success);
    struct Case {
        const char* name;
        platform::DatabaseQuery query;
        std::vector<std::string> keys;
    };
    // Entry d has no level and comes before those that have one: d, then b with 2, a with 5 and c
    // with 9. A limit cuts the list after sorting and filtering, so the first 2 by value are US
    // and VN.
    const std::vector<Case> cases = {
        {"by value", root.Child("score").OrderByValue(), {"US", "VN", "BR", "FR", "JP"}},
        {"by value, first 2", root.Child("score").OrderByValue().LimitToFirst(2), {"US", "VN"}},
        {"by value equal to 10", root.Child("score").OrderByValue().EqualTo(10), {"US", "VN"}},
        {"by child", root.Child("users").OrderByChild("level"), {"d", "b", "a", "c"}},
        {"by child equal to text", root.Child("users").OrderByChild("cc").EqualTo(std::string("FR")), {"a", "c", "d"}},
        {"by child equal, first 1",
         root.Child("users").OrderByChild("cc").EqualTo(std::string("FR")).LimitToFirst(1),
         {"a"}},
        {"nothing there", root.Child("none").OrderByValue(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Await([&](auto l, auto d) { c.query.GetValueAsync(l, d); });
        EXPECT_TRUE(result.success);
        EXPECT_EQ(Keys(result.snapshot), c.keys);
    }
}

TEST_P(RealtimeDatabaseTest, CompletionsRunOnTheMainThreadOnlyWhileTheirOwnerLives) {
    auto ref = db->RootReference().Child("a");
    const auto mainThread = std::this_thread::get_id();
    std::optional<std::thread::id> ranOn;
    // Declared outside the inner block, so the reference in the callback would still be valid if
    // the completion did run.
    int goneCalls = 0;
    {
        // This owner ends with the block, before the queue is drained, so its completion must be
        // dropped even if the request itself was carried out.
        engine::Liveness gone;
        ref.SetIntAsync(1, gone.Watch(), [&](const DatabaseResult&) { ++goneCalls; });
    }
    ref.SetIntAsync(2, owner.Watch(), [&](const DatabaseResult&) { ranOn = std::this_thread::get_id(); });
    ASSERT_TRUE(db->WaitIdle(5));
    EXPECT_FALSE(ranOn.has_value());  // nothing runs before the main thread drains its queue
    engine::MainThreadDispatcher::Drain();
    ASSERT_TRUE(ranOn.has_value());
    EXPECT_EQ(*ranOn, mainThread);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(Get(ref).snapshot.GetInt64(), 2);
}

TEST_P(RealtimeDatabaseTest, TheTreeSurvivesARestart) {
    auto root = db->RootReference();
    ASSERT_TRUE(Set(root.Child("CountryWin/FR"), "7").success);
    ASSERT_TRUE(Await([&](auto l, auto d) { root.Child("CountryWin/US").IncrementAsync(2, l, d); }).committed);
    // The database is closed before the server restarts, and the tree is read through a new one.
    // The values 7 and 2 can then come only from what the store kept.
    db.reset();
    if (GetParam() == Backend::Redis) {
        ASSERT_TRUE(server.Restart());
    }
    Open();
    auto tree = Get(db->RootReference().Child("CountryWin")).snapshot;
    EXPECT_EQ(tree.Child("FR").GetInt64(), 7);
    EXPECT_EQ(tree.Child("US").GetInt64(), 2);
}

// The embedded store's own file handling.
class LocalFileDatabaseTest : public RealtimeDatabaseTest {};
// Tests belong to the suite they name, so deriving the fixture does not run the parent's tests
// again; this suite needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(LocalOnly, LocalFileDatabaseTest, testing::Values(Backend::Local), BackendName);

TEST_P(LocalFileDatabaseTest, AnUnreadableFileIsKeptAndTheTreeStartsEmpty) {
    // Closed before the file is written by hand, so that no open database shares it. The inner
    // block then closes the stream, which puts the text on disk before the next database opens it.
    db.reset();
    {
        std::ofstream out(path);
        out << "{\"CountryWin\": {\"FR\": 3";
    }
    std::vector<std::string> errors;
    // The sink refers to a local list, so it has to be removed before the test returns. It is in
    // place before the database is built, to catch an error raised at any point up to the first
    // answer.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
    db = std::make_unique<platform::RealtimeDatabase>(path);
    auto read = Get(db->RootReference());
    engine::Log::RemoveSink(sink);
    EXPECT_TRUE(read.success);
    EXPECT_EQ(read.snapshot.ChildrenCount(), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Database Error:"), std::string::npos);
    EXPECT_EQ(ReadAll(path + ".unreadable"), "{\"CountryWin\": {\"FR\": 3");
    ASSERT_TRUE(Set(db->RootReference().Child("x"), "1").success);
    EXPECT_EQ(ReadAll(path + ".unreadable"), "{\"CountryWin\": {\"FR\": 3");  // the kept copy is not overwritten
}

// A tree nested far deeper than the database allows would be copied and written recursively on
// every request until the worker's stack overflows: it is kept aside as unreadable instead.
TEST_P(LocalFileDatabaseTest, AFileNestedTooDeepIsKeptAsUnreadableAndTheTreeStartsEmpty) {
    db.reset();
    const std::size_t depth = 200000;
    // The brackets balance and the text is well-formed JSON, so depth alone is the reason to
    // refuse it: the object plus 200000 arrays.
    const std::string text = "{\"CountryWin\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
    {
        std::ofstream out(path);
        out << text;
    }
    int errors = 0;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
        if (level == engine::LogLevel::Error && m.find("Database Error:") != std::string_view::npos) ++errors;
    });
    db = std::make_unique<platform::RealtimeDatabase>(path);
    auto read = Get(db->RootReference());
    engine::Log::RemoveSink(sink);
    EXPECT_TRUE(read.success);
    EXPECT_EQ(read.snapshot.ChildrenCount(), 0u);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ReadAll(path + ".unreadable"), text);
    // Nesting as deep as the database allows still loads.
    db.reset();
    // The enclosing object takes one level itself, so MAX_DEPTH - 1 arrays inside it make exactly
    // MAX_DEPTH levels, the deepest file expected to load.
    const std::size_t allowed = platform::RealtimeDatabase::MAX_DEPTH - 1;
    {
        std::ofstream out(path);
        out << "{\"a\": " + std::string(allowed, '[') + std::string(allowed, ']') + "}";
    }
    db = std::make_unique<platform::RealtimeDatabase>(path);
    EXPECT_TRUE(Get(db->RootReference().Child("a")).snapshot.Exists());
}

TEST_P(RealtimeDatabaseTest, BadPathsAndScriptedFailuresFailTheRequestWithoutTouchingTheTree) {
    auto root = db->RootReference();
    // The refused paths hold a character such as '.', '#', '$' or '[', or an empty part, as in
    // "a//b" or after the last slash of "a/b/". The refusal arrives as a failed result, through
    // the usual completion.
    for (const char* bad : {"CountryWin/F.R", "a//b", "a/b/", "x#", "$key", "[0]"}) {
        SCOPED_TRACE(bad);
        auto result = Set(root.Child(bad), "1");
        EXPECT_FALSE(result.success);
        EXPECT_NE(result.error.find("invalid database path"), std::string::npos);
    }
    db->ScriptFailure("permission denied");
    auto failed = Set(root.Child("ok"), "1");
    EXPECT_FALSE(failed.success);
    EXPECT_EQ(failed.error, "permission denied");
    db->ScriptFailure("");
    // One count at the root covers the refused paths and the scripted failure together: a write
    // that got through would show up as a child.
    EXPECT_EQ(Get(root).snapshot.ChildrenCount(), 0u);
    EXPECT_FALSE(Await([&](auto l, auto d) { root.Child("v").SetJsonAsync("{not json", l, d); }).success);
}

}  // namespace
