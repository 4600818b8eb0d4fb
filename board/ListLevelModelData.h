#pragma once

#include "engine/core/Component.h"

// A scene component of the authoring catalogue; it has no fields and no behaviour.
class ListLevelModelData : public engine::Component {};
