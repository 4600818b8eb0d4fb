#pragma once

#include "platform/IUrlOpener.h"

namespace platform {

// Desktop stand-in: logs the link. Nothing is handed to a shell or another program.
class LocalUrlOpener : public IUrlOpener {
public:
    bool OpenURL(const std::string& url) override;
};

}  // namespace platform
