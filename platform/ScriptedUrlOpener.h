#pragma once

#include <string>
#include <vector>

#include "platform/IUrlOpener.h"

namespace platform {

// Test double: records the links and answers `accept`.
class ScriptedUrlOpener : public IUrlOpener {
public:
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return accept;
    }
    bool accept = true;
    std::vector<std::string> opened;
};

}  // namespace platform
