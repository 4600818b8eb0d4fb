#pragma once

#include "engine/core/Dispatch.h"
#include "platform/AdStandInScript.h"
#include "platform/IAppOpenService.h"

namespace platform {

// Desktop stand-in for the mobile-ads service's app-open ads: a load answers after a short delay, and a
// shown ad covers the window with the full-screen overlay until closed. Behaviour comes from the
// "ads.standin.app_open" settings (`script`); calls are written to the analytics stream.
class LocalAppOpenService : public IAppOpenService {
public:
    LocalAppOpenService();

    AdStandInScript script;

    void Initialize(InitCallback onReady) override;
    void Load(const std::string& adUnitId, Orientation orientation, LoadCallback onLoaded) override;

private:
    engine::Liveness liveness_;
};

}  // namespace platform
