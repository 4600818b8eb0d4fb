#include "board/BoardBuilder.h"

#include "board/BoardData.h"
#include "board/BoardLayers.h"
#include "board/CollideRange.h"
#include "board/Flinker.h"
#include "board/Hole.h"
#include "board/HoleInIron.h"
#include "board/Iron.h"
#include "board/IronIceController.h"
#include "board/Key.h"
#include "board/Level.h"
#include "board/RangeCheckIron.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "foundation/Constant.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr engine::Color BASE_COLOR{0.2f, 0.23f, 0.31f, 1};
constexpr engine::Color RING_COLOR{0.55f, 0.6f, 0.7f, 0.55f};

engine::SpriteRenderer* AddSprite(GameObject& go, std::shared_ptr<engine::Sprite> sprite, int order,
                                  engine::Color color = engine::Color::white()) {
    auto* renderer = go.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer->sortingOrder = order;
    renderer->color = color;
    return renderer;
}

void BuildSquare(GameObject& root, Level& level, const BoardData& board) {
    GameObject* square = GameObject::Create("Square", root.transform());
    square->layer = BoardLayers::Layer(BoardLayers::SQUARE);
    square->transform()->SetLocalPosition(board.square.position);
    engine::PolygonSpriteOptions look;
    look.look = engine::PolygonLook::Plain;
    look.color = BASE_COLOR;
    look.rimWidth = 0.35f;
    look.shadowAlpha = 0.5f;
    level.squareRend = AddSprite(*square, engine::Sprites::Polygon(board.square.outline, look), BoardBuilder::ORDER_BASE);
    auto* area = square->AddComponent<engine::PolygonCollider2D>();
    area->SetIsTrigger(true);
    area->SetPoints(board.square.outline);
    level.square = square->transform();

    // Children 0 and 1 glow while the base plate is highlighted; child 2 is the hole mark template.
    auto* flinker = square->AddComponent<Flinker>();
    flinker->originalColor = engine::Color(1, 1, 1, 0);
    flinker->targetColor = engine::Color(1, 1, 1, 0.25f);
    engine::PolygonSpriteOptions glowLook = look;
    glowLook.color = engine::Color::white();
    glowLook.shadowAlpha = 0;
    for (const char* name : {"glow1", "glow2"}) {
        GameObject* glow = GameObject::Create(name, square->transform());
        auto* renderer = AddSprite(*glow, engine::Sprites::Polygon(board.square.outline, glowLook), 1, flinker->originalColor);
        glow->SetActive(false);
        if (!flinker->spr1) flinker->spr1 = renderer;
        else flinker->spr2 = renderer;
    }
    flinker->SetEnabled(false);
    GameObject* mark = GameObject::Create("holeMark", square->transform());
    AddSprite(*mark, engine::Sprites::Get(board.square.holeMark), BoardBuilder::ORDER_HOLE_MARK);
    mark->SetActive(false);
    // The marks that authoring places on the base plate under every hole.
    for (const auto& h : board.holes) {
        GameObject* copy = engine::Instantiate(*mark, square->transform());
        copy->SetActive(true);
        copy->transform()->SetPosition(h.position);
    }
}

void BuildHole(GameObject& root, Level& level, const BoardHoleData& data) {
    GameObject* go = GameObject::Create("Hole_" + std::to_string(data.id), root.transform());
    go->layer = BoardLayers::Layer(BoardLayers::HOLE);
    go->transform()->SetPosition(data.position);
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Static);
    auto* collider = go->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(BoardBuilder::HOLE_RADIUS);
    collider->SetIsTrigger(!data.hasScrew);
    auto* hole = go->AddComponent<Hole>();
    hole->rb = rb;
    hole->collider = collider;
    hole->hasScrew = data.hasScrew;
    hole->hasLock = data.hasLock;
    hole->hasAdsHole = data.hasAdsHole;
    hole->hasIce = data.hasIce;
    hole->id = data.id;
    go->AddComponent<CollideRange>()->thisHole = hole;
    GameObject* ring = GameObject::Create("ring", go->transform());
    hole->holeRend = AddSprite(*ring, engine::Sprites::Get("ring"), BoardBuilder::ORDER_HOLE_RING, RING_COLOR);
    level.holes.emplace_back(hole);
}

void BuildIron(GameObject& root, Level& level, const BoardIronData& data) {
    GameObject* go = GameObject::Create("Iron_" + std::to_string(data.id), root.transform());
    go->tag = Constant::TAG_IRON;
    go->layer = BoardLayers::Layer(data.physicsLayer);
    go->transform()->SetPositionAndRotation(data.position, engine::Quaternion::Euler(0, 0, data.rotation));
    go->transform()->SetLocalScale({data.scale.x, data.scale.y, 1});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Static);
    rb->SetDrag(BoardBuilder::PLATE_DRAG);
    rb->SetAngularDrag(BoardBuilder::PLATE_ANGULAR_DRAG);
    auto* collider = go->AddComponent<engine::PolygonCollider2D>();
    collider->SetPoints(data.outline);
    auto* hinge = go->AddComponent<engine::HingeJoint2D>();
    hinge->SetEnabled(false);
    engine::PolygonSpriteOptions look;
    look.color = data.color;
    auto* sprite = AddSprite(*go, engine::Sprites::Polygon(data.outline, look), BoardBuilder::PlateOrder(data.layer));
    Iron* iron = data.hasIce ? go->AddComponent<IronIceController>() : go->AddComponent<Iron>();
    iron->rb = rb;
    iron->hinge = hinge;
    iron->layer = data.layer;
    iron->hasIce = data.hasIce;
    iron->id = data.id;
    iron->allRends.emplace_back(sprite);
    level.irons.emplace_back(iron);
}

void BuildKey(GameObject& root, Level& level, const BoardKeyData& data) {
    GameObject* go = GameObject::Create("Key_" + std::to_string(data.id), root.transform());
    go->layer = BoardLayers::Layer(BoardLayers::KEY);
    go->transform()->SetPosition(data.position);
    auto* collider = go->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.4f);
    collider->SetIsTrigger(true);
    AddSprite(*go, engine::Sprites::Get("icon/key"), 27, engine::Color(1, 0.82f, 0.3f, 1));
    auto* key = go->AddComponent<Key>();
    for (auto& hole : level.holes)
        if (hole && hole->id == data.hole) key->hole = hole;
    level.keys.emplace_back(key);
}

void BuildBar(GameObject& root, const BoardData& board) {
    GameObject* go = GameObject::Create("RangeCheckIron", root.transform());
    go->transform()->SetPosition(board.bar.position);
    go->transform()->SetLocalScale({1, board.bar.height, 1});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    AddSprite(*go, engine::Sprites::Get("square"), 0);
    go->AddComponent<RangeCheckIron>();
}

void BuildHoleInIronTemplate(GameObject& root, Level& level) {
    GameObject* go = GameObject::Create("HoleInIron", root.transform());
    go->layer = BoardLayers::Layer(BoardLayers::IRON_HOLE);
    AddSprite(*go, engine::Sprites::Get("plate_hole"), 4);
    auto* collider = go->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(BoardBuilder::PLATE_HOLE_RADIUS);
    collider->SetIsTrigger(true);
    level.holeInIron = go->AddComponent<HoleInIron>();
    go->SetActive(false);
}

}  // namespace

void BoardBuilder::Build(GameObject& root, const BoardData& board) {
    Level* level = root.AddComponent<Level>();
    level->boardName = board.name;
    level->numberIron = board.numberIron;
    BuildSquare(root, *level, board);
    for (const auto& h : board.holes) BuildHole(root, *level, h);
    for (const auto& i : board.irons) BuildIron(root, *level, i);
    for (const auto& k : board.keys) BuildKey(root, *level, k);
    BuildBar(root, board);
    BuildHoleInIronTemplate(root, *level);
}
