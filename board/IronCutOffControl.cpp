/*
 * Cuts a plate's picture into two new sprite objects in several ways, and tints the current
 * level's plates while the cut popup is up. CutOffIron goes through objectToCut and
 * CutAndRotateObject to CutSprite, which copies pixels into two new textures. CutHalves instead
 * makes two sprites over the same texture, and CutObjectAlongLine places two full copies around a
 * ray's hit point. The source object is left as it was by each cut, and a cut that can't be made
 * returns a pair of nulls.
 */
#include "board/IronCutOffControl.h"

#include <cmath>

#include "board/Iron.h"
#include "board/Level.h"
#include "board/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using Pair = std::pair<GameObject*, GameObject*>;

// Gives an empty list when there is no manager or level, so the highlight methods then touch only
// the canvas and popup.
std::vector<engine::SpriteRenderer*> PlateRenderers() {
    std::vector<engine::SpriteRenderer*> renderers;
    LevelManager* manager = LevelManager::Peek();
    if (!manager || !manager->currentLevel) return renderers;
    for (const auto& iron : manager->currentLevel->irons)
        if (iron)
            if (auto* renderer = iron->GetComponent<engine::SpriteRenderer>()) renderers.push_back(renderer);
    return renderers;
}

GameObject* SpriteObject(const std::string& name, std::shared_ptr<engine::Sprite> sprite, engine::Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<engine::SpriteRenderer>(std::move(sprite));
    return go;
}

float ZAngle(const engine::Transform& t) { return t.eulerAngles().z; }

}  // namespace

void IronCutOffControl::Awake() { Instance = this; }

void IronCutOffControl::OnDestroy() {
    // Clears the shared pointer only if it still names this control, so one that has since
    // replaced it stays registered.
    if (Instance.get() == this) Instance.reset();
}

void IronCutOffControl::ShowHighlightIron() {
    // OffHighlightIron sets a fixed 100 afterwards, not the order the canvas had before this call.
    if (UICanvas) UICanvas->sortingOrder = 0;
    if (popupCutOff) popupCutOff->SetActive(true);
    for (engine::SpriteRenderer* renderer : PlateRenderers()) {
        // The tween below loops without end and may outlast the plate, so its callbacks hold a Ref
        // and test it on each use.
        engine::Ref<engine::SpriteRenderer> r(renderer);
        // The renderer is also the tween's target, the key by which OffHighlightIron kills it. One
        // swing takes 0.6 s to the tint and 0.6 s back.
        engine::Tween::ColorTo(
            renderer, [r] { return r ? r->color : engine::Color::white(); },
            [r](engine::Color c) {
                if (r) r->color = c;
            },
            engine::Color(1, 0.5f, 0.5f, 1), 0.6f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void IronCutOffControl::OffHighlightIron() {
    for (engine::SpriteRenderer* renderer : PlateRenderers()) {
        // The endless tween must go first, or it and the fade below would both write the colour.
        engine::Tween::Kill(renderer);
        engine::Ref<engine::SpriteRenderer> r(renderer);
        // Killing the loop leaves the colour wherever the swing stood, so a short fade takes it
        // back to white.
        engine::Tween::ColorTo(
            renderer, [r] { return r ? r->color : engine::Color::white(); },
            [r](engine::Color c) {
                if (r) r->color = c;
            },
            engine::Color::white(), 0.05f);
    }
    if (UICanvas) UICanvas->sortingOrder = 100;
    if (popupCutOff) popupCutOff->SetActive(false);
}

void IronCutOffControl::TestCutIron() {
    LevelManager* manager = LevelManager::Peek();
    if (!manager || !manager->currentLevel || manager->currentLevel->irons.empty()) return;
    const auto& irons = manager->currentLevel->irons;
    // The remainder keeps the pick inside the list: a roll of 37 with 5 plates gives index 2.
    const int pick = engine::Random::Range(0, 100) % static_cast<int>(irons.size());
    if (!irons[static_cast<size_t>(pick)]) return;
    GameObject* plate = irons[static_cast<size_t>(pick)]->gameObject();
    // All three cuts can work on the same plate because none of them alters it.
    CutVertical(plate);
    CutHorizontal(plate);
    CutLine(plate);
}

Pair IronCutOffControl::CutHalves(GameObject* object, bool vertical) {
    engine::SpriteRenderer* renderer = object ? object->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!renderer || !renderer->sprite || !renderer->sprite->texture()) {
        engine::Log::Error("Plate cut: no object or no sprite to cut");
        return {};
    }
    const engine::Sprite& sprite = *renderer->sprite;
    const Vector2 textureSize = engine::Textures::Size(sprite.texture());
    // Turns the sprite's uv fractions into texture pixels: a uv.x of 0.25 on a texture 512 wide
    // starts at pixel 128.
    const engine::Rect rect(sprite.uv.x * textureSize.x, sprite.uv.y * textureSize.y, sprite.uv.width * textureSize.x,
                            sprite.uv.height * textureSize.y);
    engine::Rect first = rect, second = rect;
    if (vertical) {
        // A rect at x = 40 and 100 wide gives pieces covering 40 to 90 and 90 to 140.
        first.width = second.width = rect.width / 2;
        second.x = rect.x + rect.width / 2;
    } else {
        // Pixel rows run top down: the bottom half is the second band of rows.
        first.height = second.height = rect.height / 2;
        first.y = rect.y + rect.height / 2;
    }
    engine::Transform* t = object->transform();
    const Vector3 scale = t->localScale();
    const engine::Rect bounds = renderer->bounds();
    // The share of the texture that the sprite covers along the cut axis, multiplied into each
    // piece's scale below. It is 1 for a sprite that fills its texture.
    const float factor = vertical ? rect.width / textureSize.x : rect.height / textureSize.y;
    // The plate's own axis, so the pieces of a turned plate separate along the plate and not along
    // the world's x or y.
    const Vector3 axis = vertical ? t->right() : t->up();
    // A quarter of the full size. For a vertical cut with bounds 4 wide and scale 1 it is 1, so
    // two pieces 2 wide, centred at -1 and +1, meet in the middle.
    const float offset = vertical ? scale.x * bounds.width / 2 / 2 : scale.y * bounds.height / 2 / 2;
    const char* names[2] = {vertical ? "Object1" : "Object_X_1", vertical ? "Object2" : "Object_X_2"};
    const engine::Rect parts[2] = {first, second};
    GameObject* made[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        auto piece = engine::Sprite::Create(sprite.texture(), parts[i], {0.5f, 0.5f}, sprite.pixelsPerUnit());
        made[i] = SpriteObject(names[i], piece, nullptr);
        Vector3 s = scale;
        if (vertical) s.x *= factor;
        else s.y *= factor;
        made[i]->transform()->SetLocalScale(s);
        made[i]->transform()->SetEulerAngles({0, 0, ZAngle(*t)});
        made[i]->transform()->SetPosition(t->position() + axis * (i == 0 ? -offset : offset));
    }
    return {made[0], made[1]};
}

Pair IronCutOffControl::CutVertical(GameObject* object) { return CutHalves(object, true); }

Pair IronCutOffControl::CutHorizontal(GameObject* object) { return CutHalves(object, false); }

void IronCutOffControl::CutLine(GameObject* object) {
    objectToCut = object;
    engine::Log::Info("Plate cut: along the line (" + std::to_string(pointA.x) + ", " + std::to_string(pointA.y) +
                      ") - (" + std::to_string(pointB.x) + ", " + std::to_string(pointB.y) + ")");
    CutObjectAlongLine(object, pointA, pointB);
}

Pair IronCutOffControl::CutObjectAlongLine(GameObject* object, Vector2 a, Vector2 b) {
    if (!object) return {};
    const Vector2 direction = b - a;
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(a, direction.normalized());
    // The pieces are placed around the hit point, so without a hit there is nothing to build.
    if (!hit) return {};
    auto* renderer = object->GetComponent<engine::SpriteRenderer>();
    auto* collider = object->GetComponent<engine::PolygonCollider2D>();
    const float angle = std::atan2(direction.y, direction.x) * engine::Mathf::Rad2Deg;
    // Half the line's length is how far each piece moves from the hit. For a line from (0, 0) to
    // (4, 0) hit at (1, 0), the angle is 0 and half is 2, so the pieces land at (-1, 0) and (3,
    // 0).
    const float half = direction.magnitude() / 2;
    GameObject* made[2] = {nullptr, nullptr};
    const char* names[2] = {"CutObject1", "CutObject2"};
    for (int i = 0; i < 2; ++i) {
        made[i] = SpriteObject(names[i], renderer ? renderer->sprite : nullptr, nullptr);
        auto* copy = made[i]->AddComponent<engine::PolygonCollider2D>();
        if (collider) copy->SetPoints(collider->points());
        engine::Transform* t = made[i]->transform();
        t->SetPosition({hit.point.x, hit.point.y, 0});
        t->SetEulerAngles({0, 0, angle});
        // Needs the rotation set just above, because right() must already point along the line.
        t->SetPosition(t->position() + t->right() * (i == 0 ? -half : half));
        t->SetLocalScale(object->transform()->localScale());
    }
    return {made[0], made[1]};
}

// The pointer position isn't used; the cut point comes from the plate's bounds.
void IronCutOffControl::CutOffIron(Iron* plate, Vector2 /*pointer*/) {
    if (!plate) return;
    objectToCut = plate->gameObject();
    CutAndRotateObject();
}

void IronCutOffControl::CutAndRotateObject() {
    if (!objectToCut) return;
    auto* renderer = objectToCut->GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    const engine::Rect bounds = renderer->bounds();
    const Vector3 scale = objectToCut->transform()->localScale();
    CutSprite(renderer, {bounds.width / 2 * scale.x, bounds.height / 2 * scale.y});
}

// Each side is rounded by itself, so the widths need not add up to the texture's. Width 101 cut at
// 50.5 gives 50 and 50, while width 103 cut at 51.5 gives 52 and 52.
std::pair<int, int> IronCutOffControl::CutWidths(int textureWidth, float cutX) {
    // Halfway values go to the even neighbour (the default rounding mode).
    const int left = static_cast<int>(std::nearbyint(cutX));
    const int right = static_cast<int>(std::nearbyint(static_cast<float>(textureWidth) - cutX));
    return {left, right};
}

Pair IronCutOffControl::CutSprite(engine::SpriteRenderer* renderer, Vector2 cutPoint) {
    if (!renderer || !renderer->sprite) return {};
    const engine::TextureData* texture = engine::Textures::Get(renderer->sprite->texture());
    if (!texture || texture->width <= 0 || texture->height <= 0) return {};
    const auto [leftWidth, rightWidth] = CutWidths(texture->width, cutPoint.x);
    // A cut at or past an edge leaves one side without columns; a cutX of 0.5, for one, rounds to
    // 0. No pieces are made then.
    if (leftWidth <= 0 || rightWidth <= 0) return {};
    const int h = texture->height;
    auto columns = [&](int from, int width) {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(h), 0);
        // The bound on from + x matters when the rounded widths exceed the texture. With 52 and 52
        // from 103 columns, the right part's last column would be 103, past the final index 102,
        // so it stays 0, which is transparent.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < width && from + x < texture->width; ++x)
                pixels[static_cast<size_t>(y * width + x)] =
                    texture->pixels[static_cast<size_t>(y * texture->width + from + x)];
        return pixels;
    };
    engine::GameObject* object = renderer->gameObject();
    engine::Transform* t = object->transform();
    // The instance id keeps the texture names of different plates apart, and the part name added
    // below separates the two sides.
    const std::string base = texture->name + "#cut" + std::to_string(object->GetInstanceID());
    const struct {
        const char* name;
        int from, width;
    } parts[2] = {{"LeftPart", 0, leftWidth}, {"RightPart", leftWidth, rightWidth}};
    GameObject* made[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        engine::TextureId id =
            engine::Textures::Create(base + parts[i].name, parts[i].width, h, columns(parts[i].from, parts[i].width));
        auto sprite = engine::Sprite::Create(id, engine::Rect(0, 0, static_cast<float>(parts[i].width),
                                                              static_cast<float>(h)),
                                             {0.5f, 0.5f}, renderer->sprite->pixelsPerUnit());
        // The pieces share the source's parent, so copying its local scale gives them the same
        // size in the world.
        made[i] = SpriteObject(parts[i].name, sprite, t->parent());
        made[i]->transform()->SetPositionAndRotation(t->position(), t->rotation());
        made[i]->transform()->SetLocalScale(t->localScale());
        // Carries over the plate's material, so the pieces keep the skin that Iron::UpdateSkin
        // gave it.
        made[i]->GetComponent<engine::SpriteRenderer>()->SetMaterial(renderer->material());
    }
    return {made[0], made[1]};
}
