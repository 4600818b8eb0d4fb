/*
 * Simulates particles in world space and emits one quad for each living one. Play resets the
 * cycle, Update passes the frame time to Simulate, and Simulate ages and moves the particles,
 * removes the expired ones and then spawns new ones from bursts and the steady rate. Emission and
 * life are separate: after emission ends, the system still counts as playing until the last
 * particle is gone. Drawing goes through WorldRenderer, where the component is registered while
 * enabled.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldRenderer.h"

namespace engine {
namespace {

constexpr float GRAVITY = 9.81f;

// Equal ends return the value without using up a random number, and reversed ends are put in order
// first.
float Pick(Vector2 range) { return range.x == range.y ? range.x : Random::Range(std::min(range.x, range.y), std::max(range.x, range.y)); }

}  // namespace

ParticleSystem::~ParticleSystem() { WorldRenderer::Remove(this); }

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() { WorldRenderer::Add(this); }
void ParticleSystem::OnDisable() { WorldRenderer::Remove(this); }

void ParticleSystem::Play() {
    // A system that is still emitting is not restarted; one that has stopped but has particles
    // left is.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    delayLeft_ = startDelay;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Simulate walks the bursts with a single index, so they must be in time order.
    std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::Play(Vector3 worldPosition) {
    if (gameObject()) transform()->SetPosition(worldPosition);
    // Ends emission so that Play does not return early; particles already in flight stay where
    // they are.
    Stop(false);
    Play();
}

void ParticleSystem::Stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) particles_.clear();
    playing_ = !particles_.empty();
}

void ParticleSystem::Clear() {
    particles_.clear();
    if (!emitting_) playing_ = false;
}

void ParticleSystem::Emit(int count) {
    Vector3 p = gameObject() ? transform()->position() : Vector3();
    for (int i = 0; i < count; ++i) Spawn({p.x, p.y});
}

void ParticleSystem::Spawn(Vector2 origin) {
    // At the limit new particles are dropped, not queued, and no old one is replaced.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // With direction 90 and arc 60 the angles run from 60 to 120 degrees.
    float angle = (directionDegrees + (Random::value() - 0.5f) * arcDegrees) * Mathf::Deg2Rad;
    Vector2 dir(std::cos(angle), std::sin(angle));
    // The square root spreads the starts evenly over the circle's area; a plain random radius
    // would crowd them at the centre.
    float radius = shapeRadius > 0 ? shapeRadius * std::sqrt(Random::value()) : 0;
    p.position = origin + dir * radius;
    p.velocity = dir * Pick(startSpeed);
    // Kept above zero because EmitWorld divides by it.
    p.lifetime = std::max(0.01f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.rotation = Random::Range(0.0f, 360.0f);
    p.spin = Pick(startSpin);
    p.color = Color::Lerp(startColor, startColor2, Random::value());
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= GRAVITY * gravityModifier * dt;
        // Clamped so that a long step stops the particle and does not reverse it.
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0) {
            // Only the rest of the step emits: a delay of 0.3 and a step of 0.5 leave 0.2.
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        Vector3 origin3 = gameObject() ? transform()->position() : Vector3();
        Vector2 origin(origin3.x, origin3.y);
        // Splits the step at cycle ends, so a long frame misses no burst. With duration 1, time
        // 0.9 and a step of 0.25, the first pass covers 0.1 and the next cycle gets 0.15.
        while (step > 0 && emitting_) {
            float cycleLeft = std::max(0.0f, duration - time_);
            float advance = std::min(step, cycleLeft);
            float end = time_ + advance;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) {
                for (int i = 0; i < bursts[nextBurst_].count; ++i) Spawn(origin);
                ++nextBurst_;
            }
            // Fractions carry over between frames: 30 per second over 0.05 s gives 1.5, so one
            // spawns and 0.5 waits.
            rateCarry_ += rateOverTime * advance;
            while (rateCarry_ >= 1) {
                Spawn(origin);
                rateCarry_ -= 1;
            }
            time_ = end;
            step -= advance;
            if (time_ >= duration) {
                if (!loop) {
                    emitting_ = false;
                } else {
                    time_ = 0;
                    nextBurst_ = 0;
                    if (advance <= 0 && step > 0 && duration <= 0) break;  // a zero-length loop emits once a frame
                }
            }
        }
    }
    playing_ = emitting_ || !particles_.empty();
}

std::unique_ptr<Component> ParticleSystem::Clone() const {
    auto c = std::make_unique<ParticleSystem>();
    c->duration = duration;
    c->loop = loop;
    c->playOnAwake = playOnAwake;
    c->startDelay = startDelay;
    c->startLifetime = startLifetime;
    c->startSpeed = startSpeed;
    c->startSize = startSize;
    c->startSpin = startSpin;
    c->startColor = startColor;
    c->startColor2 = startColor2;
    c->endColor = endColor;
    c->endSize = endSize;
    c->gravityModifier = gravityModifier;
    c->drag = drag;
    c->rateOverTime = rateOverTime;
    c->bursts = bursts;
    c->shapeRadius = shapeRadius;
    c->arcDegrees = arcDegrees;
    c->directionDegrees = directionDegrees;
    c->maxParticles = maxParticles;
    c->useUnscaledTime = useUnscaledTime;
    c->sprite = sprite;
    c->blend = blend;
    c->sortingOrder = sortingOrder;
    c->sortingLayerID = sortingLayerID;
    return c;
}

void ParticleSystem::EmitWorld(DrawList& list, const WorldView& view) {
    if (particles_.empty()) return;
    if (!sprite) sprite = Sprites::Get("particle");
    if (!sprite) return;
    for (const Particle& p : particles_) {
        float t = p.age / p.lifetime;
        float size = p.size * Mathf::Lerp(1, endSize, t);
        Color c = p.color * Color::Lerp(Color::white(), endColor, t);
        float a = p.rotation * Mathf::Deg2Rad;
        // The two vectors are the quad's perpendicular axes, both turned by the rotation and
        // scaled to the current size.
        SpritePlacement pl{p.position, Vector2(std::cos(a), std::sin(a)) * size, Vector2(-std::sin(a), std::cos(a)) * size};
        SpriteDrawer::EmitPlain(list, view, *sprite, pl, c, blend);
    }
}

}  // namespace engine
