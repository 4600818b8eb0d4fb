#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get = 0, Post = 1 };

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    std::string body;  // POST: an application/x-www-form-urlencoded form
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 10.0;
    size_t maxBodyBytes = 4 * 1024 * 1024;
};

struct HttpResponse {
    long status = 0;  // 0: no HTTP answer (refused request, no connection, time-out before the status line)
    std::vector<std::pair<std::string, std::string>> headers;  // of the final response, in order
    std::string body;
    std::string error;  // empty only for a complete 1xx-3xx answer

    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
    // The transfer itself failed (no answer, time-out, cut off), as opposed to an HTTP error status.
    bool IsNetworkError() const { return !error.empty() && status < 400; }
    // What went wrong, for a log line: the transfer's error, else "HTTP <status>".
    std::string Problem() const;
    // First header of that name, compared case-insensitively.
    std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace engine
