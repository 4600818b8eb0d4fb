#pragma once

#include <memory>

namespace platform {

// The service in `slot`; the desktop stand-in `Local` is made there on first use when none was set.
template <class Local, class Interface>
Interface& LocalUnlessSet(std::shared_ptr<Interface>& slot) {
    if (!slot) slot = std::make_shared<Local>();
    return *slot;
}

}  // namespace platform
