#include "screens/common/ScrollTex.h"

#include <cmath>
#include <memory>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIMaterial.h"

void ScrollTex::Start() { TakeOwnMaterial(); }

void ScrollTex::OnEnable() { TakeOwnMaterial(); }

void ScrollTex::TakeOwnMaterial() {
    if (!img) return;
    img->material =
        img->material ? std::make_shared<engine::UIMaterial>(*img->material) : std::make_shared<engine::UIMaterial>();
}

void ScrollTex::Update() {
    if (!img || !img->material) return;
    engine::Vector2& offset = img->material->mainTextureOffset;
    offset += speed * engine::Time::deltaTime;
    // Whole periods of the pattern change nothing on screen; keeping the remainder keeps the value small.
    if (period.x > 0) offset.x -= period.x * std::floor(offset.x / period.x);
    if (period.y > 0) offset.y -= period.y * std::floor(offset.y / period.y);
}
