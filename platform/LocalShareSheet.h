#pragma once

#include "engine/core/Dispatch.h"
#include "platform/IShareSheet.h"

namespace platform {

// Desktop stand-in: a panel with "Shared" and "Cancel"; without a scene to show it in, the share is
// logged and reported as cancelled.
class LocalShareSheet : public IShareSheet {
public:
    void Share(const ShareRequest& request, Callback onResult) override;

private:
    engine::Liveness liveness_;
};

}  // namespace platform
