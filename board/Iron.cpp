/*
 * Drives a plate's body from the pins that hold it, on every frame and on demand. The number of
 * held pins picks the body type, and a plate down to one pin also fires its event, through which
 * ice screws crack. AddDataUndo saves pose, motion and pins; UnDo puts them back and leaves the
 * next ApplyPinPhysics to choose the body type. FreeIron takes the plate out of this cycle until
 * an undo.
 */
#include "board/Iron.h"

#include <algorithm>

#include "board/Hole.h"
#include "board/IceScrew.h"
#include "board/ObjectShaker.h"
#include "board/Screw.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

void Iron::PlateEvent::Add(const void* owner, std::function<void(Iron*)> handler) {
    handlers.emplace_back(owner, std::move(handler));
}

void Iron::PlateEvent::Remove(const void* owner) {
    handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [owner](const auto& h) { return h.first == owner; }),
                   handlers.end());
}

// A handler removed by another during this call still runs once more, and one added during it
// waits for the next call.
void Iron::PlateEvent::Invoke(Iron* iron) {
    auto copy = handlers;  // a handler may remove itself
    for (auto& h : copy) h.second(iron);
}

void Iron::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    if (!hinge) hinge = GetComponent<engine::HingeJoint2D>();
}

void Iron::Update() { ApplyPinPhysics(); }

void Iron::ApplyPinPhysics() {
    if (isFree || !rb) return;
    if (HoleHasScrew() == 1) {
        int i = FindHoleHasScrew();
        const Screw_Hole& pin = screws_holes[static_cast<size_t>(i)];
        // The hinge is aimed before the body turns dynamic and the joint is enabled, so the plate
        // doesn't swing about an old anchor.
        if (hinge) {
            hinge->SetConnectedBody(pin.hole ? pin.hole->rb.get() : nullptr);
            hinge->SetAnchor({pin.anchorX, pin.anchorY});
        }
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        if (hinge) hinge->SetEnabled(true);
        // Repeats on each frame with one pin left; a handler that wants a single call must remove
        // itself, as BreakIce does.
        ActionPullScrewCompletete.Invoke(this);
    }
    if (HoleHasScrew() == 0) {
        if (hinge) hinge->SetEnabled(false);
        rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
        engine::Vector3 p = transform()->position();
        // Keeps a loose plate within reach at the sides and top: x = 12 becomes 10 and the
        // velocity is cleared. There is no lower limit, so it can fall away below.
        if (p.x < -PLAY_AREA_X || p.x > PLAY_AREA_X) {
            p.x = p.x < -PLAY_AREA_X ? -PLAY_AREA_X : PLAY_AREA_X;
            transform()->SetPosition(p);
            rb->SetVelocity({0, 0});
        }
        if (p.y > PLAY_AREA_TOP) {
            p.y = PLAY_AREA_TOP;
            transform()->SetPosition(p);
            rb->SetVelocity({0, 0});
        }
    }
    if (HoleHasScrew() > 1) rb->SetBodyType(engine::RigidbodyType2D::Static);
}

int Iron::HoleHasScrew() { return BaseIron::HoleHasScrew(); }

// Searches from the end, so with several held pins the last one wins; -1 means that none holds.
int Iron::FindHoleHasScrew() const {
    for (int i = static_cast<int>(screws_holes.size()) - 1; i >= 0; --i)
        if (screws_holes[static_cast<size_t>(i)].hasScrew) return i;
    return -1;
}

Screw_Hole* Iron::GetScrew_Hole(const Screw* screw) {
    for (auto& pin : screws_holes)
        if (pin.screw.get() == screw) return &pin;
    return nullptr;
}

void Iron::UpdateSkin(const std::shared_ptr<engine::Material>& material) {
    for (auto& rend : allRends)
        if (rend) rend->SetMaterial(material);
}

void Iron::AddDataUndo() {
    IronUndoModel snapshot;
    snapshot.index = UndoManager::Ins()->CurrentCoutMove();
    snapshot.position = transform()->position();
    snapshot.rotation = transform()->rotation();
    snapshot.isTrigger = isTrigger;
    if (rb) {
        engine::Vector2 v = rb->velocity();
        snapshot.velocity = {v.x, v.y, 0};
        snapshot.angularVelocity = rb->angularVelocity();
    }
    for (const auto& pin : screws_holes)
        snapshot.screws_holes.emplace_back(pin.screw.get(), pin.hole.get(), pin.anchorX, pin.anchorY, pin.hasScrew);
    ironUndoModels.push(std::move(snapshot));
}

void Iron::UnDo() {
    if (ironUndoModels.empty()) return;
    // Lets ApplyPinPhysics act on the plate again after FreeIron. The body is held static while
    // the old pose is written.
    isFree = false;
    if (rb) {
        rb->SetBodyType(engine::RigidbodyType2D::Static);
        rb->SetGravityScale(1);
    }
    IronUndoModel snapshot = std::move(ironUndoModels.top());
    ironUndoModels.pop();
    if (ObjectShaker::Instance) ObjectShaker::Instance->SetupIron();
    // World pose, so a plate re-parented since the snapshot lands where it was.
    transform()->SetRotation(snapshot.rotation);
    transform()->SetPosition(snapshot.position);
    isTrigger = snapshot.isTrigger;
    // Brings back the whole pin list, which FreeIron may have emptied.
    screws_holes = std::move(snapshot.screws_holes);
    if (rb) {
        rb->SetVelocity({snapshot.velocity.x, snapshot.velocity.y});
        rb->SetAngularVelocity(snapshot.angularVelocity);
    }
}

void Iron::FreeIron() {
    isFree = true;
    screws_holes.clear();
    if (hinge) hinge->SetEnabled(false);
    if (rb) rb->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void Iron::RemoveIron() {
    for (auto& pin : screws_holes) {
        if (!pin.hasScrew || !pin.screw || !pin.screw->HasIceScrew()) continue;
        // Passing this plate lets BreakIce drop its subscription. That changes the event's
        // handlers, not screws_holes, so the loop stays valid.
        if (auto* ice = dynamic_cast<IceScrew*>(pin.screw.get())) ice->BreakIce(this);
    }
}
