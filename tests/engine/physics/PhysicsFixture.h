/*
 * Shared ground for the physics tests: an application with the physics module, builders for
 * plates, pins and hinges, and a component that records contacts. A test builds its objects, moves
 * time on with Steps and then reads positions or a ContactRecorder. The builders put the body on
 * before the collider, and Hinge expects both of its objects to be in place already.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

// A headless application with only the physics module; one frame is one fixed step.
class PhysicsTest : public EngineTest {
protected:
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;
    using GameObject = engine::GameObject;
    using Body = engine::RigidbodyType2D;

    void SetUp() override {
        EngineTest::SetUp();
        // A new module is made on every SetUp, so a test that calls TearDown and SetUp halfway
        // starts again with a fresh one.
        engine::Application::AddModule(std::make_shared<engine::PhysicsModule>());
    }
    void Steps(int n) {
        // Passing the fixed step as the frame time keeps frames and physics steps in line. At 0.02
        // seconds, 50 steps are one second.
        for (int i = 0; i < n; ++i) engine::Application::Step(engine::Time::fixedDeltaTime);
    }

    static GameObject* Object(const std::string& name, Vector2 position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        // The layer is set before a body or collider is added, so shapes are made on the right
        // layer from the start.
        go->layer = layer;
        go->transform()->SetPosition(position);
        return go;
    }
    static engine::Rigidbody2D* AddBody(GameObject* go, Body type) {
        auto* rb = go->AddComponent<engine::Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    static GameObject* BoxPlate(const std::string& name, Vector2 position, Vector2 size, Body type, int layer = 0) {
        GameObject* go = Object(name, position, layer);
        // With the body already there, the collider joins it on arrival. A collider added first
        // would start out without a body and be claimed later.
        AddBody(go, type);
        go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return go;
    }
    static GameObject* PolygonPlate(const std::string& name, Vector2 position, std::vector<Vector2> outline, Body type,
                                    int layer = 0) {
        GameObject* go = Object(name, position, layer);
        AddBody(go, type);
        // The outline is in the object's own coordinates. If it is refused, the plate keeps its
        // body but has no shape.
        go->AddComponent<engine::PolygonCollider2D>()->SetPoints(std::move(outline));
        return go;
    }
    // A static pin with a small solid circle, as a hole holding a screw.
    static GameObject* Pin(const std::string& name, Vector2 position, int layer = 0) {
        GameObject* go = Object(name, position, layer);
        AddBody(go, Body::Static);
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
        return go;
    }
    // Takes the anchor from where the two objects are now, so move the plate before calling this.
    // A plate at (0, 3) and a pin at (-1.5, 3) give the local anchor (-1.5, 0).
    static engine::HingeJoint2D* Hinge(GameObject* plate, GameObject* pin) {
        auto* hinge = plate->AddComponent<engine::HingeJoint2D>();
        Vector3 local = plate->transform()->InverseTransformPoint(pin->transform()->position());
        hinge->SetConnectedBody(pin->GetComponent<engine::Rigidbody2D>());
        hinge->SetAnchor({local.x, local.y});
        return hinge;
    }
    static Vector2 Position(GameObject* go) { return Vector2(go->transform()->position()); }

    // A U-shaped plate, 4 wide and 2 high, open at the top: split into pieces along x = -1 and x = 1.
    static std::vector<Vector2> UShape() {
        // The corners run counter-clockwise; the concave ones are (1, 0) and (-1, 0), at the
        // bottom of the opening.
        return {{-2, -1}, {2, -1}, {2, 1}, {1, 1}, {1, 0}, {-1, 0}, {-1, 1}, {-2, 1}};
    }
};

// Records the callbacks its object receives, by the other collider's object name.
class ContactRecorder : public engine::Component {
public:
    // Reading a name with [] adds it with a count of zero, so compare a whole map before looking
    // up names that may be absent.
    std::map<std::string, int> enters, exits, collisions;
    // In order of arrival, so index 0 is the first collision.
    std::vector<engine::Collision2D> collisionData;
    void OnTriggerEnter2D(engine::Collider2D* other) override { ++enters[other->name()]; }
    void OnTriggerExit2D(engine::Collider2D* other) override { ++exits[other->name()]; }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        // The recorder counts the collider on the other side, and it keeps a copy of the collision
        // because tests read it after the step has ended.
        ++collisions[collision.collider->name()];
        collisionData.push_back(collision);
    }
};
