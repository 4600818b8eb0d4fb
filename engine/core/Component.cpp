/*
 * Thin forwarding layer: questions about the object go to gameObject_, while enabling and
 * coroutines go to Lifecycle and RoutineScheduler.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineState.h"

namespace engine {

Component::~Component() { MarkDead(); }

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }

// The frame lists keep a copy of this flag and OnEnable or OnDisable may have to run, so enabled_
// must not be written directly.
void Component::SetEnabled(bool value) { Lifecycle::SetComponentEnabled(this, value); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

Coroutine Component::StartCoroutine(Routine routine) { return Coroutine(RoutineScheduler::Start(this, std::move(routine))); }

void Component::StopCoroutine(const Coroutine& routine) { RoutineScheduler::Stop(routine.state()); }

void Component::StopAllCoroutines() { RoutineScheduler::StopHost(this); }

}  // namespace engine
