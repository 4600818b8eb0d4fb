/*
 * Finds response headers by name and words a failed response for logs.
 */
#include "engine/net/HttpTypes.h"

#include <strings.h>

namespace engine {

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    // Equal lengths are required first, so a name that is only a prefix does not match.
    for (const auto& [key, value] : headers)
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
    return std::nullopt;
}

std::string HttpResponse::Problem() const { return error.empty() ? "HTTP " + std::to_string(status) : error; }

}  // namespace engine
