/*
 * Checks the document store's reads, writes, transactions and failures, and the ranking document
 * the game ships. Requests return tasks at once and complete in the background, so a test waits
 * for the store to go idle before it reads a result. Local changes are saved to a file and take
 * precedence over the shipped text when a store is opened again on the same path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "PlatformFixture.h"
#include "engine/assets/Assets.h"
#include "platform/CloudDocumentStore.h"
#include "platform/ReportingServices.h"

namespace {

// The nesting is collection, document, then fields. The numbers are read back as text, and
// "comment" holds a plain string, so it cannot serve as a collection.
constexpr const char* SHIPPED = R"({"GameRank": {"Android": {"US": 10, "VN": 30, "FR": 20}}, "comment": "x"})";

class CloudDocumentStoreTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        path = dataDir + "/" + platform::CloudDocumentStore::FILE;
        store = std::make_unique<platform::CloudDocumentStore>(path, SHIPPED);
    }
    void TearDown() override {
        // The store is dropped before the base fixture takes down what it was built on.
        store.reset();
        PlatformTest::TearDown();
    }
    // These are EXPECT checks because ASSERT needs a function that returns void. A timeout is
    // therefore reported, but the result is still read.
    platform::DocumentSnapshot Finish(const std::shared_ptr<platform::DocumentTask>& task) {
        EXPECT_TRUE(store->WaitIdle(5));
        EXPECT_TRUE(task->IsCompleted());
        EXPECT_FALSE(task->IsFaulted()) << task->Error();
        return task->Result();
    }

    std::string path;
    std::unique_ptr<platform::CloudDocumentStore> store;
};

TEST_F(CloudDocumentStoreTest, AShippedDocumentReadsWithItsFieldsAndAMissingOneDoesNotExist) {
    auto rank = Finish(store->GetDocumentAsync({"GameRank", "Android"}));
    EXPECT_TRUE(rank.exists);
    EXPECT_EQ(rank.ToDictionary(), (std::map<std::string, std::string>{{"FR", "20"}, {"US", "10"}, {"VN", "30"}}));
    EXPECT_FALSE(Finish(store->GetDocumentAsync({"GameRank", "iOS"})).exists);
    EXPECT_FALSE(Finish(store->GetDocumentAsync({"comment", "x"})).exists);
}

TEST_F(CloudDocumentStoreTest, WritesAndTransactionsSurviveARestartAndOverrideTheShippedDocument) {
    Finish(store->RunTransactionAsync({"GameRank", "Android"}, [](bool exists, platform::DocumentFields& fields) {
        EXPECT_TRUE(exists);
        // Fields are text, so the count is parsed and written back: "30" becomes "31". Returning
        // true commits the change.
        fields["VN"] = std::to_string(std::stoll(fields["VN"]) + 1);
        return true;
    }));
    Finish(store->SetDocumentAsync({"notes", "a"}, {{"text", "\"hello\""}}));
    // The new store is built before the assignment destroys the old one, so the writes must
    // already be on disk and cannot wait for the destructor.
    store = std::make_unique<platform::CloudDocumentStore>(path, SHIPPED);
    EXPECT_EQ(Finish(store->GetDocumentAsync({"GameRank", "Android"})).ToDictionary()["VN"], "31");
    // The field was written with JSON quotes, which ToDictionary removes.
    EXPECT_EQ(Finish(store->GetDocumentAsync({"notes", "a"})).ToDictionary()["text"], "hello");
}

TEST_F(CloudDocumentStoreTest, ANotReadyStoreHoldsRequestsAndAScriptedFailureFaultsThem) {
    store->SetReady(false);
    EXPECT_FALSE(store->IsReady());
    auto held = store->GetDocumentAsync({"GameRank", "Android"});
    // Here the wait is meant to time out, since a held request keeps the store from going idle.
    EXPECT_FALSE(store->WaitIdle(0.2));
    EXPECT_FALSE(held->IsCompleted());
    store->SetReady(true);
    EXPECT_TRUE(Finish(held).exists);

    store->ScriptFailure("unavailable");
    auto failed = store->GetDocumentAsync({"GameRank", "Android"});
    ASSERT_TRUE(store->WaitIdle(5));
    EXPECT_TRUE(failed->IsFaulted());
    EXPECT_EQ(failed->Error(), "unavailable");
    // A faulted task can still be read and gives a document that does not exist.
    EXPECT_FALSE(failed->Result().exists);
    store->ScriptFailure("");
    // A slash in the collection name makes the request fault without a scripted failure.
    auto bad = store->GetDocumentAsync({"Game/Rank", "Android"});
    ASSERT_TRUE(store->WaitIdle(5));
    EXPECT_TRUE(bad->IsFaulted());
}

TEST_F(CloudDocumentStoreTest, AnEmptyIdGivesAFreshDocument) {
    auto a = store->Document("GameRank", "");
    auto b = store->Document("GameRank", "");
    EXPECT_EQ(a.collection, "GameRank");
    EXPECT_EQ(a.id.size(), 20u);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(store->Document("GameRank", "Android").id, "Android");
}

TEST_F(CloudDocumentStoreTest, TheGameShipsASensibleRankingDocument) {
    auto& shipped = platform::ReportingServices::Documents();
    auto task = shipped.GetDocumentAsync({"GameRank", "Android"});
    ASSERT_TRUE(shipped.WaitIdle(5));
    auto rank = task->Result();
    ASSERT_TRUE(rank.exists);
    EXPECT_GE(rank.fields.size(), 20u);
    // stoll throws on text that is not a number, so a malformed value fails the test too.
    for (const auto& [code, value] : rank.ToDictionary()) {
        SCOPED_TRACE(code);
        EXPECT_EQ(code.size(), 2u);
        EXPECT_GT(std::stoll(value), 0);
    }
}

}  // namespace
