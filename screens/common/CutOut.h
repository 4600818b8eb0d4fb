#pragma once

#include <map>
#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/UIMaterial.h"

// An inverted mask: an image that draws only outside the mask its parent holds (the parent's rectangle,
// with the parent image's rounded corners), so a full-screen dim can leave a spotlight.
class CutOut : public engine::Image {
public:
    // The stencil comparisons a rendering material may ask for.
    enum class CompareFunction { Equal = 3, NotEqual = 6, Always = 8 };

    // A rendering material with the stencil test the UI draws with.
    struct StencilMaterial : engine::UIMaterial {
        int stencilComp = static_cast<int>(CompareFunction::Always);
    };

    // The material to render with: a copy of the base material with "_StencilComp" set to NotEqual. Mended:
    // one copy is kept per base material rather than a new one made on every query.
    std::shared_ptr<StencilMaterial> GetModifiedMaterial(const std::shared_ptr<engine::UIMaterial>& baseMaterial);

    void Emit(const engine::UIDrawContext& ctx) override;
    // Hits only outside the mask, like the drawing.
    bool HitTest(engine::Vector2 localPoint) const override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    // The mask in this image's local units, and its corner radius; false without a parent rectangle.
    bool MaskRect(engine::Rect& mask, float& radius) const;

    std::map<const engine::UIMaterial*, std::shared_ptr<StencilMaterial>> modified_;
    std::shared_ptr<engine::UIMaterial> plain_;  // the base when the image has no material of its own
};
