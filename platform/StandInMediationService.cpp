/*
 * Sends the interstitial and rewarded calls to the same Load, Ready and Show hooks with the
 * matching AdFormat, so a subclass writes its logic once for both formats.
 */
#include "platform/StandInMediationService.h"

namespace platform {

void StandInMediationService::LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, AdFormat::Interstitial); }

bool StandInMediationService::IsInterstitialReady(const std::string& adUnitId) const {
    return Ready(adUnitId, AdFormat::Interstitial);
}

void StandInMediationService::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, placement, AdFormat::Interstitial);
}

void StandInMediationService::LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, AdFormat::Rewarded); }

bool StandInMediationService::IsRewardedAdReady(const std::string& adUnitId) const {
    return Ready(adUnitId, AdFormat::Rewarded);
}

void StandInMediationService::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, placement, AdFormat::Rewarded);
}

// The format's name goes first, then a colon, then the id, so one id used for both formats gives
// two keys as long as AdFormatName names them differently.
std::string StandInMediationService::Key(const std::string& adUnitId, AdFormat format) {
    return std::string(AdFormatName(format)) + ":" + adUnitId;
}

}  // namespace platform
