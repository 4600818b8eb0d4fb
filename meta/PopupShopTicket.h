#pragma once

#include "engine/core/Component.h"
#include "foundation/VipInfo.h"

namespace engine {
class GameObject;
class Transform;
class Routine;
class ScrollRect;
class Text;
}

// The currency shop popup (one on the home screen, one on the game screen, one on the challenge
// screen). For now its three counters, its scroll positions and its close; the packs come later.
class PopupShopTicket : public engine::Component {
public:
    // Seconds before a counter counts up, so the count meets the landing tokens, and its duration.
    static constexpr float COUNT_DELAY = 1.25f;
    static constexpr float COUNT_DURATION = 0.5f;

    // Builds a hidden shop under a screen's canvas: a dim, a panel with the three counters ("Ticket",
    // "SilverTicket", "GoldenScrew", each with an "Icon" and a "Count" text) and a "Close" button.
    static PopupShopTicket* Create(engine::Transform* parent);

    bool isGoldenScrew = false;  // open on the golden-screw section
    engine::Ref<engine::GameObject> prevGO;  // shown again when the shop closes
    bool isPrevLose = false;  // opened from the lose popup

    engine::Ref<engine::Text> ticketText;
    engine::Ref<engine::Text> silverTicketText;
    engine::Ref<engine::Text> goldenScrewText;
    engine::Ref<engine::ScrollRect> scrollRect;
    // Distance of the content from its top when scrolled to a section, in canvas units.
    float scrollOffset = 0;

    // Each reads the number its counter shows and, COUNT_DELAY s later (real time), counts it up to
    // the saved balance.
    void NewUpdateTicketText();
    void NewUpdateSilverTicketText();
    void NewUpdateGoldenScrewText();
    // Has no effect (kept for the VIP card's grant).
    void UpdateTicketText();
    // The three counters show the saved balances at once.
    void UpdateTextInstant();

    void Close();
    engine::Routine ScrollToVipPass();
    void ScrollToVipPass(VipType vipType);
    void ScrollToSilver();
    void ScrollToGolden();
    void ScrollToOrigin();

    void OnEnable() override;

private:
    void CountUp(engine::Text* text, int balance);
    void ScrollTo(float offset);
};
