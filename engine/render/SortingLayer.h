#pragma once

#include <string>
#include <vector>

namespace engine {

// Named sorting layers in drawing order; "Default" is 0. Unknown names are added after the last layer.
class SortingLayer {
public:
    static int NameToValue(const std::string& name);
    static std::string ValueToName(int value);
    // Replaces the layer list (first drawn first); "Default" is kept if missing.
    static void Define(const std::vector<std::string>& names);
};

}  // namespace engine
