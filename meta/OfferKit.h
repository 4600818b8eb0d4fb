#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/RewardTypes.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class FormHome;

// Builders and steps shared by the offer cards and popups of the shop.
namespace OfferKit {

// A card of a scrolled page: a rounded white block that the page's column lays out at `height`.
engine::Image* Card(engine::Transform* parent, const std::string& name, float height, float width = 840);
// A candy button showing the store's price of the product.
engine::Button* PriceButton(engine::Transform* parent, const std::string& name, const std::string& productId,
                            engine::Vector2 position, engine::Vector2 size);
// The glyph of a currency and its colour.
std::string IconOf(RewardType type);
engine::Color ColorOf(RewardType type);
// A canvas group's three switches at once.
void SetGroup(engine::CanvasGroup* group, float alpha, bool interactable, bool blocksRaycasts);
// The three fly routes end at the home screen's counters (when the home screen is there).
void RouteFliesHome();
// Unlocks entry `index` of an unlock list whose table has `tableSize` rows: an index outside the table
// is refused (logged, false) instead of growing the list.
bool Unlock(std::vector<bool>& list, int index, size_t tableSize, const char* what);

}  // namespace OfferKit
