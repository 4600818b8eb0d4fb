#pragma once

#include <functional>
#include <string>

namespace platform {

enum class ShareResult { Shared = 1, Cancelled = 2 };

struct ShareRequest {
    std::string title;
    std::string text;
    std::string link;
};

// The system share sheet: shows the request and reports what the player did, on the main thread.
class IShareSheet {
public:
    using Callback = std::function<void(ShareResult)>;
    virtual ~IShareSheet() = default;
    virtual void Share(const ShareRequest& request, Callback onResult) = 0;
};

}  // namespace platform
