#pragma once

enum class VipType;

// What the foundation's reward grants ask of the home screen (FormHome), which plugs itself into
// Seam<IFormHome> while it lives; without a home screen the calls do nothing.
class IFormHome {
public:
    virtual ~IFormHome() = default;
    // The starter-pack button's place after ads are removed.
    virtual void SetupStarterPackPos() = 0;
    // Opens the currency shop scrolled to a VIP pass.
    virtual void OpenPopupShopAndScrollToVip(VipType vipType) = 0;
};
