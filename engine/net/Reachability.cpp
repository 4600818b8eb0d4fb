/*
 * Keeps one process-wide online flag, atomic so that threads may read and set it.
 */
#include "engine/net/Reachability.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<bool> g_online{true};
}

bool Reachability::IsOnline() { return g_online; }
void Reachability::SetOnline(bool online) { g_online = online; }

}  // namespace engine
