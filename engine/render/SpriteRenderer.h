#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class Sprite;
class Material;

// Draws a sprite at its transform (size is the sprite's, times the transform's scale) in the world pass.
class SpriteRenderer : public Component, public WorldDrawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    int sortingLayerID = 0;  // SortingLayer value
    bool flipX = false;
    bool flipY = false;
    bool castShadow = true;  // when the sprite carries a shadow

    void SetSprite(const std::string& spriteName);  // from the Sprites registry
    std::string sortingLayerName() const;
    void SetSortingLayerName(const std::string& name);

    // The renderer's own copy of its material (made on first call), as the design's renderer.material.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetMaterial(std::move(material)); }

    // World-space bounds of the sprite (axis-aligned), empty when there is no sprite.
    Rect bounds() const;
    bool isVisible() const;

    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

    int SortingLayerValue() const override { return sortingLayerID; }
    int SortingOrderValue() const override { return sortingOrder; }
    int CreationOrder() const override { return GetInstanceID(); }
    void EmitWorld(DrawList& list, const WorldView& view) override;

private:
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
};

}  // namespace engine
