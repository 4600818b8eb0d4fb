#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

using AttributionValues = std::vector<std::pair<std::string, std::string>>;

// One ad-revenue report to the attribution service.
struct AdRevenueReport {
    std::string label;        // names the reporting platform (a deployment setting)
    double revenue = 0;       // US dollars
    std::string currency = "USD";
    std::string networkType;  // the mediation network the report is filed under
    AttributionValues values;
};

// The install-attribution service: events carrying texts, and ad-revenue reports. Main thread.
class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void SendEvent(const std::string& name, const AttributionValues& values) = 0;
    virtual void LogAdRevenue(const AdRevenueReport& report) = 0;
};

}  // namespace platform
