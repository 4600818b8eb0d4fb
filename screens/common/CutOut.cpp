/*
 * Draws an image with a hole where the parent's rectangle lies, made by geometry: the pieces
 * around the hole are filled and the hole itself is never drawn. Emit takes its tint, offset and
 * blend from a per-base material copy, gets the hole from MaskRect, then fills bands around it and
 * wedges at its rounded corners. HitTest reads the same rectangle. Where there is no usable hole,
 * both treat the image as whole.
 */
#include "screens/common/CutOut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

std::shared_ptr<CutOut::StencilMaterial> CutOut::GetModifiedMaterial(
    const std::shared_ptr<engine::UIMaterial>& baseMaterial) {
    // Made once and kept, so an image without a material uses the same map key on each call.
    if (!baseMaterial && !plain_) plain_ = std::make_shared<engine::UIMaterial>();
    const std::shared_ptr<engine::UIMaterial>& base = baseMaterial ? baseMaterial : plain_;
    // A new base gets an empty slot here. The reference outlives the erase below, because std::map
    // leaves other entries in place and this one is kept.
    std::shared_ptr<StencilMaterial>& copy = modified_[base.get()];
    if (!copy) copy = std::make_shared<StencilMaterial>();
    // The copy follows the base's own values (a scrolling or tinted base), with the stencil test on top.
    static_cast<engine::UIMaterial&>(*copy) = *base;
    // The assignment above covers only the UIMaterial part, so the comparison is set separately; a
    // new copy starts as Always.
    copy->stencilComp = static_cast<int>(CompareFunction::NotEqual);
    // A base no longer rendered with takes its copy with it.
    if (modified_.size() > 1) std::erase_if(modified_, [&](const auto& entry) { return entry.first != base.get(); });
    return copy;
}

// Takes two opposite corners of the parent's rectangle through world space into this image's
// space. The minimum and absolute difference keep the size positive under a mirrored scale. Two
// corners are enough only while the axes of both objects stay parallel.
bool CutOut::MaskRect(engine::Rect& mask, float& radius) const {
    engine::Transform* parent = transform()->parent();
    engine::RectTransform* parentRect = parent ? engine::RectTransform::Of(parent) : nullptr;
    if (!parentRect) return false;
    const engine::Rect pr = parentRect->rect();
    engine::Vector3 a = transform()->InverseTransformPoint(parent->TransformPoint({pr.x, pr.y, 0}));
    engine::Vector3 b = transform()->InverseTransformPoint(parent->TransformPoint({pr.xMax(), pr.yMax(), 0}));
    mask = engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    auto* parentImage = parent->gameObject()->GetComponent<engine::Image>();
    // Limited to half the shorter side so that corner arcs cannot overlap: a 200 by 80 mask with
    // radius 60 gets 40.
    radius = parentImage ? std::clamp(parentImage->cornerRadius, 0.0f, std::min(mask.width, mask.height) * 0.5f) : 0;
    return mask.width > 0 && mask.height > 0;
}

void CutOut::Emit(const engine::UIDrawContext& ctx) {
    std::shared_ptr<StencilMaterial> rendering = GetModifiedMaterial(material);
    engine::Rect mask;
    float radius = 0;
    const engine::Rect r = rectTransform()->rect();
    if (rendering->stencilComp != static_cast<int>(CompareFunction::NotEqual) || !MaskRect(mask, radius)) {
        Image::Emit(ctx);
        return;
    }
    // The mask as it lies on this image.
    const float x0 = std::clamp(mask.x, r.x, r.xMax()), x1 = std::clamp(mask.xMax(), r.x, r.xMax());
    const float y0 = std::clamp(mask.y, r.y, r.yMax()), y1 = std::clamp(mask.yMax(), r.y, r.yMax());
    // A mask wholly beside the image collapses when clamped: with the image at -100..100 and the
    // mask at 150..250, x0 and x1 are both 100, and the image is drawn whole.
    if (x1 <= x0 || y1 <= y0) {
        Image::Emit(ctx);
        return;
    }
    const engine::Color c = Shade(color * rendering->tint, ctx);
    const engine::Rect uv(uvRect.x + rendering->mainTextureOffset.x, uvRect.y - rendering->mainTextureOffset.y,
                          uvRect.width, uvRect.height);
    // Each piece is passed the whole image's rectangle and uv, not its own, so that the texture
    // can run on across the pieces.
    auto fill = [&](const std::vector<engine::Vector2>& poly) {
        engine::UIMesh::Fan(ctx, sprite, poly, c, r, uv, rendering->blend);
    };
    // Empty bands are dropped, as when the mask reaches an edge of the image.
    auto quad = [&](float ax, float ay, float bx, float by) {
        if (bx - ax <= 0 || by - ay <= 0) return;
        fill({{ax, ay}, {bx, ay}, {bx, by}, {ax, by}});
    };
    // Around the mask: below and above across the whole width, then left and right of it.
    quad(r.x, r.y, r.xMax(), y0);
    quad(r.x, y1, r.xMax(), r.yMax());
    // The sides span only y0 to y1, so no band overlaps another and a translucent colour is not
    // blended twice. With the image at -100..100 and the mask at -50..50 on both axes, each side
    // is 50 wide and 100 high.
    quad(r.x, y0, x0, y1);
    quad(x1, y0, r.xMax(), y1);
    // The rounded corners of the mask leave a wedge at each of its corners.
    if (radius <= 0) return;
    const int segments = std::max(2, engine::UIMesh::SegmentsFor(radius * std::max(ctx.pixelScale, 1e-4f)));
    struct Corner {
        engine::Vector2 point, centre;
        float from;
    };
    // Each arc runs 90 degrees counter-clockwise from its start angle. For a mask at 0..100 with
    // radius 20, the first has its centre at (80, 20) and goes from (80, 0) to (100, 20).
    const Corner corners[4] = {{{mask.xMax(), mask.y}, {mask.xMax() - radius, mask.y + radius}, -90},
                               {{mask.xMax(), mask.yMax()}, {mask.xMax() - radius, mask.yMax() - radius}, 0},
                               {{mask.x, mask.yMax()}, {mask.x + radius, mask.yMax() - radius}, 90},
                               {{mask.x, mask.y}, {mask.x + radius, mask.y + radius}, 180}};
    for (const Corner& k : corners) {
        // A corner off the image was cut away by the clamping, so it gets no wedge.
        if (k.point.x < r.x || k.point.x > r.xMax() || k.point.y < r.y || k.point.y > r.yMax()) continue;
        for (int i = 0; i < segments; ++i) {
            const float a0 =
                (k.from + 90.0f * static_cast<float>(i) / static_cast<float>(segments)) * engine::Mathf::Deg2Rad;
            const float a1 =
                (k.from + 90.0f * static_cast<float>(i + 1) / static_cast<float>(segments)) * engine::Mathf::Deg2Rad;
            const engine::Vector2 p0 = k.centre + engine::Vector2(std::cos(a0), std::sin(a0)) * radius;
            const engine::Vector2 p1 = k.centre + engine::Vector2(std::cos(a1), std::sin(a1)) * radius;
            // p1 comes before p0 to keep the triangle counter-clockwise, like the quads.
            fill({k.point, p1, p0});
        }
    }
}

bool CutOut::HitTest(engine::Vector2 localPoint) const {
    if (!rectTransform()->rect().Contains(localPoint)) return false;
    engine::Rect mask;
    float radius = 0;
    return !MaskRect(mask, radius) || !mask.Contains(localPoint);
}

// The material is shared with the clone, but the stencil copies are not carried over; the clone
// makes its own when it first draws.
std::unique_ptr<engine::Component> CutOut::Clone() const {
    auto c = std::make_unique<CutOut>();
    CopyGraphicTo(*c);
    c->sprite = sprite;
    c->uvRect = uvRect;
    c->preserveAspect = preserveAspect;
    c->cornerRadius = cornerRadius;
    c->borderColor = borderColor;
    c->borderWidth = borderWidth;
    c->bottomTint = bottomTint;
    c->shadowColor = shadowColor;
    c->shadowOffset = shadowOffset;
    c->shadowSoftness = shadowSoftness;
    c->type = type;
    c->fillMethod = fillMethod;
    c->fillOrigin = fillOrigin;
    c->fillAmount = fillAmount;
    c->fillClockwise = fillClockwise;
    c->material = material;
    return c;
}
