/*
 * Runs the ticket shop, which opens over both the home and the game screen and trades golden
 * screws or watched ads for currency. Each gain follows one path: change the saved balance, set
 * the fly flag and count on GameManager, point its route at the shop's icon, call AutoFly, then
 * count the visible numbers up late with CountCounters. Over the game one currency section is
 * shown at a time; at home the page is scrolled to a section. OnEnable blocks play on the board
 * and Close releases it.
 */
#include "meta/PopupShopTicket.h"

#include <string>

#include "board/GamePlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/OleDate.h"
#include "foundation/UIManager.h"
#include "meta/AdsPackItem.h"
#include "meta/VipPack.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupBooster.h"
#include "screens/home/FormHome.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"

namespace {

constexpr float OFFSET_VIP_LONG = 300;  // VIP7 and VIP30 cards
constexpr float OFFSET_VIP3 = 900;
constexpr float OFFSET_SILVER = 475;
constexpr float OFFSET_GOLDEN = 250;
constexpr float OFFSET_ORIGIN = 350;
// The shipped exchange, used when the tuning values hold a rate of 0 or below.
constexpr PopupShopTicket::Rates SHIPPED_TICKET{5, 10};
// Its amount must differ from the ticket's, because Checked tells the two currencies apart by it.
constexpr PopupShopTicket::Rates SHIPPED_SILVER{1, 10};

FormHome* Home() {
    UIManager* ui = UIManager::Peek();
    return ui ? ui->formHome.get() : nullptr;
}
FormGame* Game() {
    UIManager* ui = UIManager::Peek();
    return ui ? ui->formGame.get() : nullptr;
}

// Both numbers must be positive or the whole shipped pair is used, not a mix: 5 for 0 becomes 5
// for 10. A cost of 0 would give tickets away, and a negative one would add golden screws in
// Exchange.
PopupShopTicket::Rates Checked(int amount, int cost, PopupShopTicket::Rates shipped, const char* name) {
    if (amount > 0 && cost > 0) return {amount, cost};
    // Kept for the life of the program, one flag per currency, so repeated calls log a bad rate
    // once.
    static bool warned[2] = {false, false};
    bool& once = warned[shipped.amount == SHIPPED_SILVER.amount ? 1 : 0];
    if (!once)
        engine::Log::Warning(std::string("Shop: the ") + name + " exchange " + std::to_string(amount) + " for " +
                             std::to_string(cost) + " golden screws is not a rate; the shipped " +
                             std::to_string(shipped.amount) + " for " + std::to_string(shipped.cost) + " is used");
    once = true;
    return shipped;
}

}  // namespace

PopupShopTicket::Rates PopupShopTicket::TicketRates() {
    GameConfig* config = GameConfig::Get();
    if (!config) return SHIPPED_TICKET;
    return Checked(config->ticketExchangeAmount, config->ticketExchangeGoldAmount, SHIPPED_TICKET, "ticket");
}

PopupShopTicket::Rates PopupShopTicket::SilverRates() {
    GameConfig* config = GameConfig::Get();
    if (!config) return SHIPPED_SILVER;
    return Checked(config->silverExchangeAmount, config->silverExchangeGoldAmount, SHIPPED_SILVER, "silver ticket");
}

void PopupShopTicket::Start() { WriteExchangeRows(); }

// Uses the same checked rates as Exchange, so a rejected rate is not shown to the player.
void PopupShopTicket::WriteExchangeRows() {
    const Rates silver = SilverRates();
    const Rates ticket = TicketRates();
    if (silverExchangeText) silverExchangeText->SetText("x" + std::to_string(silver.amount));
    if (silverExchangeGoldText) silverExchangeGoldText->SetText(std::to_string(silver.cost));
    if (ticketExchangeText) ticketExchangeText->SetText("x" + std::to_string(ticket.amount));
    if (ticketExchangeGoldText) ticketExchangeGoldText->SetText(std::to_string(ticket.cost));
}

// Shows one of the three sections and hides the other two; passing null hides all three. The view
// returns to the top, which is position 1.
void PopupShopTicket::ShowOnly(engine::GameObject* holder) {
    for (auto* go : {ticketHolder.get(), silverTicketHolder.get(), goldenScrewHolder.get()})
        if (go) go->SetActive(go == holder);
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

// Input stays blocked while the shop is brought up to date, so every path must reach UnblockInput
// at the end; an early return would leave the blocking on.
void PopupShopTicket::OnEnable() {
    UIManager::BlockInput();
    UpdateTextInstant();
    if (GameManager* game = GameManager::Peek()) {
        // Points the flights at the shop's icons instead of those on the screen behind.
        game->SetupTicketRouteDefault(ticketIcon.get());
        game->SetupSilverTicketRouteDefault(silverTicketIcon.get());
        game->SetupGoldenScrewRouteDefault(goldenScrewIcon.get());
    }
    UpdateRectShop();
    // Set while the shop covers the board; Close clears it.
    if (GamePlay* play = GamePlay::Peek()) play->blockPlay = true;
    if (FormGame* game = Game()) {
        // A one-time request to open on golden screws; it is cleared so that the next opening
        // follows the booster popup again.
        if (isGoldenScrew) {
            ShowOnly(goldenScrewHolder.get());
            isGoldenScrew = false;
        } else {
            // Without a booster popup the normal ticket section is shown.
            const bool silver = game->popupBooster && game->popupBooster->isSilverTicket;
            ShowOnly(silver ? silverTicketHolder.get() : ticketHolder.get());
        }
    } else if (Home()) {
        const DataManager::Data* data = DataManager::Record();
        GameManager* manager = GameManager::Get();
        // The ad card shows only once the saved time has passed; a missing record or manager hides
        // it.
        const bool ready =
            data && manager && OleDate::ToDateTime(data->goldenScrewAdsReviveTime) < manager->GetTimeLocal();
        if (goldenScrewAds) goldenScrewAds->SetActive(ready);
    }
    UIManager::UnblockInput();
}

void PopupShopTicket::UpdateTextInstant() {
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    if (ticketText) ticketText->SetText(std::to_string(data->ticket));
    if (silverTicketText) silverTicketText->SetText(std::to_string(data->silverTicket));
    if (goldenScrewText) goldenScrewText->SetText(std::to_string(data->goldenScrew));
}

void PopupShopTicket::UpdateRectShop() {
    // The remove-ads cards follow the saved flag themselves; the page's column closes the gap.
    for (auto& pack : adsPacks)
        if (pack) pack->Init();
}

// The starting number is read now but the count begins after COUNT_DELAY, and the label is checked
// at each step because it may be destroyed meanwhile.
void PopupShopTicket::CountUp(engine::Text* text, int balance) {
    if (!text) return;
    const int from = GameUI::ShownNumber(text);
    engine::Ref<engine::Text> target(text);
    engine::Tween::DelayedCall(text, COUNT_DELAY, [target, from, balance] {
        if (!target) return;
        engine::Tween::Value<int>(target.get(), from, balance, COUNT_DURATION, [target](int value) {
            if (target) target->SetText(std::to_string(value));
        });
    });
}

void PopupShopTicket::NewUpdateTicketText() {
    if (const DataManager::Data* data = DataManager::Record()) CountUp(ticketText.get(), data->ticket);
}

void PopupShopTicket::NewUpdateSilverTicketText() {
    if (const DataManager::Data* data = DataManager::Record()) CountUp(silverTicketText.get(), data->silverTicket);
}

void PopupShopTicket::NewUpdateGoldenScrewText() {
    if (const DataManager::Data* data = DataManager::Record()) CountUp(goldenScrewText.get(), data->goldenScrew);
}

void PopupShopTicket::UpdateTicketText() {}

// Counts one currency's counters (the screen's and the shop's) from the shop's shown number to the
// balance, after `delay` s.
void PopupShopTicket::CountCounters(int kind, float delay) {
    // kind is 0 for tickets, 1 for silver tickets and anything else for golden screws. The balance
    // is taken now, so it must already hold the new value when this is called.
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    engine::Text* own = kind == 0 ? ticketText.get() : kind == 1 ? silverTicketText.get() : goldenScrewText.get();
    const int balance = kind == 0 ? data->ticket : kind == 1 ? data->silverTicket : data->goldenScrew;
    engine::Text* screen = nullptr;
    // The game screen's label is chosen when both screens exist.
    if (FormGame* game = Game())
        screen = kind == 0   ? game->ticketText.get()
                 : kind == 1 ? game->silverTicketText.get()
                             : game->goldenScrewText.get();
    else if (FormHome* home = Home())
        screen = kind == 0   ? home->homeTicketText.get()
                 : kind == 1 ? home->homeSilverTicketText.get()
                             : home->homeGoldenScrewText.get();
    // Both labels count from the shop's number, so the screen's counter and the shop's stay equal
    // while they run.
    const int from = own ? GameUI::ShownNumber(own) : 0;
    engine::Ref<engine::Text> a(own), b(screen);
    engine::Tween::DelayedCall(this, delay, [this, a, b, from, balance] {
        engine::Tween::Value<int>(this, from, balance, 0.5f, [a, b](int value) {
            if (a) a->SetText(std::to_string(value));
            if (b) b->SetText(std::to_string(value));
        });
    });
}

void PopupShopTicket::ExchangeTicket() { Exchange(false); }
void PopupShopTicket::ExchangeSilverTicket() { Exchange(true); }

// Takes the cost, adds the amount and starts the flight: at 5 for 10, a balance of 25 golden
// screws drops to 15 and tickets rise by 5.
void PopupShopTicket::Exchange(bool silver) {
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    if (!data || !game) return;
    const Rates rates = silver ? SilverRates() : TicketRates();
    // Too few golden screws changes no balance. At home the page scrolls to the golden section;
    // elsewhere that section replaces the current one, and isPrevSilverTicket records which to
    // restore in CloseGolden.
    if (data->goldenScrew < rates.cost) {
        if (Home()) {
            ScrollToGolden();
        } else {
            UIFeedback::PopupClick();
            UIFeedback::Vibrate();
            isPrevSilverTicket = silver;
            if (silver ? silverTicketHolder : ticketHolder)
                (silver ? silverTicketHolder : ticketHolder)->SetActive(false);
            if (goldenScrewHolder) goldenScrewHolder->SetActive(true);
        }
        return;
    }
    data->goldenScrew -= rates.cost;
    int& balance = silver ? data->silverTicket : data->ticket;
    // Saturating addition holds a nearly full balance at the limit instead of overflowing.
    balance = DataManager::SaturatingAdd(balance, rates.amount);
    if (BackendManager* backend = BackendManager::Peek()) {
        backend->golden_screw_spend(silver ? "exchange_silver_ticket" : "exchange_ticket",
                                    std::to_string(data->level + 1), data->isNextLevel, rates.cost);
        if (silver)
            backend->silver_ticket_earn("exchange_golden_screw", rates.amount);
        else
            backend->ticket_earn("exchange_golden_screw", rates.amount);
    }
    if (silver) {
        // Flag, count and route must all be set before AutoFly, which takes no arguments.
        game->canSilverTicketFly = true;
        game->silverTicketCount = rates.amount;
        game->SetupSilverTicketRouteDefault(silverTicketIcon.get());
    } else {
        game->canTicketFly = true;
        game->ticketCount = rates.amount;
        game->SetupTicketRouteDefault(ticketIcon.get());
    }
    game->AutoFly();
    // The cost counts down at once; the gain waits 1.2 s so the number rises after the tokens have
    // had time to fly.
    CountCounters(2, 0);
    CountCounters(silver ? 1 : 0, 1.2f);
}

void PopupShopTicket::WatchTicket() {
    engine::Ref<PopupShopTicket> self(this);
    if (AdsManager* ads = AdsManager::Get())
        ads->ShowRewardedAd(
            "ticket_shop",
            [self] {
                // An ad takes time, so the record, the manager and the popup are looked up or
                // checked when it ends, not when it starts.
                DataManager::Data* data = DataManager::Record();
                GameManager* game = GameManager::Get();
                if (!self || !data || !game) return;
                data->ticket = DataManager::SaturatingAdd(data->ticket, 1);
                game->canTicketFly = true;
                game->ticketCount = 1;
                game->SetupTicketRouteDefault(self->ticketIcon.get());
                game->AutoFly();
                self->CountCounters(0, 1.2f);
            },
            nullptr);
}

// The silver counterpart of WatchTicket, with the same steps on the silver balance and icon.
void PopupShopTicket::WatchSilverTicket() {
    engine::Ref<PopupShopTicket> self(this);
    if (AdsManager* ads = AdsManager::Get())
        ads->ShowRewardedAd(
            "silver_ticket_shop",
            [self] {
                DataManager::Data* data = DataManager::Record();
                GameManager* game = GameManager::Get();
                if (!self || !data || !game) return;
                data->silverTicket = DataManager::SaturatingAdd(data->silverTicket, 1);
                game->canSilverTicketFly = true;
                game->silverTicketCount = 1;
                game->SetupSilverTicketRouteDefault(self->silverTicketIcon.get());
                game->AutoFly();
                self->CountCounters(1, 1.2f);
            },
            nullptr);
}

void PopupShopTicket::WatchGoldenScrew() {
    engine::Ref<PopupShopTicket> self(this);
    // Once per day of the game clock, checked by the record when the ad ends, not by the button alone.
    auto due = [] {
        const DataManager::Data* data = DataManager::Record();
        GameManager* game = GameManager::Get();
        return data && game && OleDate::ToDateTime(data->goldenScrewAdsReviveTime) < game->GetTimeLocal();
    };
    // A card still on screen although the ad is not due is hidden, and no ad is requested.
    if (!due()) {
        if (goldenScrewAds) goldenScrewAds->SetActive(false);
        return;
    }
    if (AdsManager* ads = AdsManager::Get())
        ads->ShowRewardedAd(
            "golden_screw_shop",
            [self, due] {
                DataManager::Data* data = DataManager::Record();
                GameManager* game = GameManager::Get();
                if (!self || !data || !game || !due()) return;
                if (self->goldenScrewAds) self->goldenScrewAds->SetActive(false);
                // The next ad is due after the coming midnight: watched at 15:30, the saved time
                // is 00:00 of the next day, and the strict comparison in due turns true just after
                // it.
                data->goldenScrewAdsReviveTime = OleDate::FromDateTime(game->GetTimeLocal().Date().AddDays(1));
                data->goldenScrew = DataManager::SaturatingAdd(data->goldenScrew, GOLDEN_SCREW_AD_AMOUNT);
                game->canGoldenScrewFly = true;
                game->goldenScrewCount = GOLDEN_SCREW_AD_AMOUNT;
                game->SetupGoldenScrewRouteDefault(self->goldenScrewIcon.get());
                if (BackendManager* backend = BackendManager::Peek())
                    backend->golden_screw_earn("watch_ads_shop", GOLDEN_SCREW_AD_AMOUNT);
                game->AutoFly();
                self->CountCounters(2, 1.2f);
            },
            nullptr);
}

// Returns to where the shop was opened from: prevGO if set, else the running game, else the home
// screen.
void PopupShopTicket::Close() {
    // With a previous screen, the board stays blocked for another 0.2 s after the shop closes.
    if (GamePlay::Peek() && prevGO)
        engine::Tween::DelayedCall(prevGO.get(), 0.2f, [] {
            if (GamePlay* play = GamePlay::Peek()) play->blockPlay = false;
        });
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (prevGO) {
        prevGO->SetActive(true);
    } else if (FormGame* game = Game()) {
        game->ResumeGame();
        game->isBlockPlay = false;
        if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
    } else if (FormHome* home = Home()) {
        home->CheckVIPNoti();
    }
    // Forgotten so that the next close does not return to an old screen.
    prevGO.reset();
    gameObject()->SetActive(false);
}

// With isPrevLose set the whole shop closes; otherwise the ticket section that Exchange hid comes
// back, silver or normal by isPrevSilverTicket.
void PopupShopTicket::CloseGolden() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    if (isPrevLose) {
        isPrevLose = false;
        Close();
        return;
    }
    if (goldenScrewHolder) goldenScrewHolder->SetActive(false);
    engine::GameObject* back = isPrevSilverTicket ? silverTicketHolder.get() : ticketHolder.get();
    if (back) back->SetActive(true);
}

// Position 0 is the bottom of the page, as 1 is its top.
void PopupShopTicket::ScrollToBottom() {
    if (!scrollRect) return;
    engine::Ref<engine::ScrollRect> view = scrollRect;
    const float from = view->verticalNormalizedPosition();
    engine::Tween::Value<float>(this, from, 0.0f, 0.5f, [view](float y) {
        if (view) view->SetVerticalNormalizedPosition(y);
    });
}

// Brings the section to the top of the view over 0.3 s; the margin is the entry's own.
void PopupShopTicket::ScroolToRect(engine::RectTransform* section, float margin) {
    deltaScroll = margin;
    if (!scrollRect || !section || !contentPanel) return;
    // The section's top, in canvas units down from the content's top; a card inside a section adds its
    // place in it.
    const engine::Transform* content = contentPanel->transform();
    engine::Transform* page = section->transform();
    float inner = 0;
    if (page->parent() != content && page->parent()) {
        engine::RectTransform* holder = engine::RectTransform::Of(page->parent());
        // Turns centre-based places into a distance from the holder's top: a holder 900 high with
        // a card 300 high at y 200 gives 450 - 200 - 150 = 100.
        inner = holder->sizeDelta().y / 2 - section->anchoredPosition().y - section->sizeDelta().y / 2;
        page = page->parent();
    }
    float top = 0;
    // Adds up the active sections above the target, each with its spacing: heights 400 and 300
    // give 700 plus two spacings. Hidden sections are skipped because they take no room in the
    // column.
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        if (child == page) break;
        if (!child->gameObject()->activeSelf()) continue;
        top += engine::RectTransform::Of(child)->sizeDelta().y + SECTION_SPACING;
    }
    top += inner;
    scrollOffset = top;
    engine::Ref<engine::ScrollRect> view = scrollRect;
    const float from = view->contentOffset().y;
    engine::Tween::Value<float>(this, from, top, 0.3f, [view](float y) {
        if (view) view->ScrollToOffset({0, y});
    });
}

// Waits 0.2 s of real time first, so a paused game clock does not hold it up, then goes to the
// VIP30 card.
engine::Routine PopupShopTicket::ScrollToVipPass() {
    co_await engine::WaitForSecondsRealtime(0.2f);
    ScroolToRect(rectVip30.get(), OFFSET_VIP_LONG);
}

// NONE leaves the page where it is; a null card does the same inside ScroolToRect.
void PopupShopTicket::ScrollToVipPass(VipType vipType) {
    switch (vipType) {
        case VipType::VIP7: ScroolToRect(rectVip7.get(), OFFSET_VIP_LONG); break;
        case VipType::VIP30: ScroolToRect(rectVip30.get(), OFFSET_VIP_LONG); break;
        case VipType::VIP3: ScroolToRect(rectVip3.get(), OFFSET_VIP3); break;
        case VipType::NONE: break;
    }
}

void PopupShopTicket::ScrollToSilver() { ScroolToRect(silverRect.get(), OFFSET_SILVER); }
void PopupShopTicket::ScrollToGolden() { ScroolToRect(goldenRect.get(), OFFSET_GOLDEN); }
void PopupShopTicket::ScrollToOrigin() { ScroolToRect(originRect.get(), OFFSET_ORIGIN); }
