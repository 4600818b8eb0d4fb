#pragma once

#include <deque>
#include <vector>

#include "platform/IShareSheet.h"

namespace platform {

// Test double: records every request and answers with scripted results on the next dispatcher drain,
// or holds the answers until the test resolves them.
class ScriptedShareSheet : public IShareSheet {
public:
    void Share(const ShareRequest& request, Callback onResult) override;

    // Results for the coming requests, in order; after them, defaultResult.
    void QueueResult(ShareResult result) { queued_.push_back(result); }
    ShareResult defaultResult = ShareResult::Shared;
    // While set, answers wait for Resolve.
    bool holdAnswers = false;
    // Answers the oldest held request; false when none waits.
    bool Resolve(ShareResult result);

    const std::vector<ShareRequest>& Requests() const { return requests_; }
    size_t HeldCount() const { return held_.size(); }

private:
    std::vector<ShareRequest> requests_;
    std::deque<ShareResult> queued_;
    std::deque<Callback> held_;
};

}  // namespace platform
