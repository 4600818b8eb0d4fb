#pragma once

#include <string>

// The install-attribution events the board sends (AttributionEventRegister, in the services layer);
// app/ plugs them into Seam<IAttributionEventRegister>. They go out in every build.
class IAttributionEventRegister {
public:
    virtual ~IAttributionEventRegister() = default;
    // "level_achieved_" + level.
    virtual void af_achieved_x(const std::string& level) = 0;
};
