#pragma once

#include "foundation/VipInfo.h"
#include "screens/common/PopupShopTicketBase.h"

namespace engine {
class GameObject;
class Transform;
class Routine;
class ScrollRect;
class Text;
}

// The currency shop popup (one on the home screen, one on the game screen, one on the challenge
// screen). For now its three counters, its scroll positions and its close; the packs come later.
class PopupShopTicket : public PopupShopTicketBase {
public:
    // Seconds before a counter counts up, so the count meets the landing tokens, and its duration.
    static constexpr float COUNT_DELAY = 1.25f;
    static constexpr float COUNT_DURATION = 0.5f;

    // Builds a hidden shop under a screen's canvas in the game's popup frame: a scroll view
    // ("Panel/Scroll", its content "Panel/Scroll/Content") holding the three counters ("Ticket",
    // "SilverTicket", "GoldenScrew", each with an "Icon" and a "Value" text), and a "Panel/Close"
    // button. The one builder of every screen's shop.
    static PopupShopTicket* Create(engine::Transform* parent);

    engine::Ref<engine::Text> ticketText;
    engine::Ref<engine::Text> silverTicketText;
    engine::Ref<engine::Text> goldenScrewText;
    // The scroll view the scroll entries move.
    engine::Ref<engine::ScrollRect> scrollRect;
    // Distance of the content from its top when last scrolled to a section, in canvas units.
    float scrollOffset = 0;

    // Each reads the number its counter shows and, COUNT_DELAY s later (real time), counts it up to
    // the saved balance.
    void NewUpdateTicketText() override;
    void NewUpdateSilverTicketText() override;
    void NewUpdateGoldenScrewText() override;
    // Has no effect (kept for the VIP card's grant).
    void UpdateTicketText();
    // The three counters show the saved balances at once.
    void UpdateTextInstant() override;

    void Close();
    engine::Routine ScrollToVipPass() override;
    void ScrollToVipPass(VipType vipType) override;
    void ScrollToSilver() override;
    void ScrollToGolden() override;
    void ScrollToOrigin() override;

    void OnEnable() override;

private:
    void CountUp(engine::Text* text, int balance);
    void ScrollTo(float offset);
};
