/*
 * Polls for a rewarded ad behind a loading overlay and ends in either the caller's callback or an
 * alert.
 */
#include "services/LoadingAdsControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "foundation/ITextAlert.h"
#include "foundation/Seam.h"
#include "services/MediationManager.h"

namespace {
void PushNoAdsAlert() {
    if (ITextAlert* alert = Seam<ITextAlert>::Get()) alert->PushAlert(LoadingAdsControl::TERM_NO_ADS);
}
}  // namespace

void LoadingAdsControl::OnEnable() {
    // A wait cut off midway would leave the overlay visible and the flag set, and ShowAds would
    // then refuse further calls.
    StopAllCoroutines();
    SetLoading(false);
    isCheckShowAds = false;
}

void LoadingAdsControl::SetLoading(bool visible) {
    if (loadingObj) loadingObj->SetActive(visible);
}

void LoadingAdsControl::ShowAds(std::function<void()> OnRewardCanShow) {
    if (isCheckShowAds) return;
    // The flag rises a few frames into CheckShowAds. A second call in that gap replaces the first
    // routine, so the latest callback counts.
    StopAllCoroutines();
    StartCoroutine(CheckShowAds(std::move(OnRewardCanShow)));
}

engine::Routine LoadingAdsControl::CheckShowAds(std::function<void()> OnRewardCanShow) {
    co_await engine::WaitForEndOfFrame();
    co_await engine::NextFrame();
    co_await engine::WaitForEndOfFrame();
    isCheckShowAds = true;
    float remain = WAIT_SECONDS;
    numbShow += 1;
    SetLoading(true);
    // 10 s in steps of 0.15 s allows at most 67 checks; the last wait is followed by the alert
    // without another check.
    while (remain > 0) {
        if (const MediationManager* mediation = MediationManager::Get();
            mediation && mediation->isRewardedVideoAvailable()) {
            // Hidden first: the callback may open the ad or close this popup.
            SetLoading(false);
            isCheckShowAds = false;
            if (OnRewardCanShow) OnRewardCanShow();
            co_return;
        }
        co_await engine::WaitForSeconds(CHECK_STEP);
        remain -= CHECK_STEP;
    }
    isCheckShowAds = false;
    SetLoading(false);
    PushNoAdsAlert();
}
