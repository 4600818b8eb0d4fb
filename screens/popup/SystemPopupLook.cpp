/*
 * Assembles the panel from the top down beneath a stretched root, leaving its texts empty for
 * LocalizeStringFormatter to fill from the terms passed in. The close button and the default
 * animations are tied to the given popup. Only the message text is returned; a template that needs
 * another part looks it up by object name.
 */
#include "screens/popup/SystemPopupLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/popup/BasePopup.h"

using engine::UIFactory;
using engine::UIStyle;

engine::Text* BuildSystemPopup(engine::GameObject& root, ZumoPlugins::BasePopup* popup, const std::string& titleTerm,
                               const std::string& icon, const std::string& contentTerm) {
    engine::EnsureRectTransform(&root)->Stretch();
    UIFactory::CreateDim(root.transform(), "Dim");
    // PopupSystemBombWarning finds Panel, Header, IconBack and Ok by these names, so renaming one
    // here breaks its setup.
    engine::Image* panel = UIFactory::CreatePanel(root.transform(), "Panel", {0, 0}, {860, 760});
    engine::Transform* p = panel->transform();
    engine::Image* header = UIFactory::CreateImage(p, "Header", {0, 330}, {700, 130}, UIStyle::HEADER, 56);
    header->shadowColor = UIStyle::PANEL_SHADOW;
    engine::Text* title = UIFactory::CreateText(header->transform(), "Title", "", UIStyle::TITLE_SIZE, {0, 4},
                                                {660, 110}, UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
    title->shadowColor = UIStyle::TEXT_SHADOW;
    LocalizeStringFormatter::Attach(title, titleTerm);
    engine::Image* badge = UIFactory::CreateImage(p, "IconBack", {0, 140}, {190, 190}, UIStyle::ACCENT, 95);
    engine::Text* glyph = UIFactory::CreateText(badge->transform(), "Icon", engine::Icons::Glyph(icon), 100, {0, 0},
                                                {190, 190}, UIStyle::TEXT_LIGHT);
    glyph->iconFont = true;
    engine::Text* content = UIFactory::CreateText(p, "Content", "", UIStyle::BODY_SIZE, {0, -60}, {740, 180},
                                                  UIStyle::TEXT_DARK);
    content->bestFit = true;
    LocalizeStringFormatter::Attach(content, contentTerm);
    engine::Button* ok = UIFactory::CreateButton(p, "Ok", "", {0, -270}, {420, 130});
    // Looked up by name because the factory returns the button, not its label; without a label the
    // button stays blank.
    if (auto* label = ok->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>()) LocalizeStringFormatter::Attach(text, "ok");
    // The raw pointer relies on the popup living on this same root, as the templates arrange it.
    ok->onClick.AddListener([popup] { popup->OnCloseClick(); });
    // The animator sits on the panel, so the motions leave the dim layer alone.
    popup->UseDefaultAnimations(panel->gameObject()->AddComponent<engine::UIAnimator>());
    return content;
}
