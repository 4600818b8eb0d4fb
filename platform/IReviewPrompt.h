#pragma once

#include <functional>
#include <string>

namespace platform {

// The in-app review service: ask for a review flow, then launch it. Callbacks run on the main thread.
class IReviewPrompt {
public:
    using RequestCallback = std::function<void(bool granted, const std::string& error)>;
    using FinishedCallback = std::function<void()>;
    virtual ~IReviewPrompt() = default;
    virtual void RequestReviewFlow(RequestCallback onAnswer) = 0;
    // Whether a dialog shows is the service's decision; onFinished runs once the flow is over.
    virtual void LaunchReviewFlow(FinishedCallback onFinished) = 0;
};

}  // namespace platform
