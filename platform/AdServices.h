#pragma once

#include <memory>

namespace platform {

class IMediationService;
class IAppOpenService;

// Where the game reaches the two ad services. Each starts as its desktop stand-in; tests put in a
// scripted double (nullptr restores the stand-in). Main thread only.
class AdServices {
public:
    static IMediationService& Mediation();
    static IAppOpenService& AppOpen();
    static void SetMediation(std::shared_ptr<IMediationService> service);
    static void SetAppOpen(std::shared_ptr<IAppOpenService> service);
    static void UseLocal();
};

}  // namespace platform
