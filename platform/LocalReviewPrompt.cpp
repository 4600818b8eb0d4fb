/*
 * Runs the review flow in two independent steps, a request that is answered through the queue and
 * a launch that opens a one-button panel.
 */
#include "platform/LocalReviewPrompt.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "platform/PlatformOverlay.h"

namespace platform {

void LocalReviewPrompt::RequestReviewFlow(RequestCallback onAnswer) {
    engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [onAnswer] {
        if (onAnswer) onAnswer(true, "");
    });
}

void LocalReviewPrompt::LaunchReviewFlow(FinishedCallback onFinished) {
    engine::Log::Info("Platform: review prompt");
    // The index is ignored because closing the panel and losing it both end the flow. The fallback
    // below shares this function, so either path reports the finish.
    auto finish = [onFinished](int) {
        if (onFinished) onFinished();
    };
    bool shown = PlatformOverlay::ShowChoice(engine::Localization::Get("rate_us"),
                                             engine::Localization::Get("review_prompt"),
                                             {engine::Localization::Get("close")}, finish);
    if (!shown) engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [finish] { finish(0); });
}

}  // namespace platform
