#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/INetworkTime.h"

namespace platform {

// The network time over HTTP, from the endpoints the settings name: the date-header source is a web
// server read for its "date" header, the world-time source a service answering JSON with a "datetime"
// member. An empty or non-HTTP address answers NoTime at once.
class HttpNetworkTime : public INetworkTime {
public:
    static constexpr const char* DATE_URL_SETTING = "network_time_date_url";
    static constexpr const char* JSON_URL_SETTING = "network_time_json_url";

    void Request(NetworkTimeSource source, double timeoutSeconds, std::weak_ptr<void> owner, Callback done) override;

    // The "datetime" member of a world-time body (ISO 8601 with an offset or "Z") as UTC milliseconds;
    // none for anything else.
    static std::optional<int64_t> ParseWorldTime(const std::string& body);
};

}  // namespace platform
