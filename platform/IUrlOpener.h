#pragma once

#include <string>

namespace platform {

// Opens a link in the system's browser or store.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False when the link is refused (not http or https).
    virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace platform
