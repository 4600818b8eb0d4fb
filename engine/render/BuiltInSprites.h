#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"

namespace engine {

// The painted shapes behind Sprites::Get, and polygon bakes behind Sprites::Polygon.
class BuiltInSprites {
public:
    static const std::vector<std::string>& Names();
    // Null when the name is not a built-in.
    static std::shared_ptr<Sprite> Make(const std::string& name);
    static std::shared_ptr<Sprite> MakeIcon(const std::string& iconName);
    static std::shared_ptr<Sprite> MakePolygon(const std::vector<Vector2>& outline, const PolygonSpriteOptions& options);
};

}  // namespace engine
