#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// A set of physics layers, one bit per layer (0..31). Converts to and from int.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // Layer index of a named layer, or -1 when no layer has that name (or the name is empty).
    static int NameToLayer(const std::string& name);
    // Name of a layer, empty when the index is out of range or unnamed.
    static std::string LayerToName(int layer);
    // Union of the named layers; unknown names add nothing.
    static int GetMask(const std::vector<std::string>& names);
    template <class... Names>
        requires(sizeof...(Names) > 0 && (std::is_convertible_v<const Names&, std::string_view> && ...))
    static int GetMask(const Names&... names) {
        return GetMask(std::vector<std::string>{std::string(std::string_view(names))...});
    }
};

}  // namespace engine
