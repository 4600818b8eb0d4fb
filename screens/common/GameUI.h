#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "platform/AdStandInOverlay.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

// Builders for HUDs and popups in the game's look: rounded pills, icon glyphs,
// translated labels (every text a player reads goes through a formatter) and popup frames.
class GameUI {
public:
    // The HUD's dark pill and the three currencies' colours.
    static constexpr engine::Color HUD_DARK{0.1f, 0.12f, 0.22f, 0.78f};
    static constexpr engine::Color TICKET_COLOR{1.0f, 0.62f, 0.2f, 1};
    static constexpr engine::Color SILVER_COLOR{0.72f, 0.78f, 0.9f, 1};
    static constexpr engine::Color GOLD_COLOR{1.0f, 0.8f, 0.2f, 1};
    // Kept free at the bottom of a screen for the banner ad (its strip and a margin), in canvas units.
    static constexpr float BANNER_SPACE = platform::AdStandInOverlay::BANNER_HEIGHT + 14;
    // A booster's slot (its card with the name under it) and its card.
    static constexpr engine::Vector2 BOOSTER_SLOT{190, 226};
    static constexpr float BOOSTER_CARD = 158;

    // The whole number a counter text shows, or 0 when it shows something else (counters count up from it).
    static int ShownNumber(const engine::Text* text);

    // A HUD pill: dark translucent, fully rounded, with a light rim.
    static engine::Image* Pill(engine::Transform* parent, const std::string& name, engine::Vector2 position,
                               engine::Vector2 size, engine::Color color);
    // A Font Awesome glyph (engine::Icons name) as text.
    static engine::Text* Icon(engine::Transform* parent, const std::string& name, const std::string& icon,
                              engine::Vector2 position, float size, engine::Color color);
    // A translated label: the term's text with its parameter through a LocalizeStringFormatter.
    static engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& term,
                               int fontSize, engine::Vector2 position, engine::Vector2 size, engine::Color color,
                               bool bold = true, const std::string& param = "");
    // A plain number or time (no term), with a soft shadow.
    static engine::Text* Number(engine::Transform* parent, const std::string& name, const std::string& value,
                                int fontSize, engine::Vector2 position, engine::Vector2 size, engine::Color color);
    // A candy button whose label is a term; an icon, when given, sits left of the label.
    static engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& term,
                                  engine::Vector2 position, engine::Vector2 size, engine::Color face,
                                  const std::string& icon = "");

    struct Frame {
        engine::GameObject* root = nullptr;  // full-screen, holds the dim and the panel
        engine::Image* panel = nullptr;
        engine::Text* title = nullptr;
    };
    // A popup: dim, cream panel with an orange ribbon carrying the title term, a pop-in show state.
    static Frame PopupFrame(engine::Transform* parent, const std::string& name, engine::Vector2 panelSize,
                            const std::string& titleTerm);
    // Plays the frame's show animation (on the panel) from its start.
    static void PlayShow(engine::GameObject* root);
    // A click on `button` runs `action`.
    static void OnClick(engine::Button* button, std::function<void()> action);
    // A click on `button` runs `target`'s `action` while the target lives.
    template <class T>
    static void OnClick(engine::Button* button, engine::Ref<T> target, void (T::*action)()) {
        OnClick(button, [target, action] {
            if (target) ((*target).*action)();
        });
    }
};
