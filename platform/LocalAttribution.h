#pragma once

#include <string>

#include "platform/IAttribution.h"
#include "platform/ServiceRecord.h"

namespace platform {

// Desktop attribution: each event and each ad-revenue report a line of "attribution.jsonl" in the data
// folder. Event values are texts; a revenue report is the record "ad_revenue" with "label", "revenue"
// (number), "currency", "network_type", then its values.
class LocalAttribution : public IAttribution {
public:
    static constexpr const char* FILE = "attribution.jsonl";
    static constexpr const char* SINK = "attribution";
    static constexpr const char* REVENUE_RECORD = "ad_revenue";

    explicit LocalAttribution(std::string folder = "") : folder_(std::move(folder)) {}

    void SendEvent(const std::string& name, const AttributionValues& values) override;
    void LogAdRevenue(const AdRevenueReport& report) override;

    static ServiceParams EventParams(const AttributionValues& values);
    static ServiceParams RevenueParams(const AdRevenueReport& report);
    std::string Path() const;

private:
    std::string folder_;
};

}  // namespace platform
