/*
 * Keeps one shared, ordered list of layer names and converts between a name and its signed
 * distance from "Default". Define replaces the list, so numbers obtained earlier may stand for
 * other layers afterwards.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {
namespace {

struct Layers {
    std::vector<std::string> names = {"Default"};
    int defaultIndex = 0;
};
Layers& L() {
    static Layers l;
    return l;
}

}  // namespace

int SortingLayer::NameToValue(const std::string& name) {
    auto& l = L();
    auto it = std::find(l.names.begin(), l.names.end(), name);
    if (it == l.names.end()) {
        l.names.push_back(name);
        // push_back may reallocate and invalidate the iterator, so it is taken again.
        it = l.names.end() - 1;
    }
    // With {"Back", "Default", "Front"}, defaultIndex is 1 and "Back" gives -1.
    return static_cast<int>(it - l.names.begin()) - l.defaultIndex;
}

std::string SortingLayer::ValueToName(int value) {
    auto& l = L();
    int index = value + l.defaultIndex;
    return index >= 0 && index < static_cast<int>(l.names.size()) ? l.names[static_cast<size_t>(index)] : "Default";
}

void SortingLayer::Define(const std::vector<std::string>& names) {
    auto& l = L();
    l.names = names;
    if (std::find(l.names.begin(), l.names.end(), "Default") == l.names.end()) l.names.insert(l.names.begin(), "Default");
    l.defaultIndex = static_cast<int>(std::find(l.names.begin(), l.names.end(), "Default") - l.names.begin());
}

}  // namespace engine
