/*
 * Turns board data into a tree of objects under the root, one builder function per kind of part.
 * Level is added first, and the base plate, holes, plates, keys and plate-hole template are
 * registered in it as they are made. Holes must come before keys and the tutorial, which search
 * level.holes. Positions of holes, plates, keys, bombs and locks are set in world space, while
 * outlines and decorations are local to their object. Parts needed only later are created
 * inactive, ready to be switched on.
 */
#include "board/BoardBuilder.h"

#include <cmath>

#include "board/BoardData.h"
#include "board/ArenaIceController.h"
#include "board/BoardLayers.h"
#include "board/CollideRange.h"
#include "board/Flinker.h"
#include "board/Hole.h"
#include "board/HoleInIron.h"
#include "board/Iron.h"
#include "board/IronIceController.h"
#include "board/ItemArenaLockContronler.h"
#include "board/ItemArenaLockTriggerhandle.h"
#include "board/ItemBoomController.h"
#include "board/Key.h"
#include "board/Level.h"
#include "board/RangeCheckIron.h"
#include "board/TutorialItemBombControl.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "engine/render/Sprites.h"
#include "foundation/Constant.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr engine::Color BASE_COLOR{0.2f, 0.23f, 0.31f, 1};
constexpr engine::Color RING_COLOR{0.55f, 0.6f, 0.7f, 0.55f};

// Returns the renderer so that callers can store it or go on to its transform in the same
// statement.
engine::SpriteRenderer* AddSprite(GameObject& go, std::shared_ptr<engine::Sprite> sprite, int order,
                                  engine::Color color = engine::Color::white()) {
    auto* renderer = go.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    renderer->sortingOrder = order;
    renderer->color = color;
    return renderer;
}

// Creation order matters here: the two glows and the mark template must be the first three
// children, because they are found by index. The mark copies come after them.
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
    // A trigger reports overlap without pushing, so plates can move across the base plate.
    area->SetIsTrigger(true);
    area->SetPoints(board.square.outline);
    level.square = square->transform();

    // Children 0 and 1 glow while the base plate is highlighted; child 2 is the hole mark template.
    auto* flinker = square->AddComponent<Flinker>();
    flinker->originalColor = engine::Color(1, 1, 1, 0);
    flinker->targetColor = engine::Color(1, 1, 1, 0.25f);
    // Copied from the base look, so the glow keeps the same rim width and covers the plate
    // exactly, without a second shadow.
    engine::PolygonSpriteOptions glowLook = look;
    glowLook.color = engine::Color::white();
    glowLook.shadowAlpha = 0;
    for (const char* name : {"glow1", "glow2"}) {
        GameObject* glow = GameObject::Create(name, square->transform());
        // Starts at the flinker's originalColor, which is fully transparent, and draws at order 1,
        // just above the base plate's 0.
        auto* renderer = AddSprite(*glow, engine::Sprites::Polygon(board.square.outline, glowLook), 1, flinker->originalColor);
        glow->SetActive(false);
        // The first pass fills spr1 and the second spr2.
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
        // The template was switched off above and the copy is made from it in that state, so each
        // copy has to be switched on.
        copy->SetActive(true);
        // World position, since hole positions are not relative to the square, which has an offset
        // of its own.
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
    // A hole with a screw is solid and blocks plates; an empty one is a trigger they pass over.
    // The initial state must agree with hasScrew below.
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

// Makes a plate with its body, outline, hinge and picture, then hands them to the Iron component.
// The outline is local, so position, rotation and scale on the transform apply to collider and
// picture alike.
void BuildIron(GameObject& root, Level& level, const BoardIronData& data) {
    GameObject* go = GameObject::Create("Iron_" + std::to_string(data.id), root.transform());
    go->tag = Constant::TAG_IRON;
    go->layer = BoardLayers::Layer(data.physicsLayer);
    go->transform()->SetPositionAndRotation(data.position, engine::Quaternion::Euler(0, 0, data.rotation));
    go->transform()->SetLocalScale({data.scale.x, data.scale.y, 1});
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    // Static, so the plate stays where it was placed while the rest of the board is built.
    rb->SetBodyType(engine::RigidbodyType2D::Static);
    rb->SetDrag(BoardBuilder::PLATE_DRAG);
    rb->SetAngularDrag(BoardBuilder::PLATE_ANGULAR_DRAG);
    auto* collider = go->AddComponent<engine::PolygonCollider2D>();
    collider->SetPoints(data.outline);
    auto* hinge = go->AddComponent<engine::HingeJoint2D>();
    // The hinge has neither a connected body nor an anchor yet, so it must stay off until a screw
    // gives it one.
    hinge->SetEnabled(false);
    engine::PolygonSpriteOptions look;
    // The plate's colour goes into the sprite itself and the renderer's tint stays white. That is
    // the tint BaseIron::TurnIceOff puts back, so thawing does not lose the colour.
    look.color = data.color;
    // Plate orders go up in twos: layer 0 draws at 3, layer 1 at 5, layer 2 at 7, leaving a free
    // order above each plate.
    auto* sprite = AddSprite(*go, engine::Sprites::Polygon(data.outline, look), BoardBuilder::PlateOrder(data.layer));
    // Exactly one plate component is added, and the ice kind is used as an Iron from here on, so
    // the fields below are filled the same way for both.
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
    // Links the key to its hole by id. Without a match key->hole stays empty, and if ids repeat
    // the last match wins.
    for (auto& hole : level.holes)
        if (hole && hole->id == data.hole) key->hole = hole;
    level.keys.emplace_back(key);
}

// Gives each sound an object and source of its own, so one can play or stop without cutting off
// another.
engine::AudioSource* AddSound(GameObject& parent, const char* name, const char* clip) {
    GameObject* go = GameObject::Create(name, parent.transform());
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Get(clip);
    return source;
}

engine::TextMesh* AddText(GameObject& parent, const char* name, engine::Vector3 at, float size, int order) {
    GameObject* go = GameObject::Create(name, parent.transform());
    go->transform()->SetLocalPosition(at);
    auto* text = go->AddComponent<engine::TextMesh>();
    text->characterSize = size;
    text->sortingOrder = order;
    return text;
}

// Assembles a bomb in three groups: the body with its collider on the object itself, the visible
// bomb under VfxBoom, and the effects and sounds beside it. The index counts inactive entries too,
// so with entry 1 inactive the names run ItemBoom_0, ItemBoom_2.
void BuildBomb(GameObject& root, const BoardBombData& data, int index) {
    if (!data.active) return;
    GameObject* go = GameObject::Create("ItemBoom_" + std::to_string(index), root.transform());
    go->layer = BoardLayers::Layer(BoardLayers::BOMB);
    go->transform()->SetPosition(data.position);
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    // Kinematic, so neither gravity nor contacts move the bomb; the collider is not a trigger and
    // stays solid to plates.
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* collider = go->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.8f);
    auto* bomb = go->AddComponent<ItemBoomController>();
    // Type 1 is the move bomb, and any other value gives a timer bomb. The body colour below makes
    // the same split, so the two tests must change together.
    bomb->bombType = data.bombType == 1 ? BoomType::Move : BoomType::Timer;
    bomb->requestCollisonNumber = data.requestCollisonNumber;
    bomb->maxTimeAlive = data.maxTimeAlive;
    bomb->timeDeath = data.timeDeath;
    bomb->explosionForce = data.explosionForce;
    bomb->explosionRadius = data.explosionRadius;
    // Must be set before the picture is created, since it is also the picture's starting offset.
    bomb->FirstLocalPositionBoom = {data.firstLocalPositionBoom.x, data.firstLocalPositionBoom.y, 0};
    bomb->rb2d = rb;
    bomb->collider2 = collider;

    const engine::Color body =
        data.bombType == 1 ? engine::Color(0.36f, 0.3f, 0.62f, 1) : engine::Color(0.2f, 0.2f, 0.24f, 1);
    GameObject* picture = GameObject::Create("VfxBoom", go->transform());
    picture->transform()->SetLocalPosition(bomb->FirstLocalPositionBoom);
    GameObject* shell = GameObject::Create("body", picture->transform());
    AddSprite(*shell, engine::Sprites::Get("circle"), 30, body);
    shell->transform()->SetLocalScale({1.6f, 1.6f, 1});
    GameObject* fuse = GameObject::Create("fuse", picture->transform());
    AddSprite(*fuse, engine::Sprites::Get("soft_circle"), 31, engine::Color(1, 0.7f, 0.2f, 0.95f));
    fuse->transform()->SetLocalPosition({0.62f, 0.62f, 0});
    fuse->transform()->SetLocalScale({0.45f, 0.45f, 1});
    // Pulses endlessly between the scale just set, 0.45, and 0.6; the tween starts from the
    // current scale, so it has to follow SetLocalScale.
    engine::Tween::Scale(fuse->transform(), 0.6f, 0.25f).SetLoops(-1, engine::LoopType::Yoyo);
    GameObject* glow = GameObject::Create("animator", picture->transform());
    AddSprite(*glow, engine::Sprites::Get("soft_circle"), 29, engine::Color(1, 0.2f, 0.1f, 0.7f));
    glow->transform()->SetLocalScale({2.9f, 2.9f, 1});
    engine::Tween::Scale(glow->transform(), 3.6f, 0.35f).SetLoops(-1, engine::LoopType::Yoyo);
    // The red glow lies behind the body, at order 29 against 30, and stays hidden until the bomb
    // uses its animator object.
    glow->SetActive(false);
    bomb->animator = glow;
    GameObject* lights = GameObject::Create("alertLights", picture->transform());
    for (int k = 0; k < 3; ++k) {
        GameObject* light = GameObject::Create("light" + std::to_string(k), lights->transform());
        // Three lights in a row below the body: k = 0, 1, 2 gives x = -0.4, 0 and 0.4.
        light->transform()->SetLocalPosition({-0.4f + 0.4f * static_cast<float>(k), -1.05f, 0});
        light->transform()->SetLocalScale({0.24f, 0.24f, 1});
        AddSprite(*light, engine::Sprites::Get("circle"), 32);
    }
    bomb->alertLightTrans = lights->transform();
    bomb->txtTimeCowDow = AddText(*picture, "txtTimeCowDow", {0, 0, 0}, 0.8f, 33);
    bomb->VfxBoom = picture->transform();
    // Attached to the bomb and not to the picture, so hiding or moving VfxBoom does not affect
    // this label.
    bomb->lblDmg = AddText(*go, "lblDmg", {0, 0, 0}, 0.6f, 34);
    bomb->lblDmg->gameObject()->SetActive(false);

    GameObject* blast = GameObject::Create("VfxExplosion", go->transform());
    auto* fire = blast->AddComponent<engine::ParticleSystem>();
    fire->bursts = {engine::ParticleBurst{0, 40}};
    fire->startSpeed = engine::Vector2(2, 7);
    fire->startSize = engine::Vector2(0.3f, 0.7f);
    fire->startLifetime = engine::Vector2(0.4f, 0.9f);
    fire->startColor = engine::Color(1, 0.55f, 0.1f, 1);
    fire->startColor2 = engine::Color(1, 0.9f, 0.3f, 1);
    fire->sortingOrder = 61;
    fire->playOnAwake = true;
    // Inactive together with playOnAwake: the burst waits, and switching the object on is what
    // sets it off. The impact dust below works the same way.
    blast->SetActive(false);
    bomb->VfxExplosion = blast->transform();
    GameObject* impact = GameObject::Create("impactFX", go->transform());
    auto* dust = impact->AddComponent<engine::ParticleSystem>();
    dust->bursts = {engine::ParticleBurst{0, 12}};
    dust->startSpeed = engine::Vector2(1, 3);
    dust->startColor = engine::Color(1, 1, 1, 0.8f);
    dust->sortingOrder = 61;
    dust->playOnAwake = true;
    impact->SetActive(false);
    bomb->impactFX = impact;
    bomb->clockSound = AddSound(*go, "clockSound", "clock");
    bomb->warningSound = AddSound(*go, "warningSound", "warning");
    bomb->explosionSound = AddSound(*go, "explosionSound", "explosion");
}

// Only lays out the parts; ArenaIceController::Start later reads Points, Parent and
// spriteRenderer1 to make the collider and mesh, so all three must be set by then.
void BuildIceArea(GameObject& root, const BoardIceAreaData& data, int index) {
    GameObject* go = GameObject::Create("ArenaIce_" + std::to_string(index), root.transform());
    auto* ice = go->AddComponent<ArenaIceController>();
    GameObject* points = GameObject::Create("Points", go->transform());
    for (size_t k = 0; k < data.points.size(); ++k) {
        GameObject* point = GameObject::Create("Point" + std::to_string(k), points->transform());
        // The points keep the data's order, which becomes the order of the outline's edges.
        point->transform()->SetPosition(data.points[k]);
        ice->Points.emplace_back(point->transform());
    }
    // A holder of its own, because the controller destroys all children of Parent when it builds.
    // The points and the picture must therefore stay outside it.
    ice->Parent = GameObject::Create("Ice", go->transform())->transform();
    GameObject* look = GameObject::Create("IceSprite", go->transform());
    // The square is a starting picture: its texture area and this tint are kept, while its shape
    // is replaced by the ice mesh.
    ice->spriteRenderer1 = AddSprite(*look, engine::Sprites::Get("square"), ArenaIceController::ICE_ORDER,
                                     engine::Color(0.72f, 0.9f, 1, 0.82f));
}

// Makes two separate objects: the locked area with its cover, padlock and key template, and a
// trigger elsewhere on the board that the lock refers to through handleTrigger.
void BuildArenaLock(GameObject& root, const BoardArenaLockData& data, int index) {
    const std::string name = "ArenaLock_" + std::to_string(index);
    GameObject* go = GameObject::Create(name, root.transform());
    go->layer = BoardLayers::Layer(BoardLayers::ARENA_LOCK);
    go->transform()->SetPosition(data.position);
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* area = go->AddComponent<engine::PolygonCollider2D>();
    // The area only detects what lies in it and does not push plates.
    area->SetIsTrigger(true);
    area->SetPoints(data.area);
    auto* lock = go->AddComponent<ItemArenaLockContronler>();
    lock->rb2d = rb;
    lock->NumberKey = data.NumberKey;
    lock->lockSprites = data.lockSprites;

    GameObject* all = GameObject::Create("AllLocks", go->transform());
    engine::PolygonSpriteOptions look;
    look.look = engine::PolygonLook::Plain;
    look.color = engine::Color(0.12f, 0.14f, 0.2f, 0.55f);
    // Cover and collider share the same local outline, so the shaded part is exactly the locked
    // part. Order 35 puts it over bombs and their labels, which end at 34.
    AddSprite(*GameObject::Create("cover", all->transform()), engine::Sprites::Polygon(data.area, look), 35);
    // The padlock and its ring of keys sit in a corner of the area, so the screw under it shows.
    GameObject* keyRing = GameObject::Create("keys", all->transform());
    // Needs at least one point in the area. The corner is the largest x and the largest y,
    // possibly from different points: with x up to 3 and y up to 2 it is (3, 2), and the ring goes
    // to (2.3, 1.3).
    Vector2 corner = data.area.front();
    for (Vector2 p : data.area) corner = {std::fmax(corner.x, p.x), std::fmax(corner.y, p.y)};
    keyRing->transform()->SetLocalPosition({corner.x - 0.7f, corner.y - 0.7f, 0});
    lock->transParentKey = keyRing->transform();
    // A child of the key ring, so the padlock follows when the ring is moved.
    GameObject* padlock = GameObject::Create("transLock", keyRing->transform());
    AddSprite(*GameObject::Create("plate", padlock->transform()), engine::Sprites::Get("circle"), 36,
              engine::Color(0.16f, 0.18f, 0.24f, 0.95f))
        ->transform()
        ->SetLocalScale({1.5f, 1.5f, 1});
    GameObject* picture = GameObject::Create("lockRenderer", padlock->transform());
    lock->lockRenderer = AddSprite(*picture, engine::Sprites::Get("icon/lock"), 37, engine::Color(1, 0.82f, 0.3f, 1));
    picture->transform()->SetLocalScale({0.7f, 0.7f, 1});
    lock->transLock = padlock->transform();
    GameObject* key = GameObject::Create("keyTemp", all->transform());
    AddSprite(*key, engine::Sprites::Get("icon/key"), 38, engine::Color(1, 0.9f, 0.45f, 1));
    key->transform()->SetLocalScale({0.35f, 0.35f, 1});
    // A pattern for keys to be copied from; it stays hidden itself.
    key->SetActive(false);
    lock->keyTemp = key;
    GameObject* sparks = GameObject::Create("vfx", all->transform());
    auto* vfx = sparks->AddComponent<engine::ParticleSystem>();
    vfx->bursts = {engine::ParticleBurst{0, 10}};
    vfx->startSpeed = engine::Vector2(1, 2.5f);
    vfx->startSize = engine::Vector2(0.1f, 0.22f);
    vfx->startColor = engine::Color(1, 0.9f, 0.4f, 1);
    vfx->sortingOrder = 62;
    lock->vfx = vfx;
    lock->AllLocks = all->transform();

    // Placed under the root and not under the lock, so moving or hiding the lock leaves the
    // trigger where the data put it.
    GameObject* trigger = GameObject::Create(name + "_Trigger", root.transform());
    trigger->transform()->SetPosition(data.trigger);
    auto* box = trigger->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize(data.triggerSize);
    lock->handleTrigger = trigger->AddComponent<ItemArenaLockTriggerhandle>();
}

// The bomb level's guidance: an arrow and a ring, shown when it starts.
void BuildBombTutorial(GameObject& root, Level& level, const BoardData& board) {
    if (!board.tutorial || board.tutorial->kind != "bomb") return;
    // The component sits on the board's root, while arrow and ring are separate objects, hidden
    // until it shows them. Their orders 80 and 79 lie above the explosion and lock particles at 61
    // and 62.
    auto* tutorial = root.AddComponent<TutorialItemBombControl>();
    GameObject* arrow = GameObject::Create("arrowObj", root.transform());
    AddSprite(*arrow, engine::Sprites::Get("arrow"), 80, engine::Color(1, 0.85f, 0.3f, 1))
        ->transform()
        ->SetLocalScale({0.9f, 0.9f, 1});
    arrow->SetActive(false);
    GameObject* ring = GameObject::Create("holeStroke", root.transform());
    AddSprite(*ring, engine::Sprites::Get("ring"), 79, engine::Color(1, 0.85f, 0.3f, 1))
        ->transform()
        ->SetLocalScale({1.4f, 1.4f, 1});
    ring->SetActive(false);
    tutorial->arrowObj = arrow;
    tutorial->holeStroke = ring;
    // Picks the hole to point at, only among those with a screw. With holes 4 (empty), 7 and 9
    // (both with screws), -1 picks 7 as the first, 9 picks 9, and 4 picks none, leaving holePutUp
    // empty.
    for (auto& hole : level.holes) {
        if (!hole || !hole->hasScrew) continue;
        if (board.tutorial->holePutUp == -1 || hole->id == board.tutorial->holePutUp) {
            tutorial->holePutUp = hole->gameObject();
            break;
        }
    }
}

void BuildBar(GameObject& root, const BoardData& board) {
    GameObject* go = GameObject::Create("RangeCheckIron", root.transform());
    go->transform()->SetPosition(board.bar.position);
    // The height comes from the scale, which stretches the square sprite and the box collider
    // together.
    go->transform()->SetLocalScale({1, board.bar.height, 1});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    AddSprite(*go, engine::Sprites::Get("square"), 0);
    go->AddComponent<RangeCheckIron>();
}

// Makes one pattern object and stores it in level.holeInIron. Order 4 lies between a layer 0 plate
// at 3 and a layer 1 plate at 5.
void BuildHoleInIronTemplate(GameObject& root, Level& level) {
    GameObject* go = GameObject::Create("HoleInIron", root.transform());
    go->layer = BoardLayers::Layer(BoardLayers::IRON_HOLE);
    AddSprite(*go, engine::Sprites::Get("plate_hole"), 4);
    auto* collider = go->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(BoardBuilder::PLATE_HOLE_RADIUS);
    collider->SetIsTrigger(true);
    level.holeInIron = go->AddComponent<HoleInIron>();
    // Hidden, so the pattern is neither drawn nor touched; a copy has to be switched on, like the
    // marks on the base plate.
    go->SetActive(false);
}

}  // namespace

void BoardBuilder::Build(GameObject& root, const BoardData& board) {
    Level* level = root.AddComponent<Level>();
    level->boardName = board.name;
    // Taken from the data and not counted from board.irons, so the data must keep the two in
    // agreement.
    level->numberIron = board.numberIron;
    BuildSquare(root, *level, board);
    // Fills level.holes, which BuildKey and BuildBombTutorial search further down; run earlier,
    // they would find no hole and leave their references empty.
    for (const auto& h : board.holes) BuildHole(root, *level, h);
    for (const auto& i : board.irons) BuildIron(root, *level, i);
    for (const auto& k : board.keys) BuildKey(root, *level, k);
    for (size_t i = 0; i < board.bombs.size(); ++i) BuildBomb(root, board.bombs[i], static_cast<int>(i));
    for (size_t i = 0; i < board.iceAreas.size(); ++i) BuildIceArea(root, board.iceAreas[i], static_cast<int>(i));
    for (size_t i = 0; i < board.arenaLocks.size(); ++i) BuildArenaLock(root, board.arenaLocks[i], static_cast<int>(i));
    BuildBar(root, board);
    BuildHoleInIronTemplate(root, *level);
    BuildBombTutorial(root, *level, board);
}
