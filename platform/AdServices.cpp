#include "platform/AdServices.h"

#include "platform/LocalAppOpenService.h"
#include "platform/LocalMediationService.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {

struct Services {
    std::shared_ptr<IMediationService> mediation;
    std::shared_ptr<IAppOpenService> appOpen;
};

// Built on first use, so it is ready even when called while other statics are still being set up.
Services& S() {
    static Services s;
    return s;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTER";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Mrec: return "MREC";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new format lacks a name.
    return "UNKNOWN";
}

const char* AdEventKindName(AdEvent::Kind kind) {
    switch (kind) {
        case AdEvent::Kind::Loaded: return "loaded";
        case AdEvent::Kind::LoadFailed: return "load_failed";
        case AdEvent::Kind::Displayed: return "displayed";
        case AdEvent::Kind::DisplayFailed: return "display_failed";
        case AdEvent::Kind::Clicked: return "clicked";
        case AdEvent::Kind::Hidden: return "hidden";
        case AdEvent::Kind::RewardReceived: return "reward_received";
        case AdEvent::Kind::RevenuePaid: return "revenue_paid";
        case AdEvent::Kind::Expanded: return "expanded";
        case AdEvent::Kind::Collapsed: return "collapsed";
    }
    return "unknown";
}

IMediationService& AdServices::Mediation() { return LocalUnlessSet<LocalMediationService>(S().mediation); }
IAppOpenService& AdServices::AppOpen() { return LocalUnlessSet<LocalAppOpenService>(S().appOpen); }

// The slot gives up its share of the previous service here, so fetch the service again after a
// swap instead of keeping an old reference.
void AdServices::SetMediation(std::shared_ptr<IMediationService> service) { S().mediation = std::move(service); }
void AdServices::SetAppOpen(std::shared_ptr<IAppOpenService> service) { S().appOpen = std::move(service); }
void AdServices::UseLocal() { S() = Services{}; }

}  // namespace platform
