#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIMaterial.h"

namespace engine {

class Sprite;

// A picture (a texture by id or name) or a flat colour, with rounded corners, a border, a soft
// shadow and partial fills (progress bars and countdown rings).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum class FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum class RadialOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    TextureId sprite = 0;
    Rect uvRect{0, 0, 1, 1};  // part of the texture shown
    bool preserveAspect = false;
    float cornerRadius = 0;  // canvas units
    Color borderColor = Color::clear();
    float borderWidth = 0;
    // A vertical gradient: the colour is multiplied by this at the bottom edge, blending to the plain
    // colour at the top edge (white: none).
    Color bottomTint = Color::white();
    Color shadowColor = Color::clear();
    Vector2 shadowOffset{0, -8};
    float shadowSoftness = 18;

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // a FillOrigin or RadialOrigin value
    float fillAmount = 1;
    bool fillClockwise = true;

    // Null: plain tint-free drawing.
    std::shared_ptr<UIMaterial> material;

    void SetSprite(TextureId texture);
    // A sprite of the renderer (its image region; the resolution closest to the size on screen is drawn).
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // A named sprite ("rounded_rect", "icon/undo") or texture; an unknown name logs and leaves a flat colour.
    void SetSprite(const std::string& name);
    // Size of the rect = size of the texture in pixels.
    void SetNativeSize();
    void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
    // A material of this image's own (a copy of the shared one), safe to change.
    UIMaterial& InstanceMaterial();

    void Emit(const UIDrawContext& ctx) override;

    float MinSize(int) const override { return 0; }
    float PreferredSize(int axis) const override;
    float FlexibleSize(int) const override { return -1; }

    void OnEnable() override;
    void OnDisable() override;
    std::unique_ptr<Component> Clone() const override;

private:
    Rect DrawRect() const;
    void EmitFilled(const UIDrawContext& ctx, TextureId texture, std::vector<Vector2>& shape, Rect r, Color c, Rect uv);
    Vector2 NativeSize() const;
    bool ownMaterial_ = false;
    std::shared_ptr<Sprite> spriteAsset_;
};

}  // namespace engine
