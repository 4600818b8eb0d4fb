/*
 * Carries out the steps that pass claims share: adding the rewards, arming the token flight,
 * refreshing the counters and sending the event. Nothing is stored here; managers and screens are
 * looked up on each call, and a missing one skips its part. ClaimItemAnim only prepares and starts
 * the flight, so the balance changes through Grant and a claim needs both calls.
 */
#include "battlepass/BattlePassRewards.h"

#include <exception>

#include "battlepass/BattlePassManager.h"
#include "battlepass/PopupBattlePassController.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/game/FormGame.h"
#include "screens/home/FormHome.h"
#include "services/BackendManager.h"

namespace BattlePassRewards {

namespace {

// Borrowed pointers to the counters of one screen; null means there is no place to fly to.
struct Targets {
    engine::Transform* ticket = nullptr;
    engine::Transform* silverTicket = nullptr;
    engine::Transform* goldenScrew = nullptr;
};

// The first screen found supplies all three targets. A null icon on it is not filled in from the
// next screen.
Targets FindTargets(bool popupCounters) {
    if (PopupBattlePassController* popup = PopupBattlePassController::Instance.get(); popupCounters && popup)
        return {popup->ticketTrans.get(), popup->silverTicketTrans.get(), popup->goldTicketTrans.get()};
    UIManager* ui = UIManager::Peek();
    if (FormGame* game = ui ? ui->formGame.get() : nullptr)
        return {game->ticketIcon.get(), game->silverTicketIcon.get(), game->goldenScrewIcon.get()};
    if (FormHome* home = ui ? ui->formHome.get() : nullptr)
        return {home->ticketIcon.get(), home->silverTicketIcon.get(), home->goldenScrewIcon.get()};
    return {};
}

}  // namespace

// Each currency has its own count, flag and route, so flights of different currencies can be armed
// side by side. With startFly false the flight stays armed and the caller has to start it.
void ClaimItemAnim(RewardType rewardType, int numb, bool popupCounters, bool startFly) {
    GameManager* game = GameManager::Get();
    if (!game) return;
    const Targets targets = FindTargets(popupCounters);
    switch (rewardType) {
        case RewardType::TICKET:
            game->ticketCount = numb;
            game->canTicketFly = true;
            // Without a target the count and flag are still set, but no route is set up here.
            if (targets.ticket) game->SetupTicketRouteDefault(targets.ticket);
            if (startFly) game->AutoFly();
            break;
        case RewardType::SILVER_TICKET:
            game->silverTicketCount = numb;
            game->canSilverTicketFly = true;
            if (targets.silverTicket) game->SetupSilverTicketRouteDefault(targets.silverTicket);
            if (startFly) game->AutoFlySilverTicket();
            break;
        case RewardType::GOLDEN_SCREW:
            game->goldenScrewCount = numb;
            game->canGoldenScrewFly = true;
            if (targets.goldenScrew) game->SetupGoldenScrewRouteDefault(targets.goldenScrew);
            if (startFly) game->AutoFlyGoldenScrew();
            break;
        default: break;
    }
}

void Grant(const std::vector<RewardUnit>& rewards, const std::string& placement) {
    if (GameManager* game = GameManager::Get()) game->AddRewardList(rewards, placement);
}

// The home screen is updated only when there is no game screen, and either shop popup may be
// absent.
void UpdateScreenCounters() {
    UIManager* ui = UIManager::Peek();
    if (FormGame* game = ui ? ui->formGame.get() : nullptr) {
        game->SetupTicketStatus();
        if (game->popupShopTicket) game->popupShopTicket->UpdateTextInstant();
    } else if (FormHome* home = ui ? ui->formHome.get() : nullptr) {
        if (home->popupShopTicket) home->popupShopTicket->UpdateTextInstant();
    }
}

void SendMasterPassEvent(const std::string& name, int value, const std::string& cash, const std::string& type) {
    // An exception ends here, so a failed event cannot interrupt the claim that sent it.
    try {
        BackendManager* backend = BackendManager::Get();
        const DataManager::Data* data = DataManager::Record();
        // Peek is used because the event can go out without a pass manager; the season is then
        // sent as "0".
        const BattlePassManager* pass = BattlePassManager::Peek();
        if (!backend || !data) return;
        const std::string season = pass ? std::to_string(pass->Current().season) : "0";
        // The level goes out one higher than stored: 9 is sent as "10".
        backend->fb_masterpass(name, value, cash, type, std::to_string(data->level + 1), season);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Battle pass: the masterpass event failed: ") + e.what());
    }
}

// Searches the enum's name table; a value without an entry comes back as its number, so 42 would
// give "42".
std::string RewardName(RewardType type) {
    for (const auto& [value, name] : EnumNames<RewardType>::values)
        if (value == type) return std::string(name);
    return std::to_string(static_cast<int>(type));
}

}  // namespace BattlePassRewards
