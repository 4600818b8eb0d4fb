#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/UITypes.h"

namespace engine {

class Button;
class Canvas;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
class Transform;

// Builders for screens made in code, in the game's finished look. Positions and sizes are canvas
// units; rects are anchored at the parent's centre unless said otherwise.
class UIFactory {
public:
    static Canvas* CreateCanvas(const std::string& name, int sortingOrder = 0);
    static RectTransform* CreateRect(Transform* parent, const std::string& name, Vector2 position, Vector2 size);
    static Image* CreateImage(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                              Color color = Color::white(), float cornerRadius = 0);
    // A cream rounded panel with a border and a soft drop shadow.
    static Image* CreatePanel(Transform* parent, const std::string& name, Vector2 position, Vector2 size);
    // A full-screen translucent layer behind popups (it takes taps).
    static Image* CreateDim(Transform* parent, const std::string& name = "Dim");
    static Text* CreateText(Transform* parent, const std::string& name, const std::string& text, int fontSize,
                            Vector2 position, Vector2 size, Color color = UIStyle::TEXT_DARK,
                            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
    // A candy button: rounded face, darker lip, soft top highlight and a bold white label named "Label".
    static Button* CreateButton(Transform* parent, const std::string& name, const std::string& label,
                                Vector2 position, Vector2 size, Color face = UIStyle::PRIMARY);
    // A round button with a Font Awesome icon (engine::Icons names), named "Icon".
    static Button* CreateIconButton(Transform* parent, const std::string& name, const std::string& icon,
                                    Vector2 position, float diameter, Color face = UIStyle::SECONDARY);
    // A vertical (or horizontal) scroll view; its content ("Viewport/Content") grows with a layout group.
    static ScrollRect* CreateScrollView(Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                                        bool vertical = true, float spacing = 16);
    static InputField* CreateInputField(Transform* parent, const std::string& name, const std::string& placeholder,
                                        Vector2 position, Vector2 size);
};

}  // namespace engine
