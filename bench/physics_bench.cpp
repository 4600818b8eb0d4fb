// One fixed board episode through our physics layer and through Box2D directly, side by side.

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonDecomposition.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace {

using engine::Vector2;

// Both sides simulate 250 × 0.02 s = 5 s per episode. The summary counts one physics step per
// frame, so its steps/s holds for our layer only while a frame of DT runs exactly one step.
constexpr int STEPS = 250;
constexpr float DT = 0.02f;
// The grid in TheEpisode puts 60 plates in 10 rows of 6. The first HINGED of them take one pin
// each, and free pins fill up to PINS, so PINS must not be below HINGED.
constexpr int PLATES = 60;
constexpr int HINGED = 40;
constexpr int PINS = 100;
constexpr int PLATE_LAYERS[] = {14, 15, 16};
constexpr int HOLE_LAYER = 7;
constexpr float PIN_RADIUS = 0.15f;
// Given to the Box2D world alone. BuildOurs sets no gravity, so the two sides compare fairly only
// while the layer's own gravity has this value.
constexpr float GRAVITY = -20;

// Plain data both builders read. `shape` indexes outlines and pieces alike, and `pin` indexes
// Episode::pins.
struct PlateSetup {
    Vector2 position;
    int shape = 0;
    int layer = 0;
    int pin = -1;  // hinge pin, or none
};

// outlines and pieces run in parallel: our layer takes the whole outline, and the Box2D side takes
// the convex pieces under the same index.
struct Episode {
    std::vector<std::vector<Vector2>> outlines;
    std::vector<std::vector<std::vector<Vector2>>> pieces;  // convex pieces of each outline
    std::vector<PlateSetup> plates;
    std::vector<Vector2> pins;
    Vector2 anchor{-0.9f, 0};  // plate-local hinge point
};

// Built on first use and then shared, so both sides get identical input and the decomposition
// stays outside the timed loops.
const Episode& TheEpisode() {
    static const Episode episode = [] {
        Episode e;
        // A bar, an L, a U and a trapezoid, wound counter-clockwise. The L and the U are concave,
        // which is why pieces are needed. The hinge anchor (-0.9, 0) lies inside all four, so a
        // new shape should cover that point too.
        e.outlines = {
            {{-1.2f, -0.3f}, {1.2f, -0.3f}, {1.2f, 0.3f}, {-1.2f, 0.3f}},
            {{-1.2f, -0.3f}, {1.2f, -0.3f}, {1.2f, 0.3f}, {-0.6f, 0.3f}, {-0.6f, 0.9f}, {-1.2f, 0.9f}},
            {{-1.2f, -0.3f}, {1.2f, -0.3f}, {1.2f, 0.6f}, {0.6f, 0.6f}, {0.6f, 0}, {-0.6f, 0}, {-0.6f, 0.6f},
             {-1.2f, 0.6f}},
            {{-1.2f, -0.3f}, {1.2f, -0.3f}, {0.8f, 0.4f}, {-0.8f, 0.4f}},
        };
        for (const auto& outline : e.outlines)
            e.pieces.push_back(engine::PolygonDecomposition::Decompose(outline).pieces);
        for (int i = 0; i < PLATES; ++i) {
            PlateSetup p;
            // Column i % 6, row i / 6. Plate 7 is column 1, row 1: x = -8.5 + 3.4 = -5.1, y = 9 -
            // 1.8 = 7.2.
            p.position = {-8.5f + 3.4f * static_cast<float>(i % 6), 9.0f - 1.8f * static_cast<float>(i / 6)};
            p.shape = i % 4;
            p.layer = PLATE_LAYERS[i % 3];
            if (i < HINGED) {
                // The index is taken before the push, so it names the pin added next. Plates start
                // unrotated, so position + anchor is the hinge point in the world and the joint
                // starts without error: plate 7 gets its pin at (-6.0, 7.2).
                p.pin = static_cast<int>(e.pins.size());
                e.pins.push_back(p.position + e.anchor);
            }
            e.plates.push_back(p);
        }
        // The 60 pins left over stand in rows of 13 below the plates, from y = -12 up to -8.4.
        // They touch no plate on either side and only add bodies.
        for (int i = 0; static_cast<int>(e.pins.size()) < PINS; ++i)
            e.pins.push_back({-9.0f + 1.5f * static_cast<float>(i % 13), -12.0f + 0.9f * static_cast<float>(i / 13)});
        return e;
    }();
    return episode;
}

// Totals of one side, for the summary line.
struct Tally {
    double seconds = 0;
    long long episodes = 0;
    size_t fallen = 0;
};
Tally g_ours, g_box2d;

// Time and episodes add up over every call, including the library's trial runs for choosing an
// iteration count. `fallen` is overwritten, so the summary shows the last episode's count.
void Record(benchmark::State& state, Tally& tally, double seconds, size_t fallen) {
    state.SetIterationTime(seconds);
    tally.seconds += seconds;
    tally.episodes += 1;
    tally.fallen = fallen;
}

// --- Our layer, driven by the frame loop with only the physics module. ---

class FallCounter : public engine::Component {
public:
    // Not owned. It must be set before the first step and outlive the scene.
    std::set<int>* seen = nullptr;
    // Each plate has one collider, however many pieces it splits into, so the set counts plates,
    // and one that enters twice counts once.
    void OnTriggerEnter2D(engine::Collider2D* other) override { seen->insert(other->GetInstanceID()); }
};

void BuildOurs(const Episode& e, std::set<int>& fallen) {
    using engine::GameObject;
    for (int a : PLATE_LAYERS) {
        // Plates collide only within their own layer. Pins share HOLE_LAYER, which every plate
        // layer ignores, so a plate swings or falls past them. The filter bits in BuildBox2D must
        // say the same.
        for (int b : PLATE_LAYERS)
            if (a != b) engine::Physics2D::IgnoreLayerCollision(a, b);
        engine::Physics2D::IgnoreLayerCollision(a, HOLE_LAYER);
    }
    std::vector<engine::Rigidbody2D*> pins;
    for (Vector2 p : e.pins) {
        GameObject* go = GameObject::Create("Pin");
        go->layer = HOLE_LAYER;
        go->transform()->SetPosition(p);
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(engine::RigidbodyType2D::Static);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(PIN_RADIUS);
        pins.push_back(rb);
    }
    for (const PlateSetup& plate : e.plates) {
        GameObject* go = GameObject::Create("Plate");
        go->layer = plate.layer;
        go->transform()->SetPosition(plate.position);
        // Type, mass, damping and friction are left to the layer's defaults. BuildBox2D writes its
        // values out (dynamic, mass 1, angular damping 0.05, friction 0.4), so a change of a
        // default must be carried over there.
        go->AddComponent<engine::Rigidbody2D>();
        go->AddComponent<engine::PolygonCollider2D>()->SetPoints(e.outlines[static_cast<size_t>(plate.shape)]);
        if (plate.pin >= 0) {
            auto* hinge = go->AddComponent<engine::HingeJoint2D>();
            hinge->SetConnectedBody(pins[static_cast<size_t>(plate.pin)]);
            hinge->SetAnchor(e.anchor);
        }
    }
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetPosition(Vector2{0, -14});
    auto* box = bar->AddComponent<engine::BoxCollider2D>();
    // Full size here, against half extents (30, 0.5) in BuildBox2D. It spans y from -14.5 to
    // -13.5, below the lowest pins.
    box->SetSize({60, 1});
    box->SetIsTrigger(true);
    bar->AddComponent<FallCounter>()->seen = &fallen;
}

void BM_EpisodeOurLayer(benchmark::State& state) {
    const Episode& e = TheEpisode();
    engine::AppConfig config;
    config.headless = true;
    config.logToFile = false;
    config.dataDir = (std::filesystem::temp_directory_path() / "plankora-physics-bench").string();
    for (auto _ : state) {
        // Each iteration starts and shuts down the whole application, so no body or contact
        // carries over. The clock covers just the steps, and `fallen` outlives the Shutdown below.
        engine::Application::Init(config);
        engine::Application::AddModule(std::make_shared<engine::PhysicsModule>());
        std::set<int> fallen;
        BuildOurs(e, fallen);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < STEPS; ++i) engine::Application::Step(DT);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Record(state, g_ours, seconds, fallen.size());
        engine::Application::Shutdown();
    }
}

// --- The same bodies built directly in Box2D. ---

void SetUnitMass(b2Body* body) {
    // Gives the body mass 1 while keeping the centre and spread of its shapes. Call it after the
    // last fixture is added: with none, total is 0 and the divisions break down.
    double total = 0, cx = 0, cy = 0, inertia = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        // The fixtures have density 0, so density 1 is passed here to get masses in proportion to
        // area.
        f->GetShape()->ComputeMass(&md, 1.0f);
        total += md.mass;
        cx += md.mass * md.center.x;
        cy += md.mass * md.center.y;
        inertia += md.I;
    }
    cx /= total;
    cy /= total;
    b2MassData data;
    data.mass = 1;
    data.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    // Box2D takes inertia about the body's origin, not its centre of mass. The sum is moved to the
    // centre, scaled to mass 1 and moved back. The 2.4 × 0.6 bar has mass 1.44 and inertia 0.7344,
    // which gives 0.51.
    data.I = static_cast<float>((inertia - total * (cx * cx + cy * cy)) / total + (cx * cx + cy * cy));
    body->SetMassData(&data);
}

class FallListener : public b2ContactListener {
public:
    // Keyed by body, not fixture, so a plate of several pieces counts once.
    std::set<b2Body*> fallen;
    b2Fixture* bar = nullptr;
    void BeginContact(b2Contact* contact) override {
        // Box2D does not promise which fixture comes first, so the bar is looked for on both
        // sides.
        if (contact->GetFixtureA() == bar) fallen.insert(contact->GetFixtureB()->GetBody());
        if (contact->GetFixtureB() == bar) fallen.insert(contact->GetFixtureA()->GetBody());
    }
};

void BuildBox2D(const Episode& e, b2World& world, FallListener& listener) {
    // Turns layers 14, 15 and 16 into bits 1, 2 and 4. Bit 3 is for pins and bit 4 for the bar.
    // Another layer would get 0 and pass through everything, the bar included.
    auto category = [](int layer) -> uint16 {
        for (int i = 0; i < 3; ++i)
            if (PLATE_LAYERS[i] == layer) return static_cast<uint16>(1u << i);
        return 0;
    };
    std::vector<b2Body*> pins;
    for (Vector2 p : e.pins) {
        b2BodyDef def;
        def.position.Set(p.x, p.y);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = PIN_RADIUS;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 0;
        fixture.friction = 0.4f;
        fixture.filter.categoryBits = 1u << 3;
        // Box2D needs both masks to agree. Pins accept just the bar, and the bar's mask leaves
        // pins out, so they collide with nothing.
        fixture.filter.maskBits = 1u << 4;
        body->CreateFixture(&fixture);
        pins.push_back(body);
    }
    for (const PlateSetup& plate : e.plates) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(plate.position.x, plate.position.y);
        def.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&def);
        for (const auto& piece : e.pieces[static_cast<size_t>(plate.shape)]) {
            // A piece may have at most b2_maxPolygonVertices points, the size of this array. Set()
            // builds a convex hull, so a concave outline passed whole would have its notch filled.
            b2Vec2 vertices[b2_maxPolygonVertices];
            for (size_t i = 0; i < piece.size(); ++i) vertices[i].Set(piece[i].x, piece[i].y);
            b2PolygonShape polygon;
            polygon.Set(vertices, static_cast<int32>(piece.size()));
            b2FixtureDef fixture;
            fixture.shape = &polygon;
            fixture.density = 0;
            fixture.friction = 0.4f;
            fixture.filter.categoryBits = category(plate.layer);
            // Own layer plus the bar: layer 15 has category 2 and mask 2 | 16 = 18.
            fixture.filter.maskBits = static_cast<uint16>(category(plate.layer) | (1u << 4));
            body->CreateFixture(&fixture);
        }
        SetUnitMass(body);
        if (plate.pin >= 0) {
            b2Body* pin = pins[static_cast<size_t>(plate.pin)];
            b2RevoluteJointDef joint;
            joint.bodyA = body;
            joint.bodyB = pin;
            joint.localAnchorA.Set(e.anchor.x, e.anchor.y);
            // A pin's body sits at the pin's position, so its local origin is the hinge point.
            joint.localAnchorB.SetZero();
            world.CreateJoint(&joint);
        }
    }
    b2BodyDef def;
    def.position.Set(0, -14);
    b2Body* bar = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(30, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = true;
    fixture.density = 0;
    fixture.filter.categoryBits = 1u << 4;
    fixture.filter.maskBits = 0x7;
    // The listener recognises hits by this pointer, so it must be set before the world's first
    // step.
    listener.bar = bar->CreateFixture(&fixture);
}

void BM_EpisodeBox2D(benchmark::State& state) {
    const Episode& e = TheEpisode();
    for (auto _ : state) {
        auto world = std::make_unique<b2World>(b2Vec2(0, GRAVITY));
        FallListener listener;
        world->SetContactListener(&listener);
        BuildBox2D(e, *world, listener);
        auto start = std::chrono::steady_clock::now();
        // The solver gets the layer's own iteration counts, so the ratio shows the layer's cost
        // and not a different solver effort.
        for (int i = 0; i < STEPS; ++i)
            world->Step(DT, engine::PhysicsModule::VELOCITY_ITERATIONS, engine::PhysicsModule::POSITION_ITERATIONS);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Record(state, g_box2d, seconds, listener.fallen.size());
    }
}

// Manual time makes the library use the seconds passed to Record, which leaves out building and
// teardown.
BENCHMARK(BM_EpisodeOurLayer)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EpisodeBox2D)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter may leave one side without runs; the rates below would then divide by
    // zero.
    if (g_ours.episodes == 0 || g_box2d.episodes == 0) return 0;
    double ours = STEPS * g_ours.episodes / g_ours.seconds;
    double box2d = STEPS * g_box2d.episodes / g_box2d.seconds;
    std::printf("physics episode (%d plates, %d hinged, %d pins, %d steps of %.2f s)\n", PLATES, HINGED, PINS, STEPS,
                static_cast<double>(DT));
    std::printf("  our layer: %.0f steps/s (%zu plates through the bar)\n", ours, g_ours.fallen);
    std::printf("  Box2D:     %.0f steps/s (%zu plates through the bar)\n", box2d, g_box2d.fallen);
    // Rates are inverse to times, so Box2D's rate goes on top: 5000 against our 4000 steps/s gives
    // 1.25, our layer taking a quarter longer.
    std::printf("  ratio (our time / Box2D time): %.3f (target at most 1.3)\n", box2d / ours);
    return 0;
}
