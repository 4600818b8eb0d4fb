#include <optional>

#include "PlatformFixture.h"
#include "engine/core/Dispatch.h"
#include "platform/LocalShareSheet.h"
#include "platform/ScriptedShareSheet.h"

using platform::ShareRequest;
using platform::ShareResult;

namespace {

class ShareSheetTest : public PlatformTest {};

TEST_F(ShareSheetTest, ScriptedResultsComeInOrderThenTheDefault) {
    platform::ScriptedShareSheet sheet;
    sheet.QueueResult(ShareResult::Cancelled);
    sheet.QueueResult(ShareResult::Shared);
    sheet.defaultResult = ShareResult::Cancelled;
    std::vector<ShareResult> results;
    for (int i = 0; i < 4; ++i)
        sheet.Share({"Plankora", "Help me this nut.", "https://example.invalid/game"},
                    [&](ShareResult r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "answers arrive through the main-thread queue";
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Cancelled, ShareResult::Shared, ShareResult::Cancelled,
                                                 ShareResult::Cancelled}));
    ASSERT_EQ(sheet.Requests().size(), 4u);
    EXPECT_EQ(sheet.Requests()[0].text, "Help me this nut.");
    EXPECT_EQ(sheet.Requests()[0].link, "https://example.invalid/game");
}

TEST_F(ShareSheetTest, HeldAnswersWaitForTheTest) {
    platform::ScriptedShareSheet sheet;
    sheet.holdAnswers = true;
    std::vector<ShareResult> results;
    sheet.Share({"t", "a", ""}, [&](ShareResult r) { results.push_back(r); });
    sheet.Share({"t", "b", ""}, [&](ShareResult r) { results.push_back(r); });
    engine::MainThreadDispatcher::Drain();
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(sheet.HeldCount(), 2u);
    EXPECT_TRUE(sheet.Resolve(ShareResult::Shared));
    EXPECT_TRUE(sheet.Resolve(ShareResult::Cancelled));
    EXPECT_FALSE(sheet.Resolve(ShareResult::Shared));
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Shared, ShareResult::Cancelled}));
}

TEST_F(ShareSheetTest, StandInWithoutAPanelReportsCancelled) {
    platform::LocalShareSheet sheet;
    std::optional<ShareResult> result;
    sheet.Share({"Plankora", "Help me this nut.", "https://example.invalid"}, [&](ShareResult r) { result = r; });
    engine::MainThreadDispatcher::Drain();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, ShareResult::Cancelled) << "nobody could have shared";
}

TEST_F(ShareSheetTest, AnswerForADestroyedStandInIsDropped) {
    auto sheet = std::make_unique<platform::LocalShareSheet>();
    int calls = 0;
    sheet->Share({"t", "x", ""}, [&](ShareResult) { ++calls; });
    sheet.reset();
    engine::MainThreadDispatcher::Drain();
    EXPECT_EQ(calls, 0);
}

}  // namespace
