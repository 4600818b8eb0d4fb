/*
 * Numbers objects from 1 and marks their life tokens dead on destruction.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
int g_nextInstanceId = 1;
}

Object::Object() : token_(std::make_shared<LifeToken>()), instanceId_(g_nextInstanceId++) {}

Object::~Object() { MarkDead(); }

}  // namespace engine
