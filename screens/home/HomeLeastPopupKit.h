#pragma once

#include <source_location>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
class FormHome;

// Builders shared by the home popups for their panels.
namespace HomeLeastPopupKit {

// The home screen and the save record through the checked accessors; a missing manager is reported for the
// caller's file.
FormHome* Home(std::source_location where = std::source_location::current());
DataManager::Data* Data(std::source_location where = std::source_location::current());

// A translated label, sized to fit and ignoring taps.
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& term, int size,
                    engine::Vector2 pos, engine::Vector2 box, engine::Color color = engine::UIStyle::TEXT_DARK,
                    bool bold = false, const std::string& param = "");
engine::Text* Glyph(engine::Transform* parent, const std::string& icon, int size, engine::Vector2 pos,
                    engine::Color color);
// A rounded row inside a panel: an icon, a translated line and an optional mark.
engine::GameObject* Row(engine::Transform* parent, const std::string& name, float y, const std::string& icon,
                        const std::string& term, const std::string& param, engine::Color iconColor);

}  // namespace HomeLeastPopupKit
