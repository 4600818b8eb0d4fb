/*
 * Logs each share request, then posts a scripted result or parks the callback for Resolve.
 */
#include "platform/ScriptedShareSheet.h"

#include "engine/core/Dispatch.h"

namespace platform {

void ScriptedShareSheet::Share(const ShareRequest& request, Callback onResult) {
    requests_.push_back(request);
    // Held requests leave queued results untouched.
    if (holdAnswers) {
        held_.push_back(std::move(onResult));
        return;
    }
    ShareResult result = defaultResult;
    if (!queued_.empty()) {
        result = queued_.front();
        queued_.pop_front();
    }
    engine::MainThreadDispatcher::Post([onResult = std::move(onResult), result] {
        if (onResult) onResult(result);
    });
}

bool ScriptedShareSheet::Resolve(ShareResult result) {
    // A held request without a callback still counts as resolved and returns true.
    if (held_.empty()) return false;
    Callback callback = std::move(held_.front());
    held_.pop_front();
    if (callback) callback(result);
    return true;
}

}  // namespace platform
