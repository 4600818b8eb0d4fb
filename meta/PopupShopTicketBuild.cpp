/*
 * Builds the shop popup in code and returns it hidden, with its widgets stored in the popup's
 * fields and its buttons wired to the popup's handlers. Work runs from the frame to the three
 * balance counters, the scroll view and then six sections, created under the scroll content in
 * page order. Section::Add builds a card at once and notes its height; Finish must follow the last
 * Add, because it sizes the section and places the cards. ActionRow supplies the exchange and ad
 * rows, and pack cards are sorted into sections by the first reward of their catalogue entry.
 */
#include "meta/PopupShopTicket.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataHelper.h"
#include "meta/AdsPackItem.h"
#include "meta/ItemOffer.h"
#include "meta/OfferData.h"
#include "meta/OfferKit.h"
#include "meta/VipPack.h"
#include "screens/common/GameUI.h"

using engine::Color;
using engine::UIStyle;

namespace {

// Leaves 20 units free on either side of a section inside the 900-wide scroll view.
constexpr float PAGE_WIDTH = 860;
// Separates the cards inside one section; the gap between sections is SECTION_SPACING.
constexpr float ITEM_GAP = 14;

// A section of the page: cards stacked from its top, then sized for the page's column.
class Section {
public:
    // The height of 10 is a placeholder until Finish knows the total. The LayoutElement is kept
    // because Finish must report the final size through it as well as on the rect.
    Section(engine::Transform* content, const std::string& name) {
        rect_ = engine::UIFactory::CreateRect(content, name, {0, 0}, {PAGE_WIDTH, 10});
        element_ = rect_->gameObject()->AddComponent<engine::LayoutElement>();
    }
    engine::Transform* transform() const { return rect_->transform(); }
    engine::RectTransform* rect() const { return rect_; }
    // Runs build immediately, so its lambda may capture locals by reference. The object it returns
    // is the one Finish will move, so build must return the whole card and not a widget inside it.
    // The height is taken on trust and has to match what build made.
    template <class Build>
    void Add(float height, Build build) {
        engine::GameObject* item = build(rect_->transform());
        items_.push_back({item, height});
    }
    void Title(const std::string& term) {
        Add(60, [&](engine::Transform* t) {
            return GameUI::Label(t, "Title", term, 40, {0, 0}, {PAGE_WIDTH, 60}, UIStyle::HEADER)->gameObject();
        });
    }
    // Turns the noted heights into a size and positions. Call it once, after the last Add: a card
    // added later would be neither counted nor placed.
    void Finish() {
        float height = 0;
        for (const auto& [item, h] : items_) height += h + ITEM_GAP;
        // The loop adds one gap too many, after the last card, which is taken off here. A section
        // without cards would come to -14, so the height is held at 10 or more.
        height = std::max(10.0f, height - ITEM_GAP);
        rect_->SetSizeDelta({PAGE_WIDTH, height});
        element_->preferredWidth = PAGE_WIDTH;
        element_->preferredHeight = height;
        float top = 0;
        // Positions are measured from the section's centre to the card's centre. For heights 60,
        // 150 and 150 the section is 388 high, and the cards land at y 164, 45 and -119, so the
        // last one ends at -194, exactly the lower edge.
        for (const auto& [item, h] : items_) {
            if (auto* r = engine::RectTransform::Of(item->transform()))
                r->SetAnchoredPosition({0, height / 2 - top - h / 2});
            top += h + ITEM_GAP;
        }
    }

private:
    engine::RectTransform* rect_ = nullptr;
    engine::LayoutElement* element_ = nullptr;
    std::vector<std::pair<engine::GameObject*, float>> items_;
};

// A row with a reward, a cost and a button: an exchange or an ad grant.
engine::Button* ActionRow(engine::Transform* parent, const std::string& name, RewardType reward,
                          const std::string& term, engine::Text** amount, engine::Text** cost,
                          const std::string& buttonTerm, const std::string& icon, Color face) {
    // The card is 150 high, which is the height the callers pass to Add for these rows.
    engine::Image* card = OfferKit::Card(parent, name, 150);
    engine::Transform* t = card->transform();
    GameUI::Icon(t, "Icon", OfferKit::IconOf(reward), {-350, 0}, 70, OfferKit::ColorOf(reward));
    // The amount text is created even when the caller passes no pointer for it; the row then just
    // shows it empty.
    engine::Text* left = GameUI::Number(t, "Amount", "", 46, {-240, 0}, {140, 70}, UIStyle::TEXT_DARK);
    if (amount) *amount = left;
    GameUI::Label(t, "Name", term, 30, {-40, 0}, {260, 100}, UIStyle::TEXT_DARK, false);
    engine::Button* button = GameUI::Button(t, "Button", buttonTerm, {280, 0}, {250, 110}, face, icon);
    // A row with a price shows a gear icon and a number on its button instead of a caption. The
    // button's own label is switched off, as it would sit in the same place. Rows without a cost
    // keep the caption from buttonTerm.
    if (cost) {
        GameUI::Icon(button->transform(), "CostIcon", "gear", {-70, 0}, 40, GameUI::GOLD_COLOR);
        *cost = GameUI::Number(button->transform(), "Cost", "", 40, {30, 0}, {130, 60}, UIStyle::TEXT_LIGHT);
        if (engine::Transform* label = button->transform()->Find("Label")) label->gameObject()->SetActive(false);
    }
    // Returns the button, not the card, so the caller can attach its handler; the card is the
    // button's parent.
    return button;
}

}  // namespace

PopupShopTicket* PopupShopTicket::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupShopTicket", {940, 1600}, "shop");
    auto* shop = frame.root->AddComponent<PopupShopTicket>();
    shop->popupGO = frame.root;
    // The click handlers are bound through this reference rather than the raw pointer.
    engine::Ref<PopupShopTicket> self(shop);
    engine::Transform* panel = frame.panel->transform();

    // Pointers to members let one loop create the three counters and store each text and icon in
    // its own field.
    struct Counter {
        const char* name;
        RewardType type;
        engine::Ref<engine::Text> PopupShopTicket::*text;
        engine::Ref<engine::Transform> PopupShopTicket::*icon;
    };
    const Counter counters[] = {
        {"Ticket", RewardType::TICKET, &PopupShopTicket::ticketText, &PopupShopTicket::ticketIcon},
        {"SilverTicket", RewardType::SILVER_TICKET, &PopupShopTicket::silverTicketText,
         &PopupShopTicket::silverTicketIcon},
        {"GoldenScrew", RewardType::GOLDEN_SCREW, &PopupShopTicket::goldenScrewText, &PopupShopTicket::goldenScrewIcon},
    };
    // The pills are 270 wide and 290 apart, so they sit at x -290, 0 and 290 with 20 units between
    // them.
    float x = -290;
    for (const Counter& c : counters) {
        engine::Image* pill = GameUI::Pill(panel, c.name, {x, 650}, {270, 96}, GameUI::HUD_DARK);
        shop->*c.icon =
            GameUI::Icon(pill->transform(), "Icon", OfferKit::IconOf(c.type), {-90, 0}, 50, OfferKit::ColorOf(c.type))
                ->transform();
        shop->*c.text = GameUI::Number(pill->transform(), "Value", "0", 44, {30, 0}, {170, 80}, UIStyle::TEXT_LIGHT);
        x += 290;
    }

    // The page is 1210 high around y -30, so it spans 575 down to -635. That keeps it clear of the
    // counters, which end at 602, and of the close button, which starts at -660.
    engine::ScrollRect* scroll =
        engine::UIFactory::CreateScrollView(panel, "Page", {0, -30}, {900, 1210}, true, SECTION_SPACING);
    shop->scrollRect = scroll;
    shop->contentPanel = scroll->content;
    engine::Transform* content = scroll->content->transform();
    const OfferData& offers = OfferData::Get();
    // A scene opened directly is built before its data helper wakes: the shipped catalogue stands in.
    DataHelper* helper = DataHelper::Peek();
    // Declared at function level because the catalogue reference and the pointers from packOf may
    // point into it until the build is finished. It is loaded only when there is no data helper.
    IAPPackDataScriptabe shipped;
    if (!helper) shipped = IAPPackDataScriptabe::Load();
    const std::vector<IAPPack>& catalogue = helper ? helper->dataIAP.iAPPacks : shipped.iAPPacks;
    // Linear search by id. The result points into the catalogue, and is null for an id that the
    // catalogue lacks.
    auto packOf = [&catalogue](const std::string& id) -> const IAPPack* {
        for (const IAPPack& pack : catalogue)
            if (pack.id == id) return &pack;
        return nullptr;
    };
    // The first reward alone decides where a pack belongs: one that lists silver tickets and then
    // tickets goes to the silver section. An unknown id or a pack without rewards counts as a
    // ticket pack, so it still gets a card.
    auto firstType = [&packOf](const std::string& id) {
        const IAPPack* pack = packOf(id);
        return pack && !pack->rewards.empty() ? pack->rewards.front().rewardType : RewardType::TICKET;
    };
    // Adds the shop packs of one type in the order of offers.shopPacks and records their cards in
    // shop->offers. It is called for tickets, silver tickets and golden screws, so a pack whose
    // first reward is of another type gets no card from it.
    auto addPacks = [&](Section& section, RewardType type) {
        for (const std::string& id : offers.shopPacks) {
            if (firstType(id) != type) continue;
            section.Add(170, [&](engine::Transform* t) {
                ItemOffer* offer = ItemOffer::Create(t, id, packOf(id));
                shop->offers.push_back(offer);
                return offer->gameObject();
            });
        }
    };

    Section origin(content, "Origin");
    origin.Title("shop_free");
    origin.Add(150, [&](engine::Transform* t) {
        engine::Button* b = ActionRow(t, "WatchTicket", RewardType::TICKET, "shop_watch_ticket", nullptr, nullptr,
                                      "free", "video", UIStyle::SECONDARY);
        GameUI::OnClick(b, self, &PopupShopTicket::WatchTicket);
        // Hands Add the card around the button. Returning the button itself would make Finish move
        // it out of its row.
        return b->transform()->parent()->gameObject();
    });
    origin.Add(150, [&](engine::Transform* t) {
        engine::Button* b = ActionRow(t, "WatchSilverTicket", RewardType::SILVER_TICKET, "shop_watch_silver", nullptr,
                                      nullptr, "free", "video", UIStyle::SECONDARY);
        GameUI::OnClick(b, self, &PopupShopTicket::WatchSilverTicket);
        return b->transform()->parent()->gameObject();
    });
    origin.Finish();
    shop->originRect = origin.rect();

    Section tickets(content, "TicketHolder");
    tickets.Title("tickets");
    tickets.Add(150, [&](engine::Transform* t) {
        // ActionRow fills both pointers before it returns, so they can be stored right after. The
        // two texts start empty and are kept in the shop's fields for the exchange rate to be
        // written into.
        engine::Text *amount = nullptr, *cost = nullptr;
        engine::Button* b = ActionRow(t, "ExchangeTicket", RewardType::TICKET, "shop_exchange", &amount, &cost, "", "",
                                      UIStyle::ACCENT);
        shop->ticketExchangeText = amount;
        shop->ticketExchangeGoldText = cost;
        GameUI::OnClick(b, self, &PopupShopTicket::ExchangeTicket);
        return b->transform()->parent()->gameObject();
    });
    addPacks(tickets, RewardType::TICKET);
    tickets.Finish();
    // The holder is the whole section, title and packs included, so switching it off removes all
    // of them together.
    shop->ticketHolder = tickets.rect()->gameObject();

    Section silver(content, "SilverTicketHolder");
    silver.Title("silver_tickets");
    silver.Add(150, [&](engine::Transform* t) {
        engine::Text *amount = nullptr, *cost = nullptr;
        engine::Button* b = ActionRow(t, "ExchangeSilverTicket", RewardType::SILVER_TICKET, "shop_exchange", &amount,
                                      &cost, "", "", UIStyle::ACCENT);
        shop->silverExchangeText = amount;
        shop->silverExchangeGoldText = cost;
        GameUI::OnClick(b, self, &PopupShopTicket::ExchangeSilverTicket);
        return b->transform()->parent()->gameObject();
    });
    addPacks(silver, RewardType::SILVER_TICKET);
    silver.Finish();
    shop->silverTicketHolder = silver.rect()->gameObject();
    // The rect is stored next to the holder: one is for showing or hiding the section, the other
    // for locating it on the page.
    shop->silverRect = silver.rect();

    Section golden(content, "GoldenScrewHolder");
    golden.Title("golden_screws");
    golden.Add(150, [&](engine::Transform* t) {
        engine::Text* amount = nullptr;
        engine::Button* b = ActionRow(t, "GoldenScrewAds", RewardType::GOLDEN_SCREW, "shop_watch_golden", &amount,
                                      nullptr, "free", "video", UIStyle::SECONDARY);
        // The grant is a constant, so its text is written once here, as x20, unlike the exchange
        // rows.
        amount->SetText("x" + std::to_string(GOLDEN_SCREW_AD_AMOUNT));
        GameUI::OnClick(b, self, &PopupShopTicket::WatchGoldenScrew);
        // Stores the whole card, so the ad row can be switched separately from the rest of the
        // section.
        shop->goldenScrewAds = b->transform()->parent()->gameObject();
        return shop->goldenScrewAds.get();
    });
    addPacks(golden, RewardType::GOLDEN_SCREW);
    // The row is 110 high for a button of 100, which leaves 5 units above and below it.
    golden.Add(110, [&](engine::Transform* t) {
        engine::Button* back = GameUI::Button(t, "CloseGolden", "back", {0, 0}, {360, 100}, UIStyle::SECONDARY);
        GameUI::OnClick(back, self, &PopupShopTicket::CloseGolden);
        return back->gameObject();
    });
    golden.Finish();
    shop->goldenScrewHolder = golden.rect()->gameObject();
    shop->goldenRect = golden.rect();

    Section ads(content, "NoAds");
    ads.Title("remove_ads");
    // Filled by the first Add below and read by the loop after it. This works because Add builds
    // at once, and the order must stay: the remove-ads cards are given this card's object.
    ItemOffer* mini = nullptr;
    ads.Add(170, [&](engine::Transform* t) {
        // Uses the first shop pack, or a fixed id when the list is empty. This card is not added
        // to shop->offers, unlike the ones from addPacks.
        const std::string id = offers.shopPacks.empty() ? "ticket_pack_s" : offers.shopPacks.front();
        mini = ItemOffer::Create(t, id, packOf(id));
        mini->gameObject()->name = "TicketMiniPack";
        return mini->gameObject();
    });
    // Creates the plain card first, 170 high, then the pack variant, 230 high. With the title and
    // the mini pack the section comes to 672.
    for (bool pack : {false, true})
        ads.Add(pack ? 230 : 170, [&](engine::Transform* t) {
            AdsPackItem* item = AdsPackItem::Create(t, pack, mini->gameObject());
            shop->adsPacks.push_back(item);
            return item->gameObject();
        });
    ads.Finish();

    Section vip(content, "Vip");
    vip.Title("vip");
    for (VipType type : {VipType::VIP3, VipType::VIP7, VipType::VIP30})
        vip.Add(300, [&](engine::Transform* t) {
            VipPack* pack = VipPack::Create(t, type);
            shop->vipPacks.push_back(pack);
            // Keeps the rect of each VIP card so that a single card can be located on the page,
            // not just the section.
            engine::RectTransform* rect = engine::RectTransform::Of(pack->transform());
            if (type == VipType::VIP3) shop->rectVip3 = rect;
            if (type == VipType::VIP7) shop->rectVip7 = rect;
            if (type == VipType::VIP30) shop->rectVip30 = rect;
            return pack->gameObject();
        });
    vip.Finish();

    GameUI::OnClick(GameUI::Button(panel, "Close", "close", {0, -720}, {420, 120}, UIStyle::DANGER), self,
                    &PopupShopTicket::Close);
    // Hidden last, when the fields are filled and the handlers attached.
    frame.root->SetActive(false);
    return shop;
}
