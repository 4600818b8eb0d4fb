/*
 * Builds one day's reward cell and pays its contents into the save record. Create copies the day's
 * amounts into the card and leaves the outline and the claimed veil hidden; CanClaim shows the
 * outline, and Claim hides it, pays, and ends in Claimed, which shows the veil. The currencies are
 * paid by looping over one table of member pointers, while a skin or background is unlocked
 * separately. The card keeps no note of having been claimed, so its caller decides when Claim may
 * run.
 */
#include "meta/DailyRewardCard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "meta/OfferData.h"
#include "meta/OfferKit.h"
#include "meta/PopupDaily.h"
#include "meta/PopupDailySkin.h"
#include "screens/common/GameUI.h"
#include "screens/home/FormHome.h"
#include "services/BackendManager.h"

namespace {

// One row ties a card's amount to the balance it feeds, the two GameManager fields set along with
// it, and the backend call that reports it. The members are pointers to members, applied with ->*
// to whichever object is at hand, so a further currency needs a row here and no new branch in the
// claim loops.
struct Currency {
    int DailyRewardCard::*amount;
    int DataManager::Data::*balance;
    bool GameManager::*canFly;
    int GameManager::*count;
    void (BackendManager::*earn)(const std::string&, int);
};
const Currency CURRENCIES[] = {
    {&DailyRewardCard::ticketQuantity, &DataManager::Data::ticket, &GameManager::canTicketFly,
     &GameManager::ticketCount, &BackendManager::ticket_earn},
    {&DailyRewardCard::silverTicketQuantity, &DataManager::Data::silverTicket, &GameManager::canSilverTicketFly,
     &GameManager::silverTicketCount, &BackendManager::silver_ticket_earn},
    {&DailyRewardCard::goldenScrewQuantity, &DataManager::Data::goldenScrew, &GameManager::canGoldenScrewFly,
     &GameManager::goldenScrewCount, &BackendManager::golden_screw_earn},
};

}  // namespace

void DailyRewardCard::Claim() {
    if (outlineGO) outlineGO->SetActive(false);
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    if (!data || !game) return;
    BackendManager* backend = BackendManager::Peek();
    for (const Currency& c : CURRENCIES) {
        const int amount = this->*c.amount;
        // A currency this day does not give is skipped whole, so its flag and count stay as they
        // were and no zero amount is reported.
        if (amount <= 0) continue;
        // The sum goes through SaturatingAdd because plain int addition past the maximum is
        // undefined.
        data->*c.balance = DataManager::SaturatingAdd(data->*c.balance, amount);
        game->*c.canFly = true;
        game->*c.count = amount;
        if (backend) (backend->*c.earn)("daily_reward", amount);
    }
    GameConfig* config = GameConfig::Get();
    UIManager* ui = UIManager::Peek();
    FormHome* home = ui ? ui->formHome.get() : nullptr;
    // The order of the tests matters: Unlock is reached only for a real id (0 means no skin), in
    // the first cycle, and with a config to give the list size. What follows runs only when Unlock
    // returns true.
    if (screwID > 0 && !data->isResetDaily && config &&
        OfferKit::Unlock(data->screwSkinUnlockStatus, screwID, config->screwDataScript.allScrewSkin.size(),
                         "screw skin")) {
        data->currentScrewSkin = screwID;
        // Reported names count from one above the id: screwID 4 is sent as "skin_5".
        if (backend) backend->shop("skin_" + std::to_string(screwID + 1), "skin", "daily_login");
        if (home) {
            home->SetupBasic();
            // The daily popup is handed over as prevGo before it is hidden and before the skin
            // popup opens, so the skin popup already has it on opening.
            if (home->popupDailySkin && home->popupDaily) home->popupDailySkin->prevGo = home->popupDaily->gameObject();
            if (home->popupDaily) home->popupDaily->Hide();
            home->OpenPopupDailySkin(screwID);
        }
    }
    // Unlike the skin, a background is only unlocked and reported: it is not made the current one
    // and no popup opens.
    if (backgroundID > 0 && !data->isResetDaily && config &&
        OfferKit::Unlock(data->backgroundSkinUnlockStatus, backgroundID, config->bgDataScript.allBgSkins.size(),
                         "background")) {
        if (backend) backend->shop("bg_" + std::to_string(backgroundID + 1), "bg", "daily_login");
    }
    // Reached whether or not an unlock succeeded, so a day whose skin was refused still shows as
    // claimed.
    Claimed();
}

// Pays twice each currency, so an amount of 5 adds and reports 10. It leaves the skin and
// background alone.
void DailyRewardCard::ClaimExtra() {
    DataManager::Data* data = DataManager::Record();
    GameManager* game = GameManager::Get();
    if (!data || !game) return;
    BackendManager* backend = BackendManager::Peek();
    for (const Currency& c : CURRENCIES) {
        const int amount = this->*c.amount;
        if (amount <= 0) continue;
        data->*c.balance = DataManager::SaturatingAdd(data->*c.balance, amount * 2);
        game->*c.canFly = true;
        game->*c.count = amount;
        if (backend) (backend->*c.earn)("daily_reward_x2", amount * 2);
    }
    if (backend) backend->button_press("daily_login_extra");
    Claimed();
}

void DailyRewardCard::Claimed() {
    if (claimedGO) claimedGO->SetActive(true);
}

void DailyRewardCard::CanClaim() {
    if (outlineGO) outlineGO->SetActive(true);
}

DailyRewardCard* DailyRewardCard::Create(engine::Transform* parent, int day, const DailyCardData& data) {
    // The last day gets a wide cell of its own at the bottom; the others fill rows of three. Day 5
    // gives (5 - 1) % 3 = 1, so x = -300 + 300 = 0, and being past day 3 it takes y = -250.
    const bool last = day == OfferData::DAILY_CARDS;
    const float x = last ? 0 : -300.0f + static_cast<float>((day - 1) % 3) * 300.0f;
    const float y = last ? -520.0f : (day <= 3 ? 20.0f : -250.0f);
    const engine::Vector2 size = last ? engine::Vector2{840, 220} : engine::Vector2{270, 250};
    engine::RectTransform* root = engine::UIFactory::CreateRect(parent, "Day" + std::to_string(day), {x, y}, size);
    // Made before the cell and 20 units larger each way, so it shows as a 10-unit rim around it.
    engine::Image* outline = engine::UIFactory::CreateImage(root->transform(), "Outline", {0, 0},
                                                            {size.x + 20, size.y + 20}, engine::UIStyle::PRIMARY, 38);
    outline->raycastTarget = false;
    engine::Image* cell =
        engine::UIFactory::CreateImage(root->transform(), "Card", {0, 0}, size, engine::Color(1, 1, 1, 0.97f), 30);
    cell->borderColor = engine::UIStyle::PANEL_BORDER;
    cell->borderWidth = 4;
    cell->raycastTarget = false;
    auto* card = root->gameObject()->AddComponent<DailyRewardCard>();
    card->ticketQuantity = data.ticketQuantity;
    card->silverTicketQuantity = data.silverTicketQuantity;
    card->goldenScrewQuantity = data.goldenScrewQuantity;
    card->screwID = data.screwID;
    card->backgroundID = data.backgroundID;
    engine::Transform* t = cell->transform();
    GameUI::Label(t, "Day", "day_x", 30, {0, size.y / 2 - 30}, {size.x - 20, 44}, engine::UIStyle::TEXT_DARK, true,
                  std::to_string(day));
    // The currencies side by side, then the first cycle's skin or background.
    std::vector<std::pair<RewardType, int>> shown;
    if (data.ticketQuantity > 0) shown.push_back({RewardType::TICKET, data.ticketQuantity});
    if (data.silverTicketQuantity > 0) shown.push_back({RewardType::SILVER_TICKET, data.silverTicketQuantity});
    if (data.goldenScrewQuantity > 0) shown.push_back({RewardType::GOLDEN_SCREW, data.goldenScrewQuantity});
    const bool cosmetic = data.screwID > 0 || data.backgroundID > 0;
    const float step = 120;
    // Centres the row on 0. Three currencies and a cosmetic make four icons: -120 * 3 / 2 = -180,
    // then -60, 60 and 180. The size is cast to float before 1 is taken off, since an unsigned
    // size of 0 would wrap.
    float left = -step * (static_cast<float>(shown.size()) + (cosmetic ? 1 : 0) - 1) / 2;
    for (const auto& [type, amount] : shown) {
        GameUI::Icon(t, "Icon", OfferKit::IconOf(type), {left, 10}, 60, OfferKit::ColorOf(type));
        GameUI::Number(t, "Amount", "x" + std::to_string(amount), 32, {left, -60}, {110, 44},
                       engine::UIStyle::TEXT_DARK);
        left += step;
    }
    if (cosmetic) {
        // Only one cosmetic icon is drawn, and the skin wins when both ids are set.
        engine::Text* icon =
            GameUI::Icon(t, "Cosmetic", data.screwID > 0 ? "skin" : "magic", {left, -10}, 70, engine::UIStyle::DANGER);
        icon->gameObject()->name = "Normal";
    }
    // Made last, so it lies over the cell and its icons when shown.
    engine::Image* veil = engine::UIFactory::CreateImage(root->transform(), "Claimed", {0, 0}, size,
                                                         engine::Color(0.1f, 0.3f, 0.1f, 0.45f), 30);
    veil->raycastTarget = false;
    GameUI::Icon(veil->transform(), "Check", "check", {0, 0}, 110, engine::UIStyle::TEXT_LIGHT);
    card->claimedGO = veil->gameObject();
    card->claimedGO->SetActive(false);
    card->outlineGO = outline->gameObject();
    card->outlineGO->SetActive(false);
    return card;
}
