#pragma once

namespace engine {

class Collider2D;

// Which colliders a query or overlap test reports. A default filter leaves triggers out
// (useTriggers false) and accepts every layer; NoFilter() accepts everything.
struct ContactFilter2D {
    bool useTriggers = false;
    bool useLayerMask = false;
    int layerMask = ~0;

    static ContactFilter2D NoFilter() {
        ContactFilter2D filter;
        filter.useTriggers = true;
        return filter;
    }
    ContactFilter2D& SetLayerMask(int mask) {
        layerMask = mask;
        useLayerMask = true;
        return *this;
    }
    ContactFilter2D& ClearLayerMask() {
        layerMask = ~0;
        useLayerMask = false;
        return *this;
    }
    // True when the filter lets this collider through.
    bool Accepts(const Collider2D& collider) const;
};

}  // namespace engine
