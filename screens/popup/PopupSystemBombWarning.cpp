/*
 * Assembles the bomb warning from the shared system popup look and a PopupWarningBomb component
 * that tells the story. The template first builds the standard panel, then finds its parts by
 * name, hides the icon, adds four hidden pictures and hands these to the story. The OK button is
 * rewired and kept hidden until the story reveals it.
 */
#include "screens/popup/PopupSystemBombWarning.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/popup/PopupWarningBomb.h"
#include "screens/popup/SystemPopupLook.h"

namespace {

// One picture of the story: an icon glyph on a round badge, hidden until its turn.
engine::GameObject* StoryPicture(engine::Transform* parent, const char* name, const char* icon, engine::Vector2 at,
                                 engine::Color badge, engine::Color glyph, float size) {
    // A corner radius of half the size turns the square into a circle: size 160 gives radius 80,
    // with a glyph of 88.
    engine::Image* back = engine::UIFactory::CreateImage(parent, name, at, {size, size}, badge, size / 2);
    engine::Text* text = engine::UIFactory::CreateText(back->transform(), "Icon", engine::Icons::Glyph(icon),
                                                       static_cast<int>(size * 0.55f), {0, 0}, {size, size}, glyph);
    text->iconFont = true;
    // Fully transparent and inactive at first; FadeIn in the story reuses this group and raises
    // its alpha.
    back->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0;
    back->gameObject()->SetActive(false);
    return back->gameObject();
}

}  // namespace

void PopupSystemBombWarning::Show() { BasePopup::Show(nullptr, true, nullptr); }

engine::Prefab PopupSystemBombWarning::Template() {
    return engine::Prefab{
        "PopupSystemBombWarning", [](engine::GameObject& root) {
            auto* popup = root.AddComponent<PopupSystemBombWarning>();
            popup->content = BuildSystemPopup(root, popup, "bomb_warning_title", "bomb", "bomb_warning");
            auto* story = root.AddComponent<PopupWarningBomb>();
            engine::Transform* panel = root.transform()->Find("Panel");
            if (!panel) return;
            if (engine::Transform* title = panel->Find("Header")) story->warningTitle = title->gameObject();
            // The story takes the icon's place: bomb, arrow, blast, disarmed bomb.
            if (engine::Transform* icon = panel->Find("IconBack")) icon->gameObject()->SetActive(false);
            const engine::Color light = engine::UIStyle::TEXT_LIGHT;
            story->bombObj =
                StoryPicture(panel, "bombObj", "bomb", {-270, 140}, engine::Color(0.22f, 0.22f, 0.28f, 1), light, 160);
            // The badge colour has zero alpha, so only the arrow itself shows.
            story->imgArrow = StoryPicture(panel, "imgArrow", "right", {-95, 140}, engine::Color(0, 0, 0, 0),
                                           engine::UIStyle::TEXT_DARK, 110);
            story->bombExplsion = StoryPicture(panel, "bombExplsion", "fire", {80, 140},
                                               engine::Color(0.93f, 0.42f, 0.16f, 1), light, 160);
            story->disarmBombObj = StoryPicture(panel, "disarmBombObj", "check", {270, 140},
                                                engine::Color(0.3f, 0.72f, 0.36f, 1), light, 160);
            if (engine::Transform* ok = panel->Find("Ok")) {
                auto* button = ok->GetComponent<engine::Button>();
                // The listener holds a Ref and tests it, so a press after the component is gone
                // does nothing.
                engine::Ref<PopupWarningBomb> self(story);
                if (button) {
                    // BuildSystemPopup already bound OK to OnCloseClick. CloseAction makes that
                    // call itself when no PopupController is present and also unblocks the board,
                    // so leaving both listeners would close twice.
                    button->onClick.RemoveAllListeners();
                    button->onClick.AddListener([self] {
                        if (self) self->CloseAction();
                    });
                }
                story->btnClose = ok->gameObject();
                ok->gameObject()->SetActive(false);
            }
        }};
}
