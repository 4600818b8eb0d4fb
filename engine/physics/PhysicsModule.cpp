/*
 * Forwards the engine's fixed step and reset to the shared PhysicsWorld.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsModule::OnFixedStep(float dt) { PhysicsWorld::Get().Step(dt); }

void PhysicsModule::OnReset() { PhysicsWorld::Get().Reset(); }

}  // namespace engine
