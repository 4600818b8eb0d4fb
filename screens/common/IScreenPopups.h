#pragma once

namespace engine {
class Component;
class Transform;
}  // namespace engine
class PopupShopTicketBase;

// The popups every screen places but the layer above owns (meta/): the currency shop and the skip-ads
// offer. Screens build them through Seam<IScreenPopups>, which app/ plugs in; without it a screen has
// neither.
class IScreenPopups {
public:
    virtual ~IScreenPopups() = default;
    // Each builds its popup hidden under `parent`.
    virtual PopupShopTicketBase* CreatePopupShopTicket(engine::Transform* parent) = 0;
    // The skip-ads offer, shown by activating its object.
    virtual engine::Component* CreatePopupSkipAds(engine::Transform* parent) = 0;
};
