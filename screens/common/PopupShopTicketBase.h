#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Routine;
}  // namespace engine
enum class VipType;

// What the screens use of the currency shop (meta/PopupShopTicket, which derives from this): the flags
// they set before opening it, its counters and its scroll entries. Every screen gets its shop through
// IScreenPopups.
class PopupShopTicketBase : public engine::Component {
public:
    bool isGoldenScrew = false;              // open on the golden-screw section
    engine::Ref<engine::GameObject> prevGO;  // shown again when the shop closes
    bool isPrevLose = false;                 // opened from the lose popup

    // Each counts its counter up to the saved balance, after the tokens have landed.
    virtual void NewUpdateTicketText() = 0;
    virtual void NewUpdateSilverTicketText() = 0;
    virtual void NewUpdateGoldenScrewText() = 0;
    // The three counters show the saved balances at once.
    virtual void UpdateTextInstant() = 0;
    // The counter of one token kind (0 tickets, 1 silver tickets, 2 golden screws) counts up.
    void RefreshCounter(int kind) {
        switch (kind) {
            case 0: NewUpdateTicketText(); break;
            case 1: NewUpdateSilverTicketText(); break;
            case 2: NewUpdateGoldenScrewText(); break;
            default: break;
        }
    }

    virtual engine::Routine ScrollToVipPass() = 0;
    virtual void ScrollToVipPass(VipType vipType) = 0;
    virtual void ScrollToSilver() = 0;
    virtual void ScrollToGolden() = 0;
    virtual void ScrollToOrigin() = 0;
};
