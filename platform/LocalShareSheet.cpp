/*
 * Turns a share request into a two-button panel and maps the pressed button to a ShareResult.
 */
#include "platform/LocalShareSheet.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "platform/PlatformOverlay.h"

namespace platform {

void LocalShareSheet::Share(const ShareRequest& request, Callback onResult) {
    engine::Log::Info("Platform: share \"" + request.title + "\": " + request.text + " " + request.link);
    // A link goes on its own line; without one, no trailing line break is added.
    std::string message = request.link.empty() ? request.text : request.text + "\n" + request.link;
    auto answer = [onResult](ShareResult result) {
        if (onResult) onResult(result);
    };
    bool shown = PlatformOverlay::ShowChoice(
        request.title, message, {engine::Localization::Get("shared"), engine::Localization::Get("cancel")},
        [answer](int choice) { answer(choice == 0 ? ShareResult::Shared : ShareResult::Cancelled); });
    // Without a panel the share counts as cancelled, answered from the queue unless this object is
    // gone by then.
    if (!shown)
        engine::MainThreadDispatcher::PostIfAlive(liveness_.Watch(), [answer] { answer(ShareResult::Cancelled); });
}

}  // namespace platform
