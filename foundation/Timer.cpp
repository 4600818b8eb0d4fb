/*
 * Stores the host, then starts a coroutine on it that waits and runs the task; with a null host
 * the task is dropped.
 */
#include "foundation/Timer.h"

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

void Timer::Schedule(engine::Component* _behaviour, float delay, Task task) {
    behaviour = _behaviour;
    if (!_behaviour) return;
    _behaviour->StartCoroutine(DoTask(std::move(task), delay));
}

engine::Routine Timer::DoTask(Task task, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (task) task();
}
