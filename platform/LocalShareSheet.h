#pragma once

#include "engine/core/Dispatch.h"
#include "platform/IShareSheet.h"

namespace platform {

// Desktop stand-in: the share is logged and a panel asks "Shared" or "Cancel".
class LocalShareSheet : public IShareSheet {
public:
    void Share(const ShareRequest& request, Callback onResult) override;

private:
    engine::Liveness liveness_;
};

}  // namespace platform
