/*
 * Checks and logs a link; true means that it passed the HTTP check, not that a page was opened.
 */
#include "platform/LocalUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/net/Http.h"

namespace platform {

bool LocalUrlOpener::OpenURL(const std::string& url) {
    if (!engine::Http::IsHttpUrl(url)) {
        engine::Log::Warning("Platform: refused to open '" + url + "'");
        return false;
    }
    engine::Log::Info("Platform: open URL " + url);
    return true;
}

}  // namespace platform
