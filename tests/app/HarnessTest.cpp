/*
 * Drives a small hand-built screen through GameHarness with simulated pointer, wheel and key
 * input, then checks what the UI did in response. The fixture registers the screen as a scene and
 * starts the harness on it with the game's own scenes left out, so the screen depends only on the
 * engine's UI classes. The tests find objects by slash-separated paths from a canvas name, so
 * renaming an object in the builder breaks those lookups. Click yields an assertion result whose
 * message gives the reason for a refused press, and the tests match fragments of that text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/GameHarness.h"
#include "support/TempFolder.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputBlocker.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"

using engine::UIFactory;
using engine::UIStyle;
using engine::Vector2;

namespace {

// A small screen: a title, a Play button counting its presses, a locked button, a list of levels, a
// name field, and a popup (dim layer, panel, message, Close) shown by Play with a pop-in animation.
void BuildFixture() {
    engine::Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    engine::Transform* root = canvas->transform();
    engine::Image* background = UIFactory::CreateImage(root, "Background", {0, 0}, {0, 0}, engine::Color(0.45f, 0.72f, 0.95f, 1));
    background->rectTransform()->Stretch();
    // Keeps this full-screen picture out of pointer hit tests, so it can't be what a press lands
    // on.
    background->raycastTarget = false;
    UIFactory::CreateText(root, "Title", "Plankora", 110, {0, 760}, {900, 160}, UIStyle::TEXT_LIGHT,
                          engine::TextAnchor::MiddleCenter, true)
        ->shadowColor = UIStyle::TEXT_SHADOW;
    // The markup matters: the first test reads this text both raw and with its tags stripped, and
    // the play listener must rebuild the same string around the new number.
    engine::Text* counter = UIFactory::CreateText(root, "Counter", "Played <color=#ffd23f>0</color> times",
                                                  UIStyle::BODY_SIZE, {0, 600}, {900, 80}, UIStyle::TEXT_LIGHT);
    engine::Button* play = UIFactory::CreateButton(root, "Play", "PLAY", {0, -560}, {560, 170});
    // Stays visible but can't be pressed, which gives the refusal test its "not interactable"
    // case.
    UIFactory::CreateButton(root, "Locked", "LOCKED", {0, -780}, {420, 130}, UIStyle::SECONDARY)->interactable = false;
    // Twenty rows of 130 need at least 2600 units in a view 760 high, so at least 1840 units can
    // scroll. The drag test's offset of a little over 400 therefore never reaches the end of the
    // list, where it would be cut short.
    engine::ScrollRect* list = UIFactory::CreateScrollView(root, "Levels", {0, 80}, {760, 760});
    for (int i = 1; i <= 20; ++i)
        UIFactory::CreateButton(list->content->transform(), "Level" + std::to_string(i), "Level " + std::to_string(i),
                                {0, 0}, {680, 130}, i % 2 ? UIStyle::ACCENT : UIStyle::SECONDARY);
    UIFactory::CreateInputField(root, "Name", "Your name", {0, -330}, {700, 110});

    // Order 10 draws this canvas over the first one, so the dim layer takes a press aimed at Play
    // while the popup is open.
    engine::Canvas* popupCanvas = UIFactory::CreateCanvas("PopupCanvas", 10);
    engine::GameObject* popupRoot = UIFactory::CreateRect(popupCanvas->transform(), "Popup", {0, 0}, {0, 0})->gameObject();
    popupRoot->GetComponent<engine::RectTransform>()->Stretch();
    UIFactory::CreateDim(popupRoot->transform());
    engine::Image* panel = UIFactory::CreatePanel(popupRoot->transform(), "Panel", {0, 0}, {860, 700});
    UIFactory::CreateText(panel->transform(), "Message", "Level <b>1</b> unlocked!", UIStyle::TITLE_SIZE, {0, 120},
                          {760, 200}, UIStyle::TEXT_DARK, engine::TextAnchor::MiddleCenter, true);
    engine::Button* close = UIFactory::CreateButton(panel->transform(), "Close", "CLOSE", {0, -200}, {420, 140},
                                                    UIStyle::DANGER);
    auto* animator = panel->gameObject()->AddComponent<engine::UIAnimator>();
    animator->AddState("ShowPopup", engine::UIMotion::PopIn, 0.3f);
    // Closing only deactivates the popup, so the same objects serve each later opening and their
    // paths stay valid.
    popupRoot->SetActive(false);

    engine::Ref<engine::Text> counterRef(counter);
    // The listeners run after this function has returned and capture by value. A plain int would
    // be a read-only copy inside the lambda, while the shared pointer lets each press raise the
    // same number.
    auto presses = std::make_shared<int>(0);
    engine::Ref<engine::GameObject> popupRef(popupRoot);
    engine::Ref<engine::UIAnimator> animatorRef(animator);
    play->onClick.AddListener([=] {
        ++*presses;
        counterRef->SetText("Played <color=#ffd23f>" + std::to_string(*presses) + "</color> times");
        popupRef->SetActive(true);
        animatorRef->Play("ShowPopup");
    });
    close->onClick.AddListener([=] { popupRef->SetActive(false); });
}

class HarnessTest : public testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before Start, which asks for the scene by this name.
        engine::SceneManager::Register(90, "HarnessFixture", BuildFixture);
        GameHarness::Options options;
        options.registerGameScenes = false;
        harness.Start("HarnessFixture", options);
    }
    GameHarness harness;
};

}  // namespace

// Walks one full round: press Play, find Play covered by the popup, close the popup, press Play
// again. The count goes 0, 1, 1, 2, so the refused press in the middle must leave it unchanged.
TEST_F(HarnessTest, ClicksThroughTheScreenLikeAPlayer) {
    EXPECT_EQ(harness.ReadText("Canvas/Counter", true), "Played 0 times");
    ASSERT_TRUE(harness.Click("Canvas/Play"));
    EXPECT_EQ(harness.ReadText("Canvas/Counter", true), "Played 1 times");
    EXPECT_EQ(harness.ReadText("Canvas/Counter"), "Played <color=#ffd23f>1</color> times");
    EXPECT_TRUE(harness.Find("PopupCanvas/Popup")->activeInHierarchy());
    EXPECT_EQ(harness.ReadText("PopupCanvas/Popup/Panel/Message", true), "Level 1 unlocked!");

    // The popup's dim layer covers the screen below.
    testing::AssertionResult covered = harness.Click("Canvas/Play");
    EXPECT_FALSE(covered);
    EXPECT_NE(std::string(covered.message()).find("covered by 'PopupCanvas/Popup/Dim'"), std::string::npos)
        << covered.message();
    EXPECT_EQ(harness.ReadText("Canvas/Counter", true), "Played 1 times");

    // The pop-in lasts 0.3 s, so 0.35 s lets the panel finish growing before Close is pressed at
    // its final place.
    harness.Advance(0.35f);
    ASSERT_TRUE(harness.Click("PopupCanvas/Popup/Panel/Close"));
    EXPECT_FALSE(harness.Find("PopupCanvas/Popup")->activeInHierarchy());
    ASSERT_TRUE(harness.Click("Canvas/Play"));
    EXPECT_EQ(harness.ReadText("Canvas/Counter", true), "Played 2 times");
}

TEST_F(HarnessTest, RefusesButtonsAPlayerCouldNotPress) {
    struct Case {
        const char* path;
        const char* reason;
    };
    harness.Find("Canvas/Play")->GetComponent<engine::Image>()->raycastTarget = true;
    // Each path fails for a different reason, and the fragment must appear in the message, so a
    // refusal for the wrong reason fails too. Close counts as hidden because the popup has not
    // been opened in this test; Title exists but is plain text.
    const Case cases[] = {
        {"Canvas/Locked", "not interactable"},
        {"PopupCanvas/Popup/Panel/Close", "hidden (inactive)"},
        {"Canvas/Nothing", "no object at"},
        {"Canvas/Title", "has no Button"},
    };
    for (const Case& c : cases) {
        testing::AssertionResult r = harness.Click(c.path);
        EXPECT_FALSE(r) << c.path;
        EXPECT_NE(std::string(r.message()).find(c.reason), std::string::npos) << r.message();
    }
    // An input blocker above everything blocks the Play button.
    engine::Canvas* top = UIFactory::CreateCanvas("Blocker", 1000);
    // The blocker sits on a canvas of order 1000, above both the screen and the popup canvas at
    // 10. The popup is still closed, so the blocker alone accounts for the refusal.
    engine::InputBlocker::Create(top->transform(), true);
    testing::AssertionResult blocked = harness.Click("Canvas/Play");
    EXPECT_FALSE(blocked);
    EXPECT_NE(std::string(blocked.message()).find("covered by 'Blocker/InputBlocker'"), std::string::npos)
        << blocked.message();
}

TEST_F(HarnessTest, DragsScrollTheListAndTypingFillsTheField) {
    auto* scroll = harness.Get<engine::ScrollRect>("Canvas/Levels");
    ASSERT_NE(scroll, nullptr);
    Vector2 centre = harness.ScreenCentre("Canvas/Levels");
    // Lowering the pointer's y by 400 raises the content offset by 400, so here the list follows
    // the pointer one to one, within a unit.
    harness.Drag(centre, centre - Vector2{0, 400});
    EXPECT_NEAR(scroll->contentOffset().y, 400, 1);
    // The drag ended 400 units from the centre, past the view's half height of 380. The pointer
    // has to return over the list before the wheel can scroll it.
    harness.PointerMove(centre);
    // One notch of -1 adds one scrollSensitivity to the offset the drag left.
    harness.Wheel(-1);
    EXPECT_NEAR(scroll->contentOffset().y, 400 + scroll->scrollSensitivity, 1);
    // A level scrolled into view can be clicked; one scrolled out cannot.
    EXPECT_FALSE(harness.Click("Canvas/Levels/Viewport/Content/Level1"));
    // Back at offset 0 the first row is inside the viewport again, so the same path that was just
    // refused now accepts a click.
    scroll->ScrollToOffset({0, 0});
    EXPECT_TRUE(harness.Click("Canvas/Levels/Viewport/Content/Level1"));

    auto* field = harness.Get<engine::InputField>("Canvas/Name");
    // Typing needs a focused field, so the tap comes first and the focus check stops the test
    // before any key is sent.
    harness.Tap(harness.ScreenCentre("Canvas/Name"));
    ASSERT_TRUE(field->isFocused());
    // Shift is still down in the frame that sees B pressed, which makes the letter a capital.
    // Releasing both only after that frame keeps the press and the release in separate frames.
    engine::Input::InjectKeyDown(engine::KeyCode::LeftShift);
    engine::Input::InjectKeyDown(engine::KeyCode::B);
    harness.Frames(1);
    engine::Input::InjectKeyUp(engine::KeyCode::B);
    engine::Input::InjectKeyUp(engine::KeyCode::LeftShift);
    harness.Frames(1);
    // With shift released the letters are lower case. The field goes from "B" to "Bo", "Bob", back
    // to "Bo" at Backspace, and ends as "Box".
    for (engine::KeyCode k : {engine::KeyCode::O, engine::KeyCode::B, engine::KeyCode::Backspace, engine::KeyCode::X}) {
        engine::Input::InjectKeyDown(k);
        harness.Frames(1);
        engine::Input::InjectKeyUp(k);
        harness.Frames(1);
    }
    EXPECT_EQ(field->text(), "Box");
    // Checks the label drawn on screen as well as the field's own value; the placeholder must give
    // way once there is text.
    EXPECT_EQ(harness.ReadText("Canvas/Name/Text"), "Box");
    EXPECT_FALSE(harness.Find("Canvas/Name/Placeholder")->activeSelf());
}

TEST_F(HarnessTest, RendersTheScreenToPng) {
    ASSERT_TRUE(harness.Click("Canvas/Play"));
    // Lets the 0.3 s pop-in finish, so the picture shows the popup at full size.
    harness.Advance(0.4f);
    TempFolder folder("plankora-harness-shot");
    std::string path = folder / "fixture.png";
    ASSERT_TRUE(harness.Screenshot(path));
    // A size floor only shows that the file holds a fair amount of image data; no pixels are
    // compared.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    // Keep a copy for a person to look at when asked.
    if (const char* keep = std::getenv("PLANKORA_KEEP_SCREENSHOT")) std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
}
