/*
 * Checks physics settings and stores them, and answers spatial queries through the shared
 * PhysicsWorld. The mask forms of the point, circle and ray queries build a filter and go through
 * the filter forms; those sync moved transforms first, then ask the world. A ray cast joins two
 * queries: a point test at the origin, then Box2D's own ray cast. A new gravity is just stored
 * here and reaches Box2D at the next sync.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Reads queriesHitTriggers at the time of the query, so a change applies to the next mask query.
// Callers that pass their own filter are not affected by it.
ContactFilter2D MaskFilter(int layerMask) {
    ContactFilter2D filter;
    filter.useTriggers = Physics2D::queriesHitTriggers;
    filter.SetLayerMask(layerMask);
    return filter;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < PhysicsWorld::LAYER_COUNT; }

// Reads one number at text[at], after any spaces, and moves at past it.
bool ReadNumber(const std::string& text, std::size_t& at, float& out) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), out);
    // from_chars also accepts "inf" and "nan", so a parsed value still has to pass the finite
    // test. The limit itself is allowed: 1000 passes, 1000.5 does not.
    if (ec != std::errc() || !std::isfinite(out) || std::fabs(out) > Physics2D::MAX_GRAVITY) return false;
    at = static_cast<std::size_t>(end - text.data());
    return true;
}

bool ReadSymbol(const std::string& text, std::size_t& at, char symbol) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // On a mismatch the spaces are passed but the character is not consumed, so ParseGravity can
    // try a plain number at the same place.
    if (at >= text.size() || text[at] != symbol) return false;
    ++at;
    return true;
}

// Accepts "-20", giving (0, -20), and "[3, -20]", giving (3, -20). The output is written after the
// whole text has matched, so a failure leaves it alone.
bool ParseGravity(const std::string& text, Vector2& out) {
    std::size_t at = 0;
    float x = 0, y = 0;
    if (ReadSymbol(text, at, '[')) {
        if (!ReadNumber(text, at, x) || !ReadSymbol(text, at, ',') || !ReadNumber(text, at, y) ||
            !ReadSymbol(text, at, ']'))
            return false;
    } else if (!ReadNumber(text, at, y)) {
        return false;
    }
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // Anything but spaces after the value rejects the whole text, as in "-20 m".
    if (at != text.size()) return false;
    out = {x, y};
    return true;
}

}  // namespace

bool Physics2D::SetGravityFromSetting(const std::string& jsonText) {
    Vector2 parsed;
    if (ParseGravity(jsonText, parsed)) {
        gravity = parsed;
        return true;
    }
    Log::Warning("Physics: the gravity setting " + jsonText + " is neither a number nor [x, y] within " +
                 std::to_string(static_cast<int>(MAX_GRAVITY)) + "; gravity stays (" + std::to_string(gravity.x) +
                 ", " + std::to_string(gravity.y) + ")");
    return false;
}

void Physics2D::SetLayerNames(const std::vector<std::string>& names) {
    if (names.empty()) return;
    auto& table = PhysicsWorld::Get().layerNames;
    // A short list clears the rest of the table: two names leave layers 2 to 31 unnamed, the
    // built-in ones included.
    for (size_t i = 0; i < table.size(); ++i) table[i] = i < names.size() ? names[i] : std::string();
    if (names.size() > table.size())
        Log::Warning("Physics: " + std::to_string(names.size()) + " layer names given, only 32 layers exist");
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Warning("Physics: no such layer pair " + std::to_string(layerA) + ", " + std::to_string(layerB));
        return;
    }
    auto& collides = PhysicsWorld::Get().collides;
    // Row r, bit b is set when layers r and b may collide. Both rows are written to keep the table
    // symmetric, because ShouldCollide looks at one row alone.
    auto set = [&](int row, int bit) {
        uint32_t& r = collides[static_cast<size_t>(row)];
        r = ignore ? (r & ~(1u << bit)) : (r | (1u << bit));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Box2D asks its contact filter when a contact is created or flagged, so pairs that already
    // have a contact need a refilter to notice the change.
    PhysicsWorld::Get().RequestRefilter();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // An invalid layer counts as not ignored.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return ((PhysicsWorld::Get().collides[static_cast<size_t>(layerA)] >> layerB) & 1u) == 0;
}

void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

int Physics2D::OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results) {
    SyncTransforms();
    PhysicsWorld::Get().QueryPoint(point, filter, results);
    return static_cast<int>(results.size());
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> results;
    OverlapPoint(point, MaskFilter(layerMask), results);
    return results;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto results = OverlapPointAll(point, layerMask);
    // Results are sorted, so the front one has the lowest z and, among equals, the lowest instance
    // ID.
    return results.empty() ? nullptr : results.front();
}

int Physics2D::OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                             std::vector<Collider2D*>& results) {
    SyncTransforms();
    PhysicsWorld::Get().QueryCircle(center, radius, filter, results);
    return static_cast<int>(results.size());
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    std::vector<Collider2D*> results;
    OverlapCircle(center, radius, MaskFilter(layerMask), results);
    return results;
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    auto results = OverlapCircleAll(center, radius, layerMask);
    return results.empty() ? nullptr : results.front();
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) {
    return collider.OverlapCollider(filter, results);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    return Raycast(origin, direction, MaskFilter(layerMask), distance);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, const ContactFilter2D& filter, float distance) {
    RaycastHit2D hit;
    std::vector<Collider2D*> inside;
    // Box2D's ray cast does not report a shape that contains the start point, so such colliders
    // are looked for first. This call also syncs transforms for the ray cast below.
    OverlapPoint(origin, filter, inside);
    if (!inside.empty()) {
        hit.collider = inside.front();
        hit.point = origin;
        // There is no surface point to take a normal from, so it faces back along the ray.
        hit.normal = -direction.normalized();
        return hit;
    }
    auto& physics = PhysicsWorld::Get();
    float length = direction.magnitude();
    // The negated comparisons also turn away NaN, which fails every ordering test.
    if (!physics.HasWorld() || !(length > 1e-9f) || !(distance > 0) || !std::isfinite(length)) return hit;
    // Far beyond any board, short enough for the broad phase to stay precise.
    constexpr float MAX_REACH = 1e5f;
    float reach = std::min(distance, MAX_REACH);
    // Dividing by the length makes distance count in world units: direction (3, 4) with distance
    // 10 ends at origin + (6, 8).
    Vector2 end = origin + direction / length * reach;

    struct Callback : b2RayCastCallback {
        const ContactFilter2D* filter = nullptr;
        Collider2D* best = nullptr;
        b2Vec2 point{0, 0}, normal{0, 0};
        // Box2D's fractions lie in 0..1, so the first accepted fixture beats this start value.
        float fraction = 2;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& p, const b2Vec2& n, float f) override {
            Collider2D* c = ColliderOf(fixture);
            // Returning -1 makes Box2D skip this fixture and leave the ray at its current length.
            if (!c || !filter->Accepts(*c)) return -1;
            // Fixtures are not reported in order of distance. On an equal fraction the lower
            // instance ID wins, so the result does not depend on the order of the tree.
            if (f < fraction || (f == fraction && best && c->GetInstanceID() < best->GetInstanceID())) {
                best = c;
                point = p;
                normal = n;
                fraction = f;
            }
            // Shortens the ray to this hit, so fixtures farther away are no longer reported.
            return f;
        }
    } callback;
    callback.filter = &filter;
    physics.World().RayCast(&callback, ToB2(origin), ToB2(end));
    if (!callback.best) return hit;
    hit.collider = callback.best;
    hit.point = FromB2(callback.point);
    hit.normal = FromB2(callback.normal);
    hit.fraction = callback.fraction;
    // The fraction is of the clipped reach, not of the requested distance: 0.25 along a reach of
    // 10 is 2.5.
    hit.distance = callback.fraction * reach;
    return hit;
}

double Physics2D::LastStepSeconds() { return PhysicsWorld::Get().lastStepSeconds; }

long long Physics2D::StepCount() { return PhysicsWorld::Get().stepCount; }

Physics2D::StepCost Physics2D::TotalStepCost() {
    const PhysicsWorld& world = PhysicsWorld::Get();
    return {world.upkeepSeconds, world.solverSeconds, world.stepCount};
}

void Physics2D::SetStepClock(std::shared_ptr<MonotonicSource> clock) { PhysicsWorld::Get().stepClock = std::move(clock); }

}  // namespace engine
