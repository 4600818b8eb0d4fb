/*
 * Runs popups in a scene that holds one bare canvas, with no game screens, and checks their life
 * from creation to destruction. The layer builds a popup from its registered template, Show puts
 * it on the root's stack and plays its show state, and Hide plays the hide state, then destroys it
 * and drops its stack entry. Nothing moves between calls: time passes just in the harness's Frames
 * and Advance, so each check comes after a wait chosen to fall before or after a state ends. The
 * later tests do the same for a panel with its own close states and for a root placed in the
 * scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"
#include "screens/popup/ExamplePopup.h"
#include "screens/popup/InGamePopupController.h"
#include "screens/popup/PopupController.h"
#include "screens/popup/PopupManager.h"
#include "screens/popup/PopupSystemBombWarning.h"
#include "screens/popup/PopupSystemBooster.h"
#include "support/GameHarness.h"

using ZumoPlugins::InGamePopupController;

namespace {

// A popup kind no root has a template for.
class PopupWithoutTemplate : public ZumoPlugins::SingletonPopup<PopupWithoutTemplate> {};

// A kind whose show the tests call with every option, with a pop-in of 0.3 s and a pop-out of 0.2 s.
class LabPopup : public ZumoPlugins::SingletonPopup<LabPopup> {
public:
    // Takes the overlay flag first so a test can leave the callbacks out. Show wants them in
    // another order, and both are moved into it.
    void Open(bool overlayOn, std::function<void()> shown = nullptr, std::function<void()> hidden = nullptr) {
        Show(std::move(shown), overlayOn, std::move(hidden));
    }
    // The layer runs the inner function on a new root object for each instance. The animator goes
    // on the panel, not on the stretched root, and UseDefaultAnimations ties it to the popup.
    static engine::Prefab Template() {
        return engine::Prefab{"LabPopup", [](engine::GameObject& root) {
                                  auto* popup = root.AddComponent<LabPopup>();
                                  engine::EnsureRectTransform(&root)->Stretch();
                                  auto* panel = engine::UIFactory::CreatePanel(root.transform(), "Panel", {0, 0}, {600, 400});
                                  popup->UseDefaultAnimations(panel->gameObject()->AddComponent<engine::UIAnimator>());
                              }};
    }
};

// SetUp runs before each test, but the static flag outlives the fixtures, so a whole run registers
// the template once.
void RegisterLabTemplateOnce() {
    static bool done = false;
    if (!done) ZumoPlugins::PopupRootBase::RegisterTemplate(LabPopup::Template());
    done = true;
}

// Shows a popup kind through the layer the way the game does (Show is the kind's own).
template <class T>
T* MakeShown() {
    // A kind without a template gives null. That null is passed on, so callers that could meet it
    // assert before use.
    T* popup = InGamePopupController::CreateNewInstance<T>();
    if (popup) popup->Show();
    return popup;
}

class PopupFrameworkTest : public testing::Test {
protected:
    void SetUp() override {
        // The template and scene must be registered before Start, which opens the scene by name.
        // With the game scenes left out, index 0 is this lab scene, and the reload test relies on
        // that.
        RegisterLabTemplateOnce();
        engine::SceneManager::Register(0, "PopupLab", [] { engine::UIFactory::CreateCanvas("Screen"); });
        GameHarness::Options options;
        options.registerGameScenes = false;
        h.Start("PopupLab", options);
        h.Frames(1);
    }
    // Copies the stack from bottom to top as plain pointers. They own nothing and may be compared,
    // but not followed once a popup has been hidden and destroyed.
    std::vector<ZumoPlugins::BasePopup*> Stack() {
        std::vector<ZumoPlugins::BasePopup*> out;
        for (auto& p : *InGamePopupController::Instance()->popupStacks) out.push_back(p.get());
        return out;
    }
    GameHarness h;
};

TEST_F(PopupFrameworkTest, RootIsLoadedFromTheResourceAndKeptAcrossScenes) {
    InGamePopupController* root = InGamePopupController::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name, "[PopupManager]");
    EXPECT_EQ(InGamePopupController::Instance(), root);  // no second copy
    // Reloading the same scene replaces its canvas. A root that belonged to the scene would go
    // with it.
    engine::SceneManager::LoadScene(0);
    h.Frames(2);
    EXPECT_TRUE(root->IsAlive());
    EXPECT_EQ(InGamePopupController::Instance(), root);
}

TEST_F(PopupFrameworkTest, ClosingTheLowerOfTwoPopupsRemovesItsOwnEntry) {
    auto* lower = MakeShown<PopupSystemBombWarning>();
    auto* upper = MakeShown<PopupSystemBooster>();
    ASSERT_TRUE(lower && upper);
    h.Advance(0.5f);
    ASSERT_EQ(Stack(), (std::vector<ZumoPlugins::BasePopup*>{lower, upper}));
    EXPECT_GT(upper->SortOrder(), lower->SortOrder());

    // Taken while the popup still lives: the Ref turns false when the object is destroyed, whereas
    // the plain pointer would be left dangling.
    engine::Ref<PopupSystemBombWarning> lowerRef(lower);
    lower->Hide();
    h.Advance(0.5f);
    EXPECT_FALSE(lowerRef) << "a hidden popup is destroyed";
    // Popping the top of the stack instead of the popup's own entry would leave the lower,
    // destroyed one here.
    EXPECT_EQ(Stack(), std::vector<ZumoPlugins::BasePopup*>{upper});
    EXPECT_TRUE(upper->IsShowed());

    upper->Hide();
    h.Advance(0.5f);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(PopupFrameworkTest, APopupShownWithoutOverlayHidesTheOthersFirst) {
    auto* first = MakeShown<PopupSystemBooster>();
    h.Advance(0.5f);
    engine::Ref<PopupSystemBooster> firstRef(first);
    ExamplePopup* example = InGamePopupController::CreateNewInstance<ExamplePopup>();
    ASSERT_NE(example, nullptr);
    example->Show("Hello");
    EXPECT_EQ(example->content->text(), "Hello");
    engine::Ref<ExamplePopup> exampleRef(example);
    auto* second = InGamePopupController::CreateNewInstance<LabPopup>();
    // With the overlay off, both popups already on the stack must go, not just the top one. After
    // one frame they still exist, and 0.6 s later only the new popup is left.
    second->Open(false);
    h.Frames(1);
    EXPECT_TRUE(firstRef && exampleRef) << "the others' hide states play first";
    h.Advance(0.6f);
    EXPECT_FALSE(exampleRef);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(Stack(), std::vector<ZumoPlugins::BasePopup*>{second});
    EXPECT_TRUE(second->IsShowed());
}

TEST_F(PopupFrameworkTest, ShowCallbackRunsAfterTheShowStateAndHideCallbackAfterDestroy) {
    auto* popup = InGamePopupController::CreateNewInstance<LabPopup>();
    ASSERT_NE(popup, nullptr);
    // Counters, not flags, so a callback that ran twice would fail the test. Two frames are too
    // short for the 0.3 s pop-in, while the 0.5 s wait covers it and, later, the 0.2 s pop-out.
    int shown = 0, hidden = 0;
    popup->Open(true, [&] { ++shown; }, [&] { ++hidden; });
    h.Frames(2);
    EXPECT_EQ(shown, 0) << "the show state takes its time";
    h.Advance(0.5f);
    EXPECT_EQ(shown, 1);
    popup->Hide();
    popup->Hide();  // not showing any more: nothing
    h.Advance(0.5f);
    EXPECT_EQ(hidden, 1);
}

TEST_F(PopupFrameworkTest, SortOrderMinusOneChangesNothing) {
    auto* popup = MakeShown<PopupSystemBooster>();
    const int order = popup->SortOrder();
    const int sibling = popup->transform()->GetSiblingIndex();
    popup->ChangeSortOrder(-1);
    EXPECT_EQ(popup->SortOrder(), order);
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), sibling);
    // Zero is a real order, unlike -1: it sets the sort order and also moves the popup to the
    // first place among its siblings.
    popup->ChangeSortOrder(0);
    EXPECT_EQ(popup->SortOrder(), 0);
    EXPECT_EQ(popup->transform()->GetSiblingIndex(), 0);
}

TEST_F(PopupFrameworkTest, AKindWithoutTemplateLogsAndGivesNull) {
    std::vector<std::string> warnings;
    // The sink writes into a local vector by reference, so it has to be removed before the test
    // returns. The checks in between are EXPECT, since a failing ASSERT would leave early and skip
    // the removal.
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view m) {
        if (level >= engine::LogLevel::Warning) warnings.emplace_back(m);
    });
    EXPECT_EQ(InGamePopupController::CreateNewInstance<PopupWithoutTemplate>(), nullptr);
    EXPECT_EQ(PopupWithoutTemplate::Instance(), nullptr);
    engine::Log::RemoveSink(sink);
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.front().find("no template"), std::string::npos);
    h.Frames(2);  // nothing was left half-made
}

// BaseGame::PopupController: the close of each popup type.
struct CloseCase {
    BaseGame::PopupController::PoopupType type;
    // True when the object is inactive as soon as ClosePopup returns. Otherwise it stays active
    // for about a tenth of a second while the hide state plays.
    bool hiddenAtOnce;
    // The centre type hides without starting a hide state, so its animator still reports
    // "ShowPopup".
    const char* stateAfterClose;
};

class PopupControllerTest : public PopupFrameworkTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(PopupControllerTest, ClosePlaysTheTypesStateAndHidesAfterATenth) {
    const CloseCase& c = GetParam();
    engine::GameObject* go = engine::UIFactory::CreatePanel(h.Find("Screen")->transform(), "Popup", {0, 0},
                                                            {600, 600})->gameObject();
    auto* anim = go->AddComponent<engine::UIAnimator>();
    BaseGame::PopupController::AddDefaultStates(anim);
    auto* controller = go->AddComponent<BaseGame::PopupController>();
    controller->curPopupType = c.type;
    // Starts inactive, so the next check proves that ShowPopup switches the object on.
    go->SetActive(false);
    controller->ShowPopup();
    EXPECT_TRUE(go->activeSelf());
    h.Advance(0.5f);
    controller->ClosePopup();
    EXPECT_EQ(go->activeSelf(), !c.hiddenAtOnce);
    EXPECT_EQ(anim->currentStateName(), c.stateAfterClose);
    // For PopupBottom the object is active at 0 s and 0.05 s after the close and inactive at 0.15
    // s. For PopupCenter it is inactive at all three.
    h.Advance(0.05f);
    EXPECT_EQ(go->activeSelf(), !c.hiddenAtOnce);
    h.Advance(0.1f);
    EXPECT_FALSE(go->activeSelf());
}

using PT = BaseGame::PopupController::PoopupType;
INSTANTIATE_TEST_SUITE_P(Types, PopupControllerTest,
                         testing::Values(CloseCase{PT::PopupCenter, true, "ShowPopup"},
                                         CloseCase{PT::PopupBottom, false, "HidePopupBottom"},
                                         CloseCase{PT::PopupFullScene, false, "HidePopup"},
                                         CloseCase{PT::PopupScaleHeight, false, "HidePopupCenter"}));

TEST_F(PopupFrameworkTest, ControllerSetToDestroyRemovesItsObjectAfterHiding) {
    engine::GameObject* go = engine::UIFactory::CreatePanel(h.Find("Screen")->transform(), "Popup", {0, 0},
                                                            {600, 600})->gameObject();
    auto* controller = go->AddComponent<BaseGame::PopupController>();
    controller->_destroy = true;
    engine::Ref<engine::GameObject> ref(go);
    controller->ShowPopup();
    controller->ClosePopupFade();
    // Hiding and destroying are two steps: at 0.3 s the object is inactive but still exists, and
    // by 0.9 s it is gone.
    h.Advance(0.3f);
    EXPECT_TRUE(ref && !ref->activeSelf());
    h.Advance(0.6f);
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

// A scene-placed root: a canvas, the popup parent and its dim layer.
ZumoPlugins::PopupManager* PlaceManager(const std::string& name) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas(name, 50);
    engine::RectTransform* parent = engine::UIFactory::CreateRect(canvas->transform(), "Popups", {0, 0}, {1080, 1920});
    engine::Image* dim = engine::UIFactory::CreateDim(parent->transform(), "Transparent");
    // Off at the start, so finding it active later shows that a popup switched it on.
    dim->gameObject()->SetActive(false);
    // The component is added before its references are set, so callers run their first frame only
    // after this function returns.
    auto* manager = canvas->gameObject()->AddComponent<ZumoPlugins::PopupManager>();
    manager->canvas = canvas;
    manager->parent = parent->transform();
    manager->transparent = dim->gameObject();
    return manager;
}

TEST_F(PopupFrameworkTest, ANewPopupManagerReplacesTheEarlierOne) {
    ZumoPlugins::PopupManager* first = PlaceManager("RootA");
    engine::Ref<ZumoPlugins::PopupManager> firstRef(first);
    h.Frames(1);
    EXPECT_EQ(ZumoPlugins::PopupManager::Instance(), first);
    ZumoPlugins::PopupManager* second = PlaceManager("RootB");
    h.Frames(1);
    // The newer root wins. From here on the first pointer may not be followed.
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(ZumoPlugins::PopupManager::Instance(), second);
}

TEST_F(PopupFrameworkTest, DimLayerSitsRightBehindTheTopPopupOfAPopupManager) {
    ZumoPlugins::PopupManager* manager = PlaceManager("Root");
    h.Frames(1);
    LabPopup* popup = ZumoPlugins::PopupManager::CreateNewInstance<LabPopup>();
    ASSERT_NE(popup, nullptr);
    h.Frames(1);
    popup->Open(true);
    h.Frames(1);
    EXPECT_TRUE(manager->transparent->activeSelf());
    // Later siblings draw over earlier ones. With the popup at index 1 the dim layer must be at 0,
    // so it covers what lies beneath but not the popup itself.
    EXPECT_EQ(manager->transparent->transform()->GetSiblingIndex() + 1, popup->transform()->GetSiblingIndex());
    popup->Hide();
    h.Advance(0.5f);
    EXPECT_FALSE(manager->transparent->activeSelf()) << "no popup left beneath";
    EXPECT_TRUE(manager->popupStacks->empty());
}

}  // namespace
