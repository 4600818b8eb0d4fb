/*
 * Turns each call into a ServiceRecord through the sink name and parameter builders of
 * LocalAttribution and appends it to one list, which the name list and the count then scan.
 */
#include "platform/RecordingAttribution.h"

#include "platform/LocalAttribution.h"

namespace platform {

void RecordingAttribution::SendEvent(const std::string& name, const AttributionValues& values) {
    records.push_back(MakeServiceRecord(LocalAttribution::SINK, name, LocalAttribution::EventParams(values)));
}

// A report lands in both lists, so Names and Count also see it, under REVENUE_RECORD.
void RecordingAttribution::LogAdRevenue(const AdRevenueReport& report) {
    revenueReports.push_back(report);
    records.push_back(MakeServiceRecord(LocalAttribution::SINK, LocalAttribution::REVENUE_RECORD,
                                        LocalAttribution::RevenueParams(report)));
}

std::vector<std::string> RecordingAttribution::Names() const {
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r.name);
    return names;
}

int RecordingAttribution::Count(const std::string& name) const {
    int n = 0;
    for (const auto& r : records) n += r.name == name;
    return n;
}

}  // namespace platform
