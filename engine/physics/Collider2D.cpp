/*
 * Keeps a collider's Box2D fixtures in step with its transform, layer and settings. Enabling
 * registers it with PhysicsWorld, and Attach picks a body: the nearest Rigidbody2D that has one,
 * or a static body made here. BuildFixtures turns the shapes from CollectShapes into fixtures and
 * records the scale, pose and versions they came from. Sync compares the present state with those
 * records and rebuilds on a difference. Attach and RefreshShapes leave bodies alone while the
 * world is locked, and the work waits for a later Sync.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// A negative or too large layer counts as layer 0.
int ClampLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT ? layer : 0; }

Vector2 Scale2(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {s.x, s.y};
}

// Where a collider sits in the frame of the body it is on.
struct RelativePose {
    b2Vec2 position;
    float angle;
};

// Turns the world offset back by the body's angle; the body's scale is not divided out, so
// distances stay in world units. A collider at (3, 1) on a body at (1, 1) turned by 90 degrees
// gets (0, -2).
RelativePose PoseIn(const Transform& collider, const Transform& body) {
    Vector3 cp = collider.position(), bp = body.position();
    b2Rot bodyRotation(AngleZ(body));
    return {b2MulT(bodyRotation, b2Vec2(cp.x - bp.x, cp.y - bp.y)), AngleZ(collider) - AngleZ(body)};
}

}  // namespace

Collider2D::~Collider2D() {
    // A collider that was never enabled fails both tests, so destroying it does not touch
    // PhysicsWorld.
    if (body_ || registryIndex_ >= 0) {
        Detach();
        PhysicsWorld::Get().Remove(this);
    }
}

void Collider2D::OnEnable() {
    wanted_ = true;
    PhysicsWorld::Get().Add(this);
    Attach();
}

void Collider2D::OnDisable() {
    wanted_ = false;
    Detach();
    PhysicsWorld::Get().Remove(this);
}

void Collider2D::OnDestroy() { Detach(); }

// Walks from the object itself up to the root. A Rigidbody2D that has no Box2D body at the moment
// is passed over, and the search goes on above it.
Rigidbody2D* Collider2D::FindRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(c.get()); body && body->body_) return body;
    return nullptr;
}

void Collider2D::Attach() {
    auto& physics = PhysicsWorld::Get();
    if (body_ || !wanted_) return;
    physics.RequestFullSync();  // until it has its shapes, each sync tries again
    if (physics.Locked()) return;
    layer_ = ClampLayer(gameObject()->layer);
    seenHierarchy_ = Transform::HierarchyVersion();
    Rigidbody2D* rb = FindRigidbody();
    if (rb) {
        body_ = rb->body_;
        attachedRigidbody_ = rb;
        rb->colliders_.push_back(this);
    } else {
        Transform* t = transform();
        Vector3 p = t->position();
        float angle = AngleZ(*t);
        // Box2D needs finite positions. body_ is still null here, so the next Sync calls Attach
        // again.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) return;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = angle;
        ownBody_ = physics.World().CreateBody(&def);
        body_ = ownBody_;
    }
    BuildFixtures();
    if (rb) rb->ApplyMass();
}

// Fixtures go before the body, because destroying a Box2D body frees its fixtures and would leave
// fixtures_ dangling. The collider leaves the rigidbody's list before ApplyMass, so that call sees
// the list without it.
void Collider2D::Detach() {
    if (!body_) return;
    DestroyFixtures();
    if (ownBody_) PhysicsWorld::Get().DestroyBody(ownBody_);
    ownBody_ = nullptr;
    body_ = nullptr;
    if (Rigidbody2D* rb = attachedRigidbody_) {
        attachedRigidbody_ = nullptr;
        std::erase(rb->colliders_, this);
        rb->ApplyMass();
    }
}

// Needs body_ set and fixtures_ empty: new fixtures are appended, so callers that rebuild destroy
// the old ones first.
void Collider2D::BuildFixtures() {
    std::vector<LocalShape> shapes;
    CollectShapes(shapes);
    Transform* t = transform();
    Vector2 scale = Scale2(*t);
    Transform* bodyTransform = attachedRigidbody_ ? attachedRigidbody_->transform() : t;
    bool sameFrame = bodyTransform == t;
    RelativePose pose{{0, 0}, 0};
    if (!sameFrame) pose = PoseIn(*t, *bodyTransform);
    Vector3 bodyPosition = bodyTransform->position();
    b2Transform bodyFrame(b2Vec2(bodyPosition.x, bodyPosition.y), b2Rot(AngleZ(*bodyTransform)));
    // On the body's own object only the scale is applied, as the body itself carries position and
    // rotation. On a child, the point goes through the world and back into the body's frame, which
    // takes in the scales and rotations of the parents between.
    auto toBody = [&](Vector2 p) -> b2Vec2 {
        if (sameFrame) return {p.x * scale.x, p.y * scale.y};
        Vector3 w = t->TransformPoint(Vector3(p.x, p.y, 0));
        return b2MulT(bodyFrame, b2Vec2(w.x, w.y));
    };
    int dropped = 0;
    for (const LocalShape& shape : shapes) {
        b2FixtureDef def;
        // With zero density Box2D adds no mass for the fixture; ApplyMass is called on the
        // rigidbody after its fixtures change instead.
        def.density = 0;
        def.friction = PhysicsWorld::FRICTION;
        def.isSensor = isTrigger_;
        // Each piece points back to the same collider, so a hit on one of them can be traced to
        // it.
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        if (shape.circle) {
            b2CircleShape circle;
            circle.m_p = toBody(shape.center);
            // Radius 0.5 under scale (-2, 1) becomes 0.5 * 2 = 1; the absolute values keep a
            // mirrored object's radius positive.
            circle.m_radius = std::fabs(shape.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
            // Written as a negated test so that NaN is refused along with zero.
            if (!(circle.m_radius > 0) || !std::isfinite(circle.m_radius) || !circle.m_p.IsValid()) {
                ++dropped;
                continue;
            }
            def.shape = &circle;
            // CreateFixture clones the shape, so the local circle may go out of scope.
            fixtures_.push_back(body_->CreateFixture(&def));
            continue;
        }
        std::vector<Vector2> piece;
        for (Vector2 p : shape.points) piece.push_back(FromB2(toBody(p)));
        if (!PolygonDecomposition::MakeSafeConvex(piece)) {
            ++dropped;
            continue;
        }
        b2Vec2 vertices[b2_maxPolygonVertices];
        for (size_t i = 0; i < piece.size(); ++i) vertices[i] = engine::ToB2(piece[i]);
        b2PolygonShape polygon;
        polygon.Set(vertices, static_cast<int32>(piece.size()));
        def.shape = &polygon;
        fixtures_.push_back(body_->CreateFixture(&def));
    }
    if (dropped > 0)
        Log::Debug("Physics: " + std::to_string(dropped) + " sliver shape(s) left out on '" + name() + "'");
    // Recorded even when every shape was dropped, so a degenerate collider is not rebuilt at each
    // Sync but only after something changes.
    builtScale_ = scale;
    builtRelativePosition_ = FromB2(pose.position);
    builtRelativeAngle_ = pose.angle;
    builtScaleVersion_ = t->scaleVersion();
    builtPoseVersion_ = t->VersionBelow(bodyTransform);
    seenVersion_ = ChangeStamp();
    shapesDirty_ = false;
}

void Collider2D::DestroyFixtures() {
    auto& physics = PhysicsWorld::Get();
    for (b2Fixture* f : fixtures_) physics.DestroyFixture(f);
    fixtures_.clear();
}

void Collider2D::RefreshShapes() {
    shapesDirty_ = true;
    PhysicsWorld::Get().RequestFullSync();
    // On an early return shapesDirty_ stays set: a later Sync rebuilds, or Attach builds from the
    // new values.
    if (!body_ || PhysicsWorld::Get().Locked()) return;
    DestroyFixtures();
    BuildFixtures();
    if (attachedRigidbody_) attachedRigidbody_->ApplyMass();
}

// The versions tell whether a scale or the pose under the body was written at all; only then are
// the values compared, so a moving body costs its colliders no recomputation.
bool Collider2D::ShapeInputsChanged() {
    if (shapesDirty_) return true;
    Transform* t = transform();
    if (uint64_t scaleVersion = t->scaleVersion(); scaleVersion != builtScaleVersion_) {
        // Stored even if the scale proves equal, so one write is not compared again at each call.
        builtScaleVersion_ = scaleVersion;
        if (!(Scale2(*t) == builtScale_)) return true;
    }
    // Without a Rigidbody2D, or with it on this object, the pose in the body's frame cannot
    // change, so the scale alone matters.
    if (!attachedRigidbody_ || attachedRigidbody_->transform() == t) return false;
    Transform* bodyTransform = attachedRigidbody_->transform();
    uint64_t poseVersion = t->VersionBelow(bodyTransform);
    if (poseVersion == builtPoseVersion_) return false;
    builtPoseVersion_ = poseVersion;
    RelativePose pose = PoseIn(*t, *bodyTransform);
    constexpr float TOLERANCE = 1e-4f;
    // Differences up to the tolerance are taken as rounding. The built pose is not updated here,
    // so slow drift adds up against it and is caught once it passes 1e-4.
    return std::fabs(pose.position.x - builtRelativePosition_.x) > TOLERANCE ||
           std::fabs(pose.position.y - builtRelativePosition_.y) > TOLERANCE ||
           std::fabs(pose.angle - builtRelativeAngle_) > TOLERANCE;
}

uint64_t Collider2D::ChangeStamp() const {
    // On a Rigidbody2D the body's own moves carry the shapes; a body of our own follows every write.
    const Transform* t = transform();
    return attachedRigidbody_ ? t->PoseAndScaleVersion(attachedRigidbody_->transform()) : t->version();
}

void Collider2D::SyncLayer() {
    int layer = ClampLayer(gameObject()->layer);
    if (layer == layer_) return;
    layer_ = layer;
    // Refilter makes Box2D judge existing contacts again; without it they would keep the result
    // for the old layer.
    for (b2Fixture* f : fixtures_) f->Refilter();
}

void Collider2D::Sync() {
    if (!body_) {
        Attach();
        return;
    }
    // Comes before the version test, which looks at the transform and not at the object's layer.
    SyncLayer();
    Transform* t = transform();
    uint64_t version = ChangeStamp();
    if (version == seenVersion_ && !shapesDirty_) return;
    seenVersion_ = version;
    bool onOwnBody = attachedRigidbody_ && attachedRigidbody_->transform() == t;
    // Bodies come and go through Rigidbody2D, which re-attaches its colliders; only a change of
    // parents anywhere can put this collider under another body.
    if (!onOwnBody && seenHierarchy_ != Transform::HierarchyVersion()) {
        seenHierarchy_ = Transform::HierarchyVersion();
        if (FindRigidbody() != attachedRigidbody_) {  // moved under another body
            Detach();
            Attach();
            return;
        }
    }
    if (ownBody_) {
        Vector3 p = t->position();
        float angle = AngleZ(*t);
        // The comparison spares a SetTransform when only the scale was written. A pose that is not
        // finite leaves the body where it last was.
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle) &&
            (ownBody_->GetPosition() != b2Vec2(p.x, p.y) || ownBody_->GetAngle() != angle))
            ownBody_->SetTransform({p.x, p.y}, angle);
    }
    if (ShapeInputsChanged()) {
        DestroyFixtures();
        BuildFixtures();
        if (attachedRigidbody_) attachedRigidbody_->ApplyMass();
    }
}

// Clears pointers without destroying anything or touching the rigidbody's list, so it fits only
// when the Box2D objects are going away by other means. wanted_ is kept, so a later Sync can
// attach afresh.
void Collider2D::ForgetPhysics() {
    body_ = nullptr;
    ownBody_ = nullptr;
    attachedRigidbody_ = nullptr;
    fixtures_.clear();
}

void Collider2D::SetIsTrigger(bool value) {
    if (value == isTrigger_) return;
    isTrigger_ = value;
    // The sensor flag can change in place, so no fixture is rebuilt.
    for (b2Fixture* f : fixtures_) f->SetSensor(value);
}

void Collider2D::SetOffset(Vector2 offset) {
    if (offset == offset_) return;
    offset_ = offset;
    RefreshShapes();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    Physics2D::SyncTransforms();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(engine::ToB2(point))) return true;
    return false;
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
    Physics2D::SyncTransforms();
    PhysicsWorld::Get().QueryCollider(*this, filter, results);
    return static_cast<int>(results.size());
}

void Collider2D::CopyColliderSettings(Collider2D& to) const {
    to.isTrigger_ = isTrigger_;
    to.offset_ = offset_;
}

}  // namespace engine
