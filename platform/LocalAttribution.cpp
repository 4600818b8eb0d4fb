/*
 * Converts attribution events and ad-revenue reports into parameter lists and appends them as JSON
 * lines to one shared file, where the record name tells revenue from events.
 */
#include "platform/LocalAttribution.h"

namespace platform {

ServiceParams LocalAttribution::EventParams(const AttributionValues& values) {
    ServiceParams params;
    // Pairs keep their order and repeated keys are not merged, unlike in LocalAnalytics::Bundle.
    for (const auto& [key, value] : values) params.push_back(ServiceParam::Text(key, value));
    return params;
}

ServiceParams LocalAttribution::RevenueParams(const AdRevenueReport& report) {
    ServiceParams params{ServiceParam::Text("label", report.label), ServiceParam::Number("revenue", report.revenue),
                         ServiceParam::Text("currency", report.currency),
                         ServiceParam::Text("network_type", report.networkType)};
    // A value named like one of the four fixed fields, say "currency", is added after it and does
    // not replace it.
    for (const auto& [key, value] : report.values) params.push_back(ServiceParam::Text(key, value));
    return params;
}

std::string LocalAttribution::Path() const {
    return ServiceFilePath(folder_, FILE);
}

void LocalAttribution::SendEvent(const std::string& name, const AttributionValues& values) {
    AppendServiceLine(Path(), MakeServiceRecord(SINK, name, EventParams(values)).ToJsonLine());
}

void LocalAttribution::LogAdRevenue(const AdRevenueReport& report) {
    AppendServiceLine(Path(), MakeServiceRecord(SINK, REVENUE_RECORD, RevenueParams(report)).ToJsonLine());
}

}  // namespace platform
