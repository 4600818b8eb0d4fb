#pragma once

#include <string>

#include "engine/core/Component.h"

// Holds the tag of plate objects.
class Constant : public engine::Component {
public:
    static inline const std::string TAG_IRON = "Iron";
    static inline const std::string LEVEL = "Level ";
};
