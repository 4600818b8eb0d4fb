#pragma once

#include "engine/core/Dispatch.h"
#include "platform/IReviewPrompt.h"

namespace platform {

// Desktop stand-in: the request is always granted; the flow is a logged panel that the player closes.
class LocalReviewPrompt : public IReviewPrompt {
public:
    void RequestReviewFlow(RequestCallback onAnswer) override;
    void LaunchReviewFlow(FinishedCallback onFinished) override;

private:
    engine::Liveness liveness_;
};

}  // namespace platform
