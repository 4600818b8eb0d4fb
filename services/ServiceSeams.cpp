/*
 * Lets code below the services layer reach the attribution and ad-revenue functions through seams.
 * Each adapter holds no state and passes its call straight to a static function.
 */
#include "services/ServiceSeams.h"

#include "foundation/IAdRevenueThresholds.h"
#include "foundation/IAttributionEventRegister.h"
#include "foundation/Seam.h"
#include "services/AdRevenueThresholds.h"
#include "services/AttributionEventRegister.h"

namespace {

struct Attribution : IAttributionEventRegister {
    void af_achieved_x(const std::string& level) override { AttributionEventRegister::af_achieved_x(level); }
};

struct Thresholds : IAdRevenueThresholds {
    void UpdateThres(float value) override { AdRevenueThresholds::UpdateThres(value); }
    void LogFbThres() override { AdRevenueThresholds::LogFbThres(); }
};

}  // namespace

void PlugServiceSeams() {
    // Static, because the seams are given bare addresses that must stay valid after this returns.
    static Attribution attribution;
    static Thresholds thresholds;
    Seam<IAttributionEventRegister>::Plug(&attribution);
    Seam<IAdRevenueThresholds>::Plug(&thresholds);
}
