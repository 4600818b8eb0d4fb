#pragma once

#include <vector>

#include "foundation/VipInfo.h"
#include "screens/common/PopupShopTicketBase.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
class Routine;
class ScrollRect;
class Text;
}  // namespace engine
class AdsPackItem;
class ItemOffer;
class VipPack;

// The currency shop (one on each screen): the three balances, the golden-screw exchanges, the rewarded
// ad grants, the currency packs, ad removal and the VIP cards on one scrolling page. The game screen
// shows one of its ticket, silver-ticket and golden-screw sections.
class PopupShopTicket : public PopupShopTicketBase {
public:
    // Seconds before a counter counts up, so the count meets the landing tokens, and its duration.
    static constexpr float COUNT_DELAY = 1.25f;
    static constexpr float COUNT_DURATION = 0.5f;
    // Golden screws the once-a-day ad grants.
    static constexpr int GOLDEN_SCREW_AD_AMOUNT = 20;
    // Gap between the page's sections, in canvas units.
    static constexpr float SECTION_SPACING = 24;

    // Builds a hidden shop under a screen's canvas in the game's popup frame: the counters
    // ("Panel/Ticket", "Panel/SilverTicket", "Panel/GoldenScrew", each with a "Value" text), the page
    // "Panel/Page" and the "Panel/Close" button. The one builder of every screen's shop.
    static PopupShopTicket* Create(engine::Transform* parent);

    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::Text> ticketText;
    engine::Ref<engine::Text> silverTicketText;
    engine::Ref<engine::Text> goldenScrewText;
    engine::Ref<engine::Transform> ticketIcon, silverTicketIcon, goldenScrewIcon;
    engine::Ref<engine::GameObject> ticketHolder, silverTicketHolder, goldenScrewHolder;
    engine::Ref<engine::GameObject> goldenScrewAds;
    engine::Ref<engine::ScrollRect> scrollRect;  // scrollShop
    engine::Ref<engine::RectTransform> contentPanel;
    engine::Ref<engine::RectTransform> rectVip3, rectVip7, rectVip30, silverRect, originRect, goldenRect;
    engine::Ref<engine::Text> silverExchangeText, silverExchangeGoldText, ticketExchangeText, ticketExchangeGoldText;
    std::vector<engine::Ref<ItemOffer>> offers;
    std::vector<engine::Ref<AdsPackItem>> adsPacks;
    std::vector<engine::Ref<VipPack>> vipPacks;
    bool isPrevSilverTicket = false;
    // Margin of the last scroll entry, and the content offset it scrolled to.
    float deltaScroll = 0;
    float scrollOffset = 0;

    void NewUpdateTicketText() override;
    void NewUpdateSilverTicketText() override;
    void NewUpdateGoldenScrewText() override;
    // Has no effect (kept for the VIP card's grant).
    void UpdateTicketText();
    void UpdateTextInstant() override;
    // With ads removed the page loses its remove-ads cards (they hide themselves).
    void UpdateRectShop();

    void ExchangeTicket();
    void ExchangeSilverTicket();
    void WatchTicket();
    void WatchSilverTicket();
    void WatchGoldenScrew();
    void Close();
    void CloseGolden();
    void ScrollToBottom();

    engine::Routine ScrollToVipPass() override;
    void ScrollToVipPass(VipType vipType) override;
    void ScrollToSilver() override;
    void ScrollToGolden() override;
    void ScrollToOrigin() override;

    void Start() override;
    void OnEnable() override;

    // The exchange rates in force: the tuning values, or the shipped ones for a rate of 0 or below.
    struct Rates {
        int amount = 0;
        int cost = 0;
    };
    static Rates TicketRates();
    static Rates SilverRates();

private:
    void CountUp(engine::Text* text, int balance);
    void CountCounters(int kind, float delay);
    void ScroolToRect(engine::RectTransform* section, float margin);
    void Exchange(bool silver);
    void ShowOnly(engine::GameObject* holder);
    void WriteExchangeRows();
};
