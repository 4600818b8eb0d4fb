/*
 * Collects reset callbacks and runs them in the order they were registered.
 */
#include "engine/core/ProcessState.h"

#include <vector>

namespace engine {

namespace {
// Built on first call, so namespace-scope constants in other files can register during static
// initialisation.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool ProcessState::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ProcessState::Reset() {
    for (auto& reset : Resets()) reset();
}

}  // namespace engine
