#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// How a sprite is shaded: a tint, and optionally the frozen and burning looks. Renderers share a
// material until one asks for its own copy (SpriteRenderer::material()).
class Material {
public:
    std::string name = "Default";
    Color color = Color::white();
    // Frozen look: a bluish overlay, a frost edge with sparkles (0 turns each off), and the ice tint.
    float frozenOverlay = 0;
    float frozenFrost = 0;
    Color frozenTint = Color(0.72f, 0.9f, 1.0f, 1);
    // Burning look: 0 untouched, 1 burnt away (charred, glowing at the edge, then gone).
    float burnAmount = 0;

    static std::shared_ptr<Material> Create(const std::string& name, Color color = Color::white());
    // The one default material every renderer starts with.
    static const std::shared_ptr<Material>& Default();
    std::shared_ptr<Material> Clone() const;
};

}  // namespace engine
