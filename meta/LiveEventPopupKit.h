#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/RewardTypes.h"
#include "foundation/ScrewSkinScriptable.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class HomeLeastPopup;

// Steps and pieces shared by the live events' popups, panels and avatars.
namespace LiveEventPopupKit {

// Flies the won currencies to the home icons, then closes the popup.
void FlyHomeAndClose(HomeLeastPopup* popup);
// Shows or hides a registration panel through its canvas group.
void SetJoinPanel(HomeLeastPopup* popup, bool open);

// Opponents draw their skin among the first 15 of the table (fewer when the table is shorter).
int DrawSkinIndex();
// The skin table's entry at the index, kept inside the table (a bad index is logged and takes skin 0).
const ScrewSkinData& SkinAt(int index);
// The save record's worn skin, kept inside the table.
const ScrewSkinData& SelectedSkin();
// A skin that can be drawn: its screw picture exists.
bool CanApply(const ScrewSkinData& skin);
// Shows the skin's screw picture in its balloon colour on the image.
void ShowSkin(engine::Image* image, const ScrewSkinData& skin);

// A round avatar: a disc in the skin's colour holding the screw, with a country tag under it.
struct Avatar {
    engine::GameObject* root;
    engine::Image* disc;
    engine::Image* screw;
    engine::Text* country;
};
Avatar BuildAvatar(engine::Transform* parent, const std::string& name, engine::Vector2 pos, float size);
// A wide candy button with a translated label.
engine::Button* ActionButton(engine::Transform* parent, const std::string& name, const std::string& term,
                             engine::Vector2 pos, engine::Vector2 size, engine::Color face);
// A row of reward amounts (icon and number per unit).
void RewardRow(engine::Transform* parent, const std::string& name, engine::Vector2 pos,
               const std::vector<RewardUnit>& rewards);

}  // namespace LiveEventPopupKit
