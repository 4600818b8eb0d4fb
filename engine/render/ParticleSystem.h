#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

class Sprite;

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

// A small emitter of coloured quads: bursts and/or a steady rate, random lifetime, speed, size and colour
// within ranges (from the engine's Random, so a seeded run repeats), gravity, size and colour over life.
class ParticleSystem : public Component, public WorldDrawable {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
        float rotation = 0;
        float spin = 0;
        Color color;
    };

    ~ParticleSystem() override;

    float duration = 1;
    bool loop = false;
    bool playOnAwake = false;
    float startDelay = 0;
    Vector2 startLifetime = Vector2(0.5f, 0.9f);  // min, max
    Vector2 startSpeed = Vector2(2, 4);
    Vector2 startSize = Vector2(0.12f, 0.25f);
    Vector2 startSpin = Vector2(0, 0);  // degrees per second
    Color startColor = Color::white();
    Color startColor2 = Color::white();  // each particle picks between the two
    Color endColor = Color(1, 1, 1, 0);  // multiplies the start colour at the end of life
    float endSize = 0.3f;                // size multiplier at the end of life
    float gravityModifier = 0;           // 1 is 9.81 units/s² down
    float drag = 0;                      // per second
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts = {ParticleBurst{}};
    float shapeRadius = 0;        // particles start inside this circle
    float arcDegrees = 360;       // directions spread over this arc...
    float directionDegrees = 90;  // ...centred here (90 is up)
    int maxParticles = 400;
    bool useUnscaledTime = false;
    std::shared_ptr<Sprite> sprite;  // null: the soft "particle" dot
    BlendMode blend = BlendMode::Alpha;
    int sortingOrder = 50;
    int sortingLayerID = 0;

    void Play();
    void Play(Vector3 worldPosition);  // moves the emitter there first
    void Stop(bool clearParticles = false);
    void Clear();
    void Emit(int count);
    // Advances the simulation (Update calls it with the frame's time).
    void Simulate(float dt);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    std::unique_ptr<Component> Clone() const override;

    int SortingLayerValue() const override { return sortingLayerID; }
    int SortingOrderValue() const override { return sortingOrder; }
    int CreationOrder() const override { return GetInstanceID(); }
    void EmitWorld(DrawList& list, const WorldView& view) override;

private:
    void Spawn(Vector2 origin);
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0;       // into the current cycle, after the delay
    float delayLeft_ = 0;
    float rateCarry_ = 0;  // fractional particles owed by the steady rate
    size_t nextBurst_ = 0;
};

}  // namespace engine
