/*
 * Counts review requests and launches and answers both through the dispatcher.
 */
#include "platform/ScriptedReviewPrompt.h"

#include "engine/core/Dispatch.h"

namespace platform {

void ScriptedReviewPrompt::RequestReviewFlow(RequestCallback onAnswer) {
    ++requests;
    // The error is copied now, so changing requestError before the drain does not alter this
    // answer.
    engine::MainThreadDispatcher::Post([onAnswer = std::move(onAnswer), error = requestError] {
        if (onAnswer) onAnswer(error.empty(), error);
    });
}

void ScriptedReviewPrompt::LaunchReviewFlow(FinishedCallback onFinished) {
    ++launches;
    engine::MainThreadDispatcher::Post([onFinished = std::move(onFinished)] {
        if (onFinished) onFinished();
    });
}

}  // namespace platform
