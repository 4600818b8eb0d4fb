/*
 * Builds ready-styled UI objects in code, each call creating a GameObject, adding and setting its
 * components and returning the main one. CreateRect places a centred rect, CreateImage and
 * CreateText add a graphic to it, and panels, buttons and input fields are composed from those.
 * The dim layer and the inner parts of a scroll view set their own anchors instead, because they
 * follow their parent's size. Colours come mostly from UIStyle, while radii and insets are worked
 * out from the requested size.
 */
#include "engine/ui/UIFactory.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/NonDrawingGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// The canvas object is created without a parent, so it is the root for whatever is built under it.
Canvas* UIFactory::CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* UIFactory::CreateRect(Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = EnsureRectTransform(go);
    // Position is measured from the parent's centre, so {0, 0} centres the rect.
    rt->Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return rt;
}

Image* UIFactory::CreateImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size, Color color,
                              float cornerRadius) {
    RectTransform* rt = CreateRect(parent, name, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Image* UIFactory::CreatePanel(Transform* parent, const std::string& name, Vector2 position, Vector2 size) {
    Image* panel = CreateImage(parent, name, position, size, UIStyle::PANEL, UIStyle::PANEL_RADIUS);
    panel->borderColor = UIStyle::PANEL_BORDER;
    panel->borderWidth = 6;
    panel->shadowColor = UIStyle::PANEL_SHADOW;
    // Y points up, so the negative offset drops the shadow below the panel.
    panel->shadowOffset = {0, -18};
    panel->shadowSoftness = 44;
    return panel;
}

Image* UIFactory::CreateDim(Transform* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name, parent);
    // Fills the parent, so it covers the whole screen only when the parent does.
    EnsureRectTransform(go)->Stretch();
    auto* image = go->AddComponent<Image>();
    image->color = UIStyle::DIM;
    return image;
}

Text* UIFactory::CreateText(Transform* parent, const std::string& name, const std::string& text, int fontSize,
                            Vector2 position, Vector2 size, Color color, TextAnchor alignment, bool bold) {
    RectTransform* rt = CreateRect(parent, name, position, size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->bold = bold;
    // Labels take no raycasts, so a tap on a button's text or a field's hint lands on the image
    // behind it.
    label->raycastTarget = false;
    return label;
}

Button* UIFactory::CreateButton(Transform* parent, const std::string& name, const std::string& label,
                                Vector2 position, Vector2 size, Color face) {
    // The radius follows the height up to a cap: a 100-high button gets 42, while a 160-high one
    // would get 67.2 and is held at 56.
    Image* image = CreateImage(parent, name, position, size, face, std::min(size.y * 0.42f, 56.0f));
    // An almost hard shadow in a darker shade of the face, shifted straight down, forms the
    // button's lip.
    image->shadowColor = UIStyle::Darker(face, 0.68f);
    image->shadowOffset = {0, -UIStyle::BUTTON_LIP};
    image->shadowSoftness = 2;
    // The highlight stays in the upper half of the face: on a 100-high button it is 36 high and
    // centred 20 up, so it spans 2 to 38 above the middle, with 14 units free at each side.
    Image* shine = CreateImage(image->transform(), "Shine", {0, size.y * 0.2f}, {size.x - 28, size.y * 0.36f},
                               Color(1, 1, 1, 0.2f), std::min(size.y * 0.18f, 28.0f));
    // Like the label, the highlight must not take the taps meant for the button face.
    shine->raycastTarget = false;
    Text* text = CreateText(image->transform(), "Label", label, UIStyle::BUTTON_SIZE, {0, 2}, {size.x - 32, size.y - 8},
                            UIStyle::TEXT_LIGHT, TextAnchor::MiddleCenter, true);
    text->shadowColor = UIStyle::TEXT_SHADOW;
    text->shadowOffset = {0, -4};
    // With wrapping off, a long label shrinks on its single line, down to size 24, instead of
    // breaking into two.
    text->bestFit = true;
    text->minFontSize = 24;
    text->wrap = false;
    return image->gameObject()->AddComponent<Button>();
}

Button* UIFactory::CreateIconButton(Transform* parent, const std::string& name, const std::string& icon,
                                    Vector2 position, float diameter, Color face) {
    // A radius of half the diameter turns the square into a circle.
    Image* image = CreateImage(parent, name, position, {diameter, diameter}, face, diameter * 0.5f);
    image->shadowColor = UIStyle::Darker(face, 0.68f);
    image->shadowOffset = {0, -UIStyle::BUTTON_LIP * 0.8f};
    image->shadowSoftness = 2;
    // The glyph size is half the diameter with the fraction dropped, so 75 gives 37.
    Text* glyph = CreateText(image->transform(), "Icon", Icons::Glyph(icon), static_cast<int>(diameter * 0.5f), {0, 0},
                             {diameter, diameter}, UIStyle::TEXT_LIGHT, TextAnchor::MiddleCenter);
    glyph->iconFont = true;
    // The glyph is shown as it is, with no markup parsing.
    glyph->richText = false;
    glyph->shadowColor = UIStyle::TEXT_SHADOW;
    glyph->shadowOffset = {0, -3};
    return image->gameObject()->AddComponent<Button>();
}

// Builds three nested objects: the root carries the ScrollRect, Viewport fills it, and Content
// holds the items and is sized by its layout group and fitter. Callers add items under Content.
ScrollRect* UIFactory::CreateScrollView(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                                        bool vertical, float spacing) {
    RectTransform* root = CreateRect(parent, name, position, size);
    GameObject* viewportGo = GameObject::Create("Viewport", root->transform());
    RectTransform* viewport = EnsureRectTransform(viewportGo);
    viewport->Stretch();
    // The viewport takes the drags between items too.
    viewportGo->AddComponent<NonDrawingGraphic>();
    GameObject* contentGo = GameObject::Create("Content", viewport->transform());
    RectTransform* content = EnsureRectTransform(contentGo);
    auto* fitter = contentGo->AddComponent<ContentSizeFitter>();
    if (vertical) {
        // Content spans the viewport's width and hangs from its top edge. With the pivot at the
        // top too, added height extends downwards and the first item stays in place.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* column = contentGo->AddComponent<VerticalLayoutGroup>();
        column->spacing = spacing;
        column->childAlignment = TextAnchor::UpperCenter;
        // The spacing also pads both ends: three 100-high items with spacing 16 need 300 + 32 + 32
        // = 364.
        column->padding = RectOffset(0, 0, spacing, spacing);
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    } else {
        // The same layout turned sideways: full height, fixed at the left edge and growing to the
        // right.
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({0, 0});
        auto* row = contentGo->AddComponent<HorizontalLayoutGroup>();
        row->spacing = spacing;
        row->childAlignment = TextAnchor::MiddleLeft;
        row->padding = RectOffset(spacing, spacing, 0, 0);
        fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    // Set after the anchors and pivot, since it is measured from them; zero starts the view at the
    // first item.
    content->SetAnchoredPosition({0, 0});
    auto* scroll = root->gameObject()->AddComponent<ScrollRect>();
    scroll->viewport = viewport;
    scroll->content = content;
    scroll->vertical = vertical;
    // Exactly one axis scrolls, the one the layout group grows along.
    scroll->horizontal = !vertical;
    return scroll;
}

InputField* UIFactory::CreateInputField(Transform* parent, const std::string& name, const std::string& placeholder,
                                        Vector2 position, Vector2 size) {
    Image* box = CreateImage(parent, name, position, size, UIStyle::FIELD, std::min(size.y * 0.3f, 28.0f));
    box->borderColor = UIStyle::FIELD_BORDER;
    box->borderWidth = 4;
    // Hint and value share one rect, 24 units in from each side, so typed text appears exactly
    // where the hint stood.
    Text* hint = CreateText(box->transform(), "Placeholder", placeholder, UIStyle::BODY_SIZE, {0, 0},
                            {size.x - 48, size.y - 12}, Color(0.55f, 0.55f, 0.6f, 1), TextAnchor::MiddleLeft);
    Text* value = CreateText(box->transform(), "Text", "", UIStyle::BODY_SIZE, {0, 0}, {size.x - 48, size.y - 12},
                             UIStyle::TEXT_DARK, TextAnchor::MiddleLeft);
    // Keeps the typed value on one line; the hint keeps the default wrapping.
    value->wrap = false;
    GameObject* go = box->gameObject();
    go->SetActive(false);  // wake the field only once its parts are set
    auto* field = go->AddComponent<InputField>();
    field->textComponent = value;
    field->placeholder = hint;
    go->SetActive(true);
    return field;
}

}  // namespace engine
