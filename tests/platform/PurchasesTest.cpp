/*
 * Checks the purchase flow from the request to the grant, both with a scripted store and with the
 * desktop store that asks in a dialog. A purchase reports through two callbacks: the delivery
 * handler receives the paid transaction, and the result callback tells how the purchase ended.
 * Neither fires until the application is stepped, so tests buy, step some frames and then look at
 * the recorded grants and results. Payments are also written to a ledger in the data folder, so a
 * second store over the same folder behaves like the next start of the game.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/LocalPurchases.h"
#include "platform/PlatformOverlay.h"
#include "platform/ScriptedPurchases.h"

using platform::Product;
using platform::ProductKind;
using platform::PurchaseOutcome;
using platform::PurchaseResult;
using platform::PurchaseStatus;
using platform::ScriptedPurchases;
using platform::Transaction;

namespace {

// One product of each kind. The pass can be bought only together with a season name.
std::vector<Product> Table() {
    return {{"gems", ProductKind::Consumable, "Gems", "$0.99"},
            {"no_ads", ProductKind::NonConsumable, "No Ads", "$3.99"},
            {"pass", ProductKind::Season, "Pass", "$4.99"}};
}

class PurchasesTest : public PlatformTest {
protected:
    // A frame is 1/60 of a second, so 30 frames make half a second. The default of three is enough
    // for answers that are due at once.
    void Step(int frames = 3) {
        for (int i = 0; i < frames; ++i) engine::Application::Step(1.0f / 60);
    }
    // A store over the test's data folder whose handler records the grants and, like the game, confirms.
    std::unique_ptr<ScriptedPurchases> Store(bool confirm = true) {
        auto store = std::make_unique<ScriptedPurchases>(Table(), dataDir);
        // The handler captures this raw pointer because store itself is moved out on return. The
        // handler is held by the store, so the pointer stays valid whenever the store calls it.
        ScriptedPurchases* raw = store.get();
        store->SetDeliveryHandler([this, raw, confirm](const Transaction& t) {
            grants.push_back(t);
            // Confirming happens inside the delivery callback, so the store must accept it while
            // it is still delivering. Without confirmation the transaction is delivered again on
            // the next start.
            if (confirm) raw->Confirm(t.transactionId);
        });
        return store;
    }
    std::vector<Transaction> grants;
    std::vector<PurchaseResult> results;
    platform::IPurchases::ResultCallback Record() {
        return [this](const PurchaseResult& r) { results.push_back(r); };
    }
};

struct OutcomeCase {
    const char* name;
    PurchaseOutcome outcome;
    std::vector<PurchaseStatus> statuses;
    // Serves also as the expected number of ledger entries, since a grant and an entry both stand
    // for one payment.
    size_t grants;
};

class PurchaseOutcomeTest : public PurchasesTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(PurchaseOutcomeTest, OnlySuccessGrantsAndOnlyOnce) {
    auto store = Store();
    // Half a second is 30 frames, and the 60 frames stepped below leave room for both the Pending
    // and the final answer.
    store->pendingSeconds = 0.5f;
    store->QueueOutcome(GetParam().outcome);
    ASSERT_TRUE(store->Purchase("gems", Record()));
    EXPECT_TRUE(store->IsPurchasing());
    EXPECT_TRUE(grants.empty()) << "nothing is granted before the store answers";
    Step(60);
    std::vector<PurchaseStatus> statuses;
    for (const auto& r : results) statuses.push_back(r.status);
    EXPECT_EQ(statuses, GetParam().statuses);
    EXPECT_EQ(grants.size(), GetParam().grants);
    EXPECT_FALSE(store->IsPurchasing());
    EXPECT_EQ(store->Ledger().Entries().size(), GetParam().grants) << "only a payment is written down";
    if (GetParam().grants == 1) {
        EXPECT_EQ(grants[0].productId, "gems");
        // The last result is compared because the pending case reports Pending first.
        EXPECT_EQ(results.back().transactionId, grants[0].transactionId);
    }
}

// The last argument turns a row's name into part of the test name, so a row name may contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, PurchaseOutcomeTest,
    testing::Values(OutcomeCase{"success", PurchaseOutcome::Success, {PurchaseStatus::Success}, 1},
                    OutcomeCase{"cancel", PurchaseOutcome::Cancel, {PurchaseStatus::Cancelled}, 0},
                    OutcomeCase{"failure", PurchaseOutcome::Fail, {PurchaseStatus::Failed}, 0},
                    OutcomeCase{"pending", PurchaseOutcome::PendingThenSuccess,
                                {PurchaseStatus::Pending, PurchaseStatus::Success}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchasesTest, TheGrantRunsBeforeTheResultAndAPendingOneWaits) {
    auto store = Store();
    store->pendingSeconds = 1.0f;
    store->QueueOutcome(PurchaseOutcome::PendingThenSuccess);
    std::vector<std::string> order;
    // Takes the place of the handler set by Store. Only the order matters here, so this one
    // confirms nothing and leaves grants alone.
    store->SetDeliveryHandler([&](const Transaction&) { order.push_back("grant"); });
    store->Purchase("gems", [&](const PurchaseResult& r) {
        order.push_back(r.status == PurchaseStatus::Pending ? "pending" : "result");
    });
    // Half a second, which is less than the one second the purchase stays pending. The 40 frames
    // below bring the total to about 1.17 seconds, past that limit.
    Step(30);
    EXPECT_EQ(order, std::vector<std::string>{"pending"});
    EXPECT_TRUE(store->IsPurchasing()) << "a pending purchase is still in flight";
    // The refusal of this call is reported to results through Record, so it does not disturb the
    // recorded order.
    EXPECT_FALSE(store->Purchase("gems", Record()));
    Step(40);
    EXPECT_EQ(order, (std::vector<std::string>{"pending", "grant", "result"}));
}

TEST_F(PurchasesTest, ASecondPurchaseIsRefusedWhileOneIsInFlight) {
    auto store = Store();
    // Keeps the first purchase open until Resolve is called. Otherwise the frames stepped below
    // would answer it.
    store->holdAnswers = true;
    ASSERT_TRUE(store->Purchase("gems", Record()));
    EXPECT_FALSE(store->Purchase("gems", Record()));
    Step();
    ASSERT_EQ(results.size(), 1u);
    // This result belongs to the second call, as the first is still held. A refusal is thus told
    // twice: by the false return and by the callback.
    EXPECT_EQ(results[0].status, PurchaseStatus::Refused);
    EXPECT_EQ(store->Requests().size(), 1u) << "the refused one never reached the store";
    ASSERT_TRUE(store->Resolve(PurchaseOutcome::Success));
    Step();
    EXPECT_EQ(grants.size(), 1u);
    EXPECT_TRUE(store->Purchase("gems", Record())) << "free again once the first one ended";
}

TEST_F(PurchasesTest, UnknownProductsAreRefused) {
    auto store = Store();
    EXPECT_FALSE(store->Purchase("nothing", Record()));
    EXPECT_FALSE(store->Purchase("pass", Record())) << "a season product names its season";
    Step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].status, PurchaseStatus::Refused);
    EXPECT_EQ(results[1].status, PurchaseStatus::Refused);
    EXPECT_TRUE(grants.empty());
}

// Each block is one run of the game. Its store is destroyed at the closing brace, so what the next
// store knows comes from the ledger in dataDir.
TEST_F(PurchasesTest, AKillBetweenPaymentAndConfirmationLosesNothing) {
    {
        auto store = Store(/*confirm=*/false);  // the game dies before it saved the grant
        store->Purchase("gems", Record());
        Step();
        ASSERT_EQ(grants.size(), 1u);
    }
    grants.clear();
    {
        auto store = Store();  // the next start: delivered again, and confirmed this time
        Step();
        ASSERT_EQ(grants.size(), 1u);
        EXPECT_EQ(grants[0].productId, "gems");
        // A repeated delivery keeps the id of the original payment, by which a handler can
        // recognise one it has already granted.
        EXPECT_EQ(grants[0].transactionId, "T1");
    }
    grants.clear();
    {
        auto store = Store();
        Step();
        EXPECT_TRUE(grants.empty()) << "a confirmed transaction is delivered once";
        store->Purchase("gems", Record());
        Step();
        ASSERT_EQ(grants.size(), 1u);
        EXPECT_EQ(grants[0].transactionId, "T2") << "ids stay unique across starts";
    }
}

TEST_F(PurchasesTest, APaymentWithoutAHandlerWaitsForTheNextOne) {
    // Built directly because Store would set a handler. The payment still succeeds and is kept,
    // and the handler set further down receives it on the following frames.
    ScriptedPurchases store(Table(), dataDir);
    store.Purchase("gems", Record());
    Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, PurchaseStatus::Success);
    store.SetDeliveryHandler([&](const Transaction& t) { grants.push_back(t); });
    Step();
    EXPECT_EQ(grants.size(), 1u);
}

TEST_F(PurchasesTest, NonConsumablesAreOwnedForGoodAndRestored) {
    auto store = Store();
    store->Purchase("no_ads", Record());
    // The frames between the purchases are needed: while one is in flight, the next would be
    // refused.
    Step();
    store->Purchase("gems", Record());
    Step();
    store->Purchase("pass", Record(), "S1");
    Step();
    EXPECT_TRUE(store->Owns("no_ads"));
    EXPECT_FALSE(store->Owns("gems"));
    EXPECT_TRUE(store->Owns("pass", "S1"));
    EXPECT_FALSE(store->Owns("pass", "S2"));
    EXPECT_FALSE(store->Purchase("no_ads", Record())) << "already owned";
    Step();
    EXPECT_EQ(results.back().status, PurchaseStatus::Refused);
    EXPECT_TRUE(store->Purchase("pass", Record(), "S2")) << "a new season sells the pass again";
    Step();

    // Drops the grants of the purchases above, so that only the restored deliveries are left to
    // compare.
    grants.clear();
    auto restored = Store();  // another start, then Restore
    restored->Restore();
    Step();
    std::vector<std::string> products;
    for (const auto& t : grants) {
        products.push_back(t.productId + ":" + t.season);
        EXPECT_TRUE(t.restored);
    }
    // The gems are missing because a consumable is not restored. Both seasons of the pass return
    // as separate entries, in the order they were bought, and no_ads has nothing after the colon
    // because it has no season.
    EXPECT_EQ(products, (std::vector<std::string>{"no_ads:", "pass:S1", "pass:S2"}));
}

TEST_F(PurchasesTest, AnUnreadableLedgerIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string path = dataDir + "/" + platform::PurchaseLedger::FILE;
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the store reads it.
    std::ofstream(path) << "{not json";
    auto store = Store();
    EXPECT_TRUE(store->Ledger().Entries().empty());
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    store->Purchase("gems", Record());
    Step();
    EXPECT_EQ(grants.size(), 1u);
}

TEST_F(PurchasesTest, TheProductTableSkipsBadRows) {
    // Of the five rows, the second has no id, the third has an unknown kind and the fourth repeats
    // the id a. That leaves the first a, with its price of $1, and c.
    auto products = platform::PurchaseStore::ParseProducts(
        R"({"products":[{"id":"a","kind":"consumable","price":"$1"},{"kind":"consumable"},)"
        R"({"id":"b","kind":"forever"},{"id":"a","kind":"season"},{"id":"c","kind":"season","price":"$2"}]})");
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].id, "a");
    EXPECT_EQ(products[0].price, "$1");
    EXPECT_EQ(products[1].kind, ProductKind::Season);
    // A document whose root is an array gives an empty table and not an exception.
    EXPECT_TRUE(platform::PurchaseStore::ParseProducts("[1,2]").empty());
}

TEST_F(PurchasesTest, TheShippedTableSellsEachProductOnce) {
    platform::LocalPurchases store;
    // A lower bound, so products can be added to the shipped table without changing this test.
    EXPECT_GE(store.Products().size(), 10u);
    for (const auto& product : store.Products()) EXPECT_FALSE(product.price.empty()) << product.id;
    EXPECT_NE(store.FindProduct("master_pass"), nullptr);
    EXPECT_EQ(store.FindProduct("master_pass")->kind, ProductKind::Season);
}

struct DialogCase {
    const char* name;
    const char* press;  // a button of the dialog, or nothing: the dialog is destroyed
    // Goes into the outcome setting. When empty, the setting is left alone and pressing the buy
    // button leads to success.
    const char* outcomeSetting;
    PurchaseStatus expected;
};

class PurchaseDialogTest : public PurchasesTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(PurchaseDialogTest, TheDesktopStoreAsksWithThePrice) {
    // The checks below compare whole English sentences, built from these texts and from the name
    // and price in Table.
    engine::Localization::Load(PLANKORA_TEST_ASSETS, "en");
    if (*GetParam().outcomeSetting)
        engine::Settings::Set(platform::LocalPurchases::OUTCOME_SETTING,
                              std::string("\"") + GetParam().outcomeSetting + "\"");
    platform::LocalPurchases store(Table(), dataDir);
    store.pendingSeconds = 0.1f;
    store.SetDeliveryHandler([&](const Transaction& t) { grants.push_back(t); });
    store.Purchase("no_ads", Record());
    Step();
    ASSERT_TRUE(platform::PlatformOverlay::IsShowing());
    EXPECT_EQ(engine::GameObject::Find("PlatformOverlay/Dim/Panel/Title")->GetComponent<engine::Text>()->text(),
              "Buy No Ads?");
    EXPECT_EQ(engine::GameObject::Find("PlatformOverlay/Dim/Panel/Message")->GetComponent<engine::Text>()->text(),
              "Price: $3.99");
    EXPECT_TRUE(grants.empty());
    // Choice0 buys and Choice1 cancels. Destroying the overlay without a press must end the
    // purchase as well, as Cancelled, or it would stay in flight and block the next one.
    if (*GetParam().press)
        engine::GameObject::Find(std::string("PlatformOverlay/Dim/Panel/") + GetParam().press)
            ->GetComponent<engine::Button>()
            ->Press();
    else
        engine::Destroy(engine::GameObject::Find("PlatformOverlay"));
    // Half a second, well beyond the 0.1 seconds that the pending case waits.
    Step(30);
    ASSERT_FALSE(results.empty());
    // Only the last result counts, since a pending purchase can report more than once before it
    // ends.
    EXPECT_EQ(results.back().status, GetParam().expected);
    EXPECT_EQ(grants.size(), GetParam().expected == PurchaseStatus::Success ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, PurchaseDialogTest,
    testing::Values(DialogCase{"buy", "Choice0", "", PurchaseStatus::Success},
                    DialogCase{"cancel", "Choice1", "", PurchaseStatus::Cancelled},
                    DialogCase{"closed", "", "", PurchaseStatus::Cancelled},
                    DialogCase{"buy_fails", "Choice0", "fail", PurchaseStatus::Failed},
                    DialogCase{"buy_pending", "Choice0", "pending", PurchaseStatus::Success}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
