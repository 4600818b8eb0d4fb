#pragma once

#include <string>
#include <vector>

#include "platform/IAttribution.h"
#include "platform/ServiceRecord.h"

namespace platform {

// Tests: keeps every attribution event and revenue report in memory, as the desktop stream writes them.
class RecordingAttribution : public IAttribution {
public:
    void SendEvent(const std::string& name, const AttributionValues& values) override;
    void LogAdRevenue(const AdRevenueReport& report) override;

    std::vector<ServiceRecord> records;
    std::vector<AdRevenueReport> revenueReports;

    std::vector<std::string> Names() const;
    int Count(const std::string& name) const;
    void Clear() {
        records.clear();
        revenueReports.clear();
    }
};

}  // namespace platform
