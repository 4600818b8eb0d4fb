/*
 * Builds a modal panel out of engine UI objects and reports one button index to the caller.
 * ShowChoice creates a root with its own canvas, places the title, message and buttons by offsets
 * from the panel's centre, and gives the callback to an OverlayPanel on that root. A press goes to
 * Choose, which removes the root and answers directly; removal by other means answers from
 * OnDestroy through the queue. The chosen_ flag keeps these two paths from both answering.
 */
#include "platform/PlatformOverlay.h"

#include <algorithm>

#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {
namespace {

using engine::Color;
using engine::Vector2;

constexpr int OVERLAY_SORTING_ORDER = 30000;  // above every game canvas
constexpr float PANEL_WIDTH = 860;
constexpr float BUTTON_HEIGHT = 130;
constexpr float BUTTON_GAP = 40;
constexpr Color DIM{0, 0, 0, 0.55f};
constexpr Color PANEL{0.99f, 0.95f, 0.87f, 1};
constexpr Color PANEL_EDGE{0.62f, 0.42f, 0.24f, 1};
constexpr Color INK{0.30f, 0.19f, 0.10f, 1};
constexpr Color FIRST_BUTTON{0.30f, 0.69f, 0.31f, 1};
constexpr Color OTHER_BUTTON{0.55f, 0.50f, 0.46f, 1};

// A count and not a flag, because several panels can be up together.
int g_showing = 0;

// Owns the choice of one panel; a panel destroyed without a choice answers with its last button.
class OverlayPanel : public engine::Component {
public:
    PlatformOverlay::ChoiceCallback onChoice;
    int cancelIndex = 0;

    // chosen_ is set before Destroy, so OnDestroy stays silent and a second press is ignored. The
    // panel is given up before the callback runs, which may open another one.
    void Choose(int index) {
        if (chosen_) return;
        chosen_ = true;
        engine::Destroy(gameObject());
        if (onChoice) onChoice(index);
    }
    // Counted on enable and disable, so a panel that exists but is disabled does not count as
    // showing.
    void OnEnable() override { ++g_showing; }
    void OnDisable() override { --g_showing; }
    void OnDestroy() override {
        if (chosen_ || !onChoice) return;
        chosen_ = true;
        // The task holds copies of the callback and index, because this component is gone by the
        // time it runs.
        engine::MainThreadDispatcher::Post([callback = onChoice, index = cancelIndex] { callback(index); });
    }

private:
    bool chosen_ = false;
};

engine::RectTransform* AddRect(engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                               Vector2 size) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->Place(anchor, {0.5f, 0.5f}, position, size);
    return rect;
}

engine::Text* AddText(engine::Transform* parent, const std::string& name, const std::string& value, int size,
                      bool bold, Color color, Vector2 anchor, Vector2 position, Vector2 box) {
    auto* text = AddRect(parent, name, anchor, position, box)->gameObject()->AddComponent<engine::Text>();
    text->SetText(value);
    text->fontSize = size;
    text->bold = bold;
    text->color = color;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->bestFit = true;
    // Text that does not fit may shrink to half its size, for example from 60 to 30 for the title.
    text->minFontSize = size / 2;
    // Markup in a title or message is shown as plain characters.
    text->richText = false;
    // Keeps a label from taking the click meant for the button beneath it.
    text->raycastTarget = false;
    return text;
}

}  // namespace

bool PlatformOverlay::ShowChoice(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons, ChoiceCallback onChoice) {
    // No panel is made and the callback is never called, so the caller must answer for itself.
    // This also keeps the width division below from dividing by zero.
    if (buttons.empty()) return false;
    auto* root = engine::GameObject::Create("PlatformOverlay");
    // Keeps the panel through a scene change, since a caller is still waiting for its answer.
    engine::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = OVERLAY_SORTING_ORDER;
    canvas->overrideSorting = true;

    auto* dim = engine::GameObject::Create("Dim", root->transform())->AddComponent<engine::RectTransform>();
    dim->Stretch();
    dim->gameObject()->AddComponent<engine::Image>()->color = DIM;  // also swallows clicks meant for the game

    float messageHeight = message.empty() ? 0 : 180;
    // With a message the height is 110 + 90 + 180 + 130 + 80 = 590; without one it is 410.
    float panelHeight = 110 + 90 + messageHeight + BUTTON_HEIGHT + 80;
    auto* panel = AddRect(dim->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {PANEL_WIDTH, panelHeight});
    auto* panelImage = panel->gameObject()->AddComponent<engine::Image>();
    panelImage->color = PANEL;
    panelImage->cornerRadius = 44;
    panelImage->borderColor = PANEL_EDGE;
    panelImage->borderWidth = 8;
    panelImage->shadowColor = Color{0, 0, 0, 0.35f};
    panelImage->shadowOffset = {0, -14};

    // Offsets count upward from the panel's centre. At height 590 top is 295, so the title is
    // centred at 195 and the message at 45.
    float top = panelHeight / 2;
    AddText(panel->transform(), "Title", title, 60, true, INK, {0.5f, 0.5f}, {0, top - 100}, {PANEL_WIDTH - 80, 90});
    if (!message.empty())
        AddText(panel->transform(), "Message", message, 40, false, INK, {0.5f, 0.5f},
                {0, top - 160 - messageHeight / 2}, {PANEL_WIDTH - 100, messageHeight});

    auto* owner = root->AddComponent<OverlayPanel>();
    owner->onChoice = std::move(onChoice);
    owner->cancelIndex = static_cast<int>(buttons.size()) - 1;
    // Becomes empty once the panel is destroyed, so a late click does nothing.
    engine::Ref<OverlayPanel> ownerRef(owner);

    float count = static_cast<float>(buttons.size());
    // Buttons share the inner width, up to 340 each: two would get 370 and are capped at 340,
    // three get about 233.
    float width = std::min(340.0f, (PANEL_WIDTH - 80 - BUTTON_GAP * (count - 1)) / count);
    // Centre of the first button in a row centred on the panel. Two buttons of 340 with a gap of
    // 40 sit at -190 and 190.
    float left = -(width * count + BUTTON_GAP * (count - 1)) / 2 + width / 2;
    // Leaves 40 below the buttons: at height 590, y is -295 + 40 + 65 = -190.
    float y = -panelHeight / 2 + 40 + BUTTON_HEIGHT / 2;
    for (size_t i = 0; i < buttons.size(); ++i) {
        float x = left + static_cast<float>(i) * (width + BUTTON_GAP);
        auto* rect = AddRect(panel->transform(), "Choice" + std::to_string(i), {0.5f, 0.5f}, {x, y},
                             {width, BUTTON_HEIGHT});
        auto* image = rect->gameObject()->AddComponent<engine::Image>();
        image->color = i == 0 ? FIRST_BUTTON : OTHER_BUTTON;
        image->cornerRadius = BUTTON_HEIGHT / 2;
        image->borderColor = Color{0, 0, 0, 0.18f};
        image->borderWidth = 5;
        auto* button = rect->gameObject()->AddComponent<engine::Button>();
        int index = static_cast<int>(i);
        button->onClick.AddListener([ownerRef, index] {
            if (ownerRef) ownerRef->Choose(index);
        });
        AddText(rect->transform(), "Label", buttons[i], 46, true, Color::white(), {0.5f, 0.5f}, {0, 0},
                {width - 30, BUTTON_HEIGHT - 20});
    }
    engine::Log::Info("Platform: showing '" + title + "'");
    return true;
}

bool PlatformOverlay::IsShowing() { return g_showing > 0; }

}  // namespace platform
