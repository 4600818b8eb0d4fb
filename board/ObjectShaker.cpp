/*
 * Rocks, jolts and blasts the board by choosing which pieces hang under the shaker's transform and
 * then tweening that transform. Children follow the tweens, so each shake or turn gathers the
 * pieces first, and the two rotations sort the plates again between turns. The blast instead
 * pushes rigid bodies directly and tweens nothing but a scale pulse. The pieces come from the
 * current Level; without one nothing is gathered.
 */
#include "board/ObjectShaker.h"

#include "board/AdsHole.h"
#include "board/CamControl.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Key.h"
#include "board/Level.h"
#include "board/Lock.h"
#include "board/Screw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

float ObjectShaker::Units(float tableUnits) { return tableUnits * CamControl::BOARD_SCALE; }

ObjectShaker::ObjectShaker() : explosionForce(Units(50.0f)), explosionRadius(Units(2.5f)) {}

void ObjectShaker::Awake() { Instance = this; }

// A shaker that woke later has already replaced Instance, so the older one must not clear it.
void ObjectShaker::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

namespace {

// Skips empty references, so a level's list may still hold entries for pieces that are gone.
template <class T>
void Adopt(const std::vector<engine::Ref<T>>& pieces, engine::Transform* parent) {
    for (const auto& piece : pieces)
        if (piece) piece->transform()->SetParent(parent, true);
}

bool IsStatic(const Iron& iron) { return iron.rb && iron.rb->bodyType() == engine::RigidbodyType2D::Static; }

}  // namespace

// Leaves childRigidbodies empty; SetupIron2 is what fills it, at each explosion.
void ObjectShaker::SetupShake() {
    childRigidbodies.clear();
    Level* level = Level::Instance.get();
    if (!level) return;
    engine::Transform* self = transform();
    Adopt(level->screws, self);
    Adopt(level->holes, self);
    Adopt(level->adsHoles, self);
    Adopt(level->locks, self);
    Adopt(level->keys, self);
    for (const auto& iron : level->irons) {
        if (!iron) continue;
        // A plate without a body counts as unmoving and rides with the board. So does a plate
        // already counted by the bar (isTrigger), even when its body is dynamic.
        bool moves = iron->rb && iron->rb->bodyType() == engine::RigidbodyType2D::Dynamic;
        iron->transform()->SetParent(iron->isTrigger || !moves ? self : nullptr, true);
    }
}

// Sorts by remaining pins rather than by body type, so a plate whose last pin came out during a
// pause is released before the next turn.
void ObjectShaker::SetupIron() {
    Level* level = Level::Instance.get();
    if (!level) return;
    for (const auto& iron : level->irons)
        if (iron) iron->transform()->SetParent(iron->HoleHasScrew() > 0 ? transform() : nullptr, true);
}

// Plates with no body pass the test too, because IsStatic is false for them; Explosion therefore
// checks rb again.
void ObjectShaker::SetupIron2() {
    childRigidbodies.clear();
    Level* level = Level::Instance.get();
    if (!level) return;
    for (const auto& iron : level->irons)
        if (iron && !IsStatic(*iron)) childRigidbodies.push_back(iron);
}

// Falls off linearly with distance. With force 50 and radius 2.5, a plate at distance 1 has t =
// 0.4 and gets 50 * 0.6 = 30; from 2.5 outwards t is held at 1 and the result is 0.
float ObjectShaker::ImpulseAt(float distance) const {
    if (distance <= 0 || explosionRadius <= 0) return 0;
    float t = distance / explosionRadius;
    if (t > 1) t = 1;
    return explosionForce * (1 - t);
}

void ObjectShaker::Explosion(float x, float y) {
    SetupIron2();
    const engine::Vector2 centre(x, y);
    for (const auto& iron : childRigidbodies) {
        if (!iron || !iron->rb) continue;
        engine::Rigidbody2D* body = iron->rb.get();
        // Set before the range test, so plates outside the radius get gravity as well.
        body->SetGravityScale(1);
        engine::Vector2 d = body->position() - centre;
        float r = d.magnitude();
        float impulse = ImpulseAt(r);
        // Also skips a plate exactly at the centre, where r is 0 and the division below would
        // fail.
        if (impulse <= 0) continue;
        body->AddForce(d / r * impulse, engine::ForceMode2D::Impulse);
    }
    // One pulse lasts 0.075 + 0.075 = 0.15 s, so the second starts as the first ends.
    ScalePulse(0);
    ScalePulse(0.15f);
}

void ObjectShaker::ScalePulse(float at) {
    engine::Ref<engine::Transform> root(transform());
    engine::Tween::NewSequence(this)
        .AppendInterval(at)
        .Append(engine::Tween::Scale(root.get(), 0.95f, 0.075f).SetEase(engine::Ease::InOutQuad))
        .Append(engine::Tween::Scale(root.get(), 1.05f, 0.075f).SetEase(engine::Ease::InOutQuad))
        .AppendCallback([root] {
            // The last tween stops at 1.05, so the scale has to be put back to exactly one here.
            if (root) root->SetLocalScale(engine::Vector3::one());
        });
}

void ObjectShaker::Shake() {
    SetupShake();
    StartCoroutine(Vibrate());
}

engine::Routine ObjectShaker::Vibrate() {
    co_await engine::WaitForEndOfFrame();
    struct Step {
        float target, duration;
    };
    // Targets are positions, not offsets, and the final 0 brings the root back. Both axes run the
    // same steps together, giving a diagonal jolt of 0.8 s.
    static constexpr Step STEPS[] = {{-0.25f, 0.1f}, {0.25f, 0.2f}, {-0.25f, 0.2f}, {0.25f, 0.2f}, {0, 0.1f}};
    engine::Transform* root = transform();
    engine::Sequence x = engine::Tween::NewSequence(this);
    engine::Sequence y = engine::Tween::NewSequence(this);
    for (const Step& step : STEPS) {
        x.Append(engine::Tween::MoveX(root, Units(step.target), step.duration).SetEase(engine::Ease::OutQuad));
        y.Append(engine::Tween::MoveY(root, Units(step.target), step.duration).SetEase(engine::Ease::OutQuad));
    }
}

// Sequences are created on this component and the position shake on its transform, so both are
// killed before a new motion starts.
void ObjectShaker::PrepareMotion() {
    SetupShake();
    engine::Tween::Kill(transform());
    engine::Tween::Kill(this);
}

void ObjectShaker::ShakePosition(float duration) {
    PrepareMotion();
    engine::Ref<engine::Transform> root(transform());
    // A shake killed midway may have left the root off the origin.
    root->SetPosition(engine::Vector3::zero());
    engine::Tween::ShakePosition(root.get(), duration, Units(0.5f), 10, 90, true).OnComplete([root] {
        if (root) root->SetPosition(engine::Vector3::zero());
    });
}

void ObjectShaker::ShakeRotation() {
    PrepareMotion();
    engine::Ref<ObjectShaker> self(this);
    engine::Transform* root = transform();
    auto setupIron = [self] {
        if (self) self->SetupIron();
    };
    auto turn = [root](float angle, float duration) {
        return engine::Tween::LocalRotateZ(root, angle, duration, engine::RotateMode::Fast).SetEase(engine::Ease::OutQuad);
    };
    // Straightens any leftover angle, then swings to plus and minus vibrationMagnitude and back.
    // The middle swing covers twice the angle, 36 degrees by default, in twice the time, which
    // keeps the average speed equal.
    engine::Tween::NewSequence(this)
        .Append(turn(0, 0.05f))
        .AppendCallback(setupIron)
        .Append(turn(vibrationMagnitude, vibrationDuration))
        .AppendInterval(2)
        .AppendCallback(setupIron)
        .Append(turn(-vibrationMagnitude, 2 * vibrationDuration))
        .AppendInterval(2)
        .AppendCallback(setupIron)
        .Append(turn(0, vibrationDuration));
}

// Turns to 180 degrees, holds for a second and turns back to 0; it never makes a full circle.
void ObjectShaker::Rotate360() {
    PrepareMotion();
    engine::Ref<ObjectShaker> self(this);
    engine::Transform* root = transform();
    auto setupIron = [self] {
        if (self) self->SetupIron();
    };
    auto turn = [root](float angle, float duration) {
        return engine::Tween::LocalRotateZ(root, angle, duration, engine::RotateMode::Fast).SetEase(engine::Ease::OutQuad);
    };
    engine::Tween::NewSequence(this)
        .Append(turn(0, 0.05f))
        .AppendCallback(setupIron)
        .Append(turn(180, 2))
        .AppendInterval(1)
        .AppendCallback(setupIron)
        .Append(turn(0, 2));
}

std::unique_ptr<engine::Component> ObjectShaker::Clone() const {
    auto copy = std::make_unique<ObjectShaker>();
    copy->vibrationDuration = vibrationDuration;
    copy->vibrationMagnitude = vibrationMagnitude;
    copy->explosionForce = explosionForce;
    copy->explosionRadius = explosionRadius;
    return copy;
}
