#pragma once

#include <string>

#include "platform/IReviewPrompt.h"

namespace platform {

// Test double: grants the flow unless an error is scripted; answers on the next dispatcher drain.
class ScriptedReviewPrompt : public IReviewPrompt {
public:
    void RequestReviewFlow(RequestCallback onAnswer) override;
    void LaunchReviewFlow(FinishedCallback onFinished) override;

    std::string requestError;  // non-empty: the request fails with this error
    int requests = 0;
    int launches = 0;
};

}  // namespace platform
