#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpTypes.h"

namespace engine {

// HTTP over libcurl. Requests run on worker threads; callbacks run on the main thread when the
// frame drains the dispatcher. Only http:// and https:// URLs are fetched.
class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    // Process-wide libcurl set-up; call once from the main thread before any request. Idempotent.
    static void GlobalInit();

    static void Get(const std::string& url, double timeoutSeconds, Callback callback);
    // The callback is dropped when the owner's liveness token has gone by the time it would run.
    static void Get(const std::string& url, double timeoutSeconds, std::weak_ptr<void> owner, Callback callback);
    static void PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds, Callback callback);
    static void PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                         std::weak_ptr<void> owner, Callback callback);
    static void Send(HttpRequest request, Callback callback);
    static void Send(HttpRequest request, std::weak_ptr<void> owner, Callback callback);

    // Runs one request on the calling thread (worker threads, tools).
    static HttpResponse Perform(const HttpRequest& request);

    static bool IsHttpUrl(const std::string& url);
    static std::string FormEncode(const FormFields& fields);
    static std::string UrlEncode(const std::string& text);

    // Ends every request queued or running without waiting for it: a running transfer stops where it is,
    // and no callback of any of them runs, even one already posted to the main thread. Requests made
    // afterwards run as usual. The engine calls it when it stops, so quitting never waits on the network.
    static void AbandonAll();

    // Requests queued or running; their results may not have been drained yet.
    static int PendingRequests();
    // Blocks until every request has finished and posted its result (tests, shutdown), or the time runs out.
    static bool WaitIdle(double timeoutSeconds);

    static constexpr int MAX_WORKERS = 4;
};

}  // namespace engine
