/*
 * Builds and controls the common frame of the simpler home popups: a dim layer with a panel,
 * header, badge, body text and close button. BuildFrame() creates the tree, attaches animator and
 * controller, adds the concrete popup component through a callback and leaves it all inactive.
 * Show() and Close() then work through the controller when there is one, and switch the object
 * directly when there is not. The kit functions supply localised labels, icons and rows for the
 * frame and its contents.
 */
#include "screens/home/HomeLeastPopup.h"

#include <string>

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
#include "foundation/DataManager.h"
#include "foundation/UIManager.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "screens/popup/PopupController.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace HomeLeastPopupKit {

// Passes the caller's source location on, so the lookup does not receive this helper's own.
FormHome* Home(std::source_location where) {
    UIManager* ui = UIManager::Get(where);
    return ui ? ui->formHome.get() : nullptr;
}
DataManager::Data* Data(std::source_location where) { return DataManager::Record(where); }

// The text is created empty because its content comes from the term and parameter given to the
// attached formatter. Raycasts are off, so a label does not take presses meant for the control
// beneath it.
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& term, int size,
                    engine::Vector2 pos, engine::Vector2 box, Color color, bool bold, const std::string& param) {
    engine::Text* text =
        UIFactory::CreateText(parent, name, "", size, pos, box, color, engine::TextAnchor::MiddleCenter, bold);
    text->bestFit = true;
    text->raycastTarget = false;
    LocalizeStringFormatter::Attach(text, term, param);
    return text;
}

// The box is 1.6 times the glyph size on both sides, so an icon of 60 gets 96 by 96.
engine::Text* Glyph(engine::Transform* parent, const std::string& icon, int size, engine::Vector2 pos, Color color) {
    engine::Text* glyph =
        UIFactory::CreateText(parent, "Icon", engine::Icons::Glyph(icon), size, pos, {size * 1.6f, size * 1.6f}, color);
    glyph->iconFont = true;
    glyph->raycastTarget = false;
    return glyph;
}

engine::GameObject* Row(engine::Transform* parent, const std::string& name, float y, const std::string& icon,
                        const std::string& term, const std::string& param, Color iconColor) {
    engine::Image* row = UIFactory::CreateImage(parent, name, {0, y}, {760, 130}, Color(1, 1, 1, 0.9f), 36);
    row->borderColor = UIStyle::PANEL_BORDER;
    row->borderWidth = 4;
    // Offsets are from the row's centre. The icon's box runs from -348 to -252 and the text from
    // -220 to 300, so they stay apart inside the 760 width; widening either one means moving the
    // other.
    Glyph(row->transform(), icon, 60, {-300, 0}, iconColor);
    auto* text = Label(row->transform(), "Text", term, 42, {40, 0}, {520, 100}, UIStyle::TEXT_DARK, true, param);
    // Label() centres its text; left alignment makes stacked rows begin at the same edge.
    text->alignment = engine::TextAnchor::MiddleLeft;
    return row->gameObject();
}

}  // namespace HomeLeastPopupKit

using namespace HomeLeastPopupKit;

void HomeLeastPopup::Show() {
    if (!popupGO) return;
    if (auto* controller = popupGO->GetComponent<BaseGame::PopupController>())
        controller->ShowPopup();
    else
        popupGO->SetActive(true);
}

// Vibrates even without a popup object. Without a controller the click has to be played here,
// before the object is switched off.
void HomeLeastPopup::Close() {
    UIFeedback::Vibrate();
    if (!popupGO) return;
    if (auto* controller = popupGO->GetComponent<BaseGame::PopupController>())
        controller->ClosePopup();  // plays the click itself
    else {
        UIFeedback::Click();
        popupGO->SetActive(false);
    }
}

// Takes the popup away at once, without the controller, click or vibration that Close() uses.
void HomeLeastPopup::Hide() {
    if (popupGO) popupGO->SetActive(false);
}

// The add callback must attach the popup component to the given root and return it non-null,
// because its fields are filled in straight away. Returns the root, already inactive.
engine::GameObject* HomeLeastPopup::BuildFrame(engine::Transform* parent, const std::string& name,
                                               const std::string& titleTerm, const std::string& bodyTerm,
                                               const std::string& icon, HomeLeastPopup* (*add)(engine::GameObject&)) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    engine::EnsureRectTransform(root)->Stretch();
    UIFactory::CreateDim(root->transform(), "Dim");

    engine::Image* panelImage = UIFactory::CreatePanel(root->transform(), "Panel", {0, -20}, {900, 1120});
    engine::Transform* p = panelImage->transform();
    // The panel is 1120 high, so y 560 is its top edge; the 140 high header straddles it, from 490
    // to 630.
    engine::Image* header = UIFactory::CreateImage(p, "Header", {0, 560}, {720, 140}, UIStyle::HEADER, 60);
    header->shadowColor = UIStyle::PANEL_SHADOW;
    header->borderColor = UIStyle::Darker(UIStyle::HEADER);
    header->borderWidth = 6;
    engine::Text* title = Label(header->transform(), "Title", titleTerm, UIStyle::TITLE_SIZE, {0, 4}, {640, 110},
                                UIStyle::TEXT_LIGHT, true);
    title->shadowColor = UIStyle::TEXT_SHADOW;
    engine::Button* close = UIFactory::CreateIconButton(p, "Close", "close", {400, 540}, 120, UIStyle::DANGER);

    engine::Image* badge = UIFactory::CreateImage(p, "Badge", {0, 320}, {240, 240}, UIStyle::ACCENT, 120);
    badge->borderColor = UIStyle::Darker(UIStyle::ACCENT, 0.85f);
    badge->borderWidth = 8;
    Glyph(badge->transform(), icon, 110, {0, 0}, UIStyle::TEXT_LIGHT);
    engine::Text* body = Label(p, "Body", bodyTerm, UIStyle::BODY_SIZE, {0, 110}, {780, 140});
    body->bold = false;

    // The animator sits on the panel and the controller on the root, so the dim layer lies outside
    // the animated object.
    auto* anim = panelImage->gameObject()->AddComponent<engine::UIAnimator>();
    BaseGame::PopupController::AddDefaultStates(anim);
    auto* controller = root->AddComponent<BaseGame::PopupController>();
    controller->_anim = anim;
    controller->curPopupType = BaseGame::PopupController::PoopupType::PopupFullScene;

    HomeLeastPopup* popup = add(*root);
    popup->popupGO = root;
    popup->panel = p;
    // Keeps the formatter that Label() attached, not the text itself, so the body can later be
    // changed through its term and parameters.
    popup->bodyText = body->gameObject()->GetComponent<LocalizeStringFormatter>();
    // The raw pointer is to a component on the same root that holds the close button.
    close->onClick.AddListener([popup] { popup->Close(); });
    // Done last, once everything is wired; the popup stays hidden until Show() is called.
    root->SetActive(false);
    return root;
}

// Needs the panel, so it can be called only after BuildFrame() has set it. The colour index wraps
// around the three faces: 4 gives the second one.
engine::GameObject* HomeLeastPopup::AddActionButton(const std::string& name, const std::string& labelTerm, float y,
                                                    unsigned colorIndex) {
    const Color faces[] = {UIStyle::PRIMARY, UIStyle::SECONDARY, UIStyle::ACCENT};
    engine::Button* button = UIFactory::CreateButton(panel.get(), name, "", {0, y}, {560, 150}, faces[colorIndex % 3]);
    // The button is created with an empty caption, and its child named "Label" gets the localised
    // term. If that child or its text is not found, the button is still returned, without a
    // caption.
    if (engine::Transform* label = button->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>())
            LocalizeStringFormatter::Attach(text, labelTerm);
    return button->gameObject();
}
