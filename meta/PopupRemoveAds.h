#pragma once

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

// The home screen's remove-ads offers: plain ad removal, or the pack with currencies and skin 9.
class PopupRemoveAds : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> prevGO;
    engine::Ref<engine::Button> buyPlainButton;
    engine::Ref<engine::Button> buyPackButton;

    static PopupRemoveAds* Create(engine::Transform* parent);

    void Buy(bool pack);
    void OnPurchaseRemoveAdsSuccess();
    void OnPurchaseRemoveAdsPackSuccess();
    void CloseBtn();
    void Close() override { CloseBtn(); }

private:
    void CloseLater();
};
