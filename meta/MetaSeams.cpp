#include "meta/MetaSeams.h"

#include "foundation/Seam.h"
#include "meta/PopupShopTicket.h"
#include "meta/PopupSkipAds.h"
#include "screens/common/IScreenPopups.h"

namespace {

struct ScreenPopups : IScreenPopups {
    PopupShopTicketBase* CreatePopupShopTicket(engine::Transform* parent) override {
        return PopupShopTicket::Create(parent);
    }
    engine::Component* CreatePopupSkipAds(engine::Transform* parent) override { return PopupSkipAds::Create(parent); }
};

}  // namespace

void PlugMetaSeams() {
    static ScreenPopups popups;
    Seam<IScreenPopups>::Plug(&popups);
}
