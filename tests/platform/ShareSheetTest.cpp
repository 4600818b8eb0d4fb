/*
 * Checks two share sheets through the same Share call, which takes a request and a callback. The
 * scripted one answers with results the test sets, either when the main-thread queue is drained or
 * when the test resolves a held request. The local one puts up an overlay panel, so its tests step
 * the application to see the panel, then press, tap or destroy it and step again to get the
 * answer. Panel objects are looked up by path, so the paths and the button order are checked too.
 */
#include <optional>

#include "PlatformFixture.h"
#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/LocalShareSheet.h"
#include "platform/PlatformOverlay.h"
#include "platform/ScriptedShareSheet.h"

using platform::ShareRequest;
using platform::ShareResult;

namespace {

class ShareSheetTest : public PlatformTest {};

TEST_F(ShareSheetTest, ScriptedResultsComeInOrderThenTheDefault) {
    platform::ScriptedShareSheet sheet;
    // Two results are queued for four requests, so requests 1 and 2 take Cancelled and Shared, and
    // requests 3 and 4 fall back to defaultResult.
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
    // Resolve runs the waiting callback itself, with no Drain in between, and returns false once
    // nothing is held. Both callbacks write to one list, so the check below fixes the order of the
    // results, not which request got which.
    EXPECT_TRUE(sheet.Resolve(ShareResult::Shared));
    EXPECT_TRUE(sheet.Resolve(ShareResult::Cancelled));
    EXPECT_FALSE(sheet.Resolve(ShareResult::Shared));
    EXPECT_EQ(results, (std::vector<ShareResult>{ShareResult::Shared, ShareResult::Cancelled}));
}

// One way for the panel to end and the answer it must give. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct PanelCase {
    const char* name;
    const char* press;  // a button under the panel, or nothing: the panel is destroyed
    ShareResult expected;
};

// The base is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class ShareSheetPanelTest : public ShareSheetTest, public testing::WithParamInterface<PanelCase> {};

TEST_P(ShareSheetPanelTest, StandInAsksThePlayer) {
    engine::Localization::Load(PLANKORA_TEST_ASSETS, "en");
    platform::LocalShareSheet sheet;
    std::optional<ShareResult> result;
    int answers = 0;
    sheet.Share({"Plankora", "Help me this nut.", "https://example.invalid"}, [&](ShareResult r) {
        result = r;
        ++answers;
    });
    engine::Application::Step(1.0f / 60);
    EXPECT_TRUE(platform::PlatformOverlay::IsShowing());
    EXPECT_FALSE(result.has_value());

    auto* title = engine::GameObject::Find("PlatformOverlay/Dim/Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text(), "Plankora");
    auto* message = engine::GameObject::Find("PlatformOverlay/Dim/Panel/Message");
    ASSERT_NE(message, nullptr);
    // The link follows the text on a line of its own.
    EXPECT_EQ(message->GetComponent<engine::Text>()->text(), "Help me this nut.\nhttps://example.invalid");
    auto* shared = engine::GameObject::Find("PlatformOverlay/Dim/Panel/Choice0/Label");
    auto* cancel = engine::GameObject::Find("PlatformOverlay/Dim/Panel/Choice1/Label");
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(shared->GetComponent<engine::Text>()->text(), "Shared");
    EXPECT_EQ(cancel->GetComponent<engine::Text>()->text(), "Cancel");

    // The first character tells an empty string from a button name, so a case must not hold a null
    // pointer here.
    if (*GetParam().press) {
        auto* button = engine::GameObject::Find(std::string("PlatformOverlay/Dim/Panel/") + GetParam().press);
        ASSERT_NE(button, nullptr);
        button->GetComponent<engine::Button>()->Press();
        button->GetComponent<engine::Button>()->Press();  // a second press answers nothing more
    } else {
        // Removing the overlay without a choice must still answer, with Cancelled, so that the
        // caller is not left waiting.
        engine::Destroy(engine::GameObject::Find("PlatformOverlay"));
    }
    // Several frames give a repeated answer the chance to show up in the count, and let the
    // overlay's objects go.
    for (int i = 0; i < 3; ++i) engine::Application::Step(1.0f / 60);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, GetParam().expected);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(platform::PlatformOverlay::IsShowing());
    EXPECT_EQ(engine::GameObject::Find("PlatformOverlay"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Choices, ShareSheetPanelTest,
                         testing::Values(PanelCase{"shared", "Choice0", ShareResult::Shared},
                                         PanelCase{"cancel", "Choice1", ShareResult::Cancelled},
                                         PanelCase{"closed", "", ShareResult::Cancelled}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(ShareSheetTest, PanelTakesTheTapsMeantForTheGameBelow) {
    engine::Renderer::SetScreenSize(1080, 1920);
    engine::EventSystem::Reset();
    auto* game = engine::GameObject::Create("Game")->AddComponent<engine::Canvas>();
    auto* playRect = engine::GameObject::Create("Play", game->transform())->AddComponent<engine::RectTransform>();
    // The button fills the screen, so a tap anywhere reaches it unless the overlay takes it first.
    playRect->Stretch();
    playRect->gameObject()->AddComponent<engine::Image>();
    int gameClicks = 0;
    playRect->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++gameClicks; });

    platform::LocalShareSheet sheet;
    std::optional<ShareResult> result;
    sheet.Share({"Plankora", "Help me this nut.", ""}, [&](ShareResult r) { result = r; });
    engine::Application::Step(1.0f / 60);
    // A click needs both events at the same point: the press, then the release.
    auto tap = [](engine::Vector2 p) {
        engine::EventSystem::Process({p, true, false, true, {}});
        engine::EventSystem::Process({p, false, true, false, {}});
    };
    tap({540, 1800});  // on the dimmed game, outside the panel
    EXPECT_EQ(gameClicks, 0);
    EXPECT_FALSE(result.has_value());

    auto* shared = engine::GameObject::Find("PlatformOverlay/Dim/Panel/Choice0");
    ASSERT_NE(shared, nullptr);
    // Goes through the event system instead of calling Press, which shows that the panel's own
    // buttons can be reached above the game.
    tap(shared->GetComponent<engine::RectTransform>()->WorldCenter());
    engine::Application::Step(1.0f / 60);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, ShareResult::Shared);

    tap({540, 1800});
    EXPECT_EQ(gameClicks, 1) << "the game is reachable again once the panel is gone";
    engine::EventSystem::Reset();
}

}  // namespace
