/*
 * Adds granted currencies to the save and then shows them as tokens flying to their counters.
 * AddBooster raises the balance at once and arms a flag and a count for its kind; the animation
 * never changes a balance. AutoFly, called after the grants, saves and starts the first armed
 * kind, and FlyTokens calls the next link when it ends, so the kinds fly one after another.
 * Overlapping routines share `flyRunning`, which decides when input is given back. Tokens are
 * children of `ticketHolder`.
 */
#include "foundation/GameManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/DataManager.h"
#include "foundation/GameHelper.h"
#include "foundation/GameManagerInternal.h"
#include "foundation/RewardFly.h"

namespace {

using GameManagerInternal::LOG_PREFIX;
using GameManagerInternal::LogError;

constexpr float FLY_START_DELAY = 0.1f;
// Shorter than the 1.2 s a token lives (0.4 s growing, 0.8 s moving), so several are in the air
// together.
constexpr float TOKEN_GAP = 0.2f;

}  // namespace

void GameManager::AddBooster(const RewardUnit& reward, const std::string& placement) {
    DataManager::Data* save = DataManager::Record();
    // Without a record nothing is added, reported or armed, so no token flies for a grant that was
    // not made.
    if (!save) {
        LogError("no save record; the grant of " + placement + " is dropped");
        return;
    }
    auto& data = *save;
    switch (reward.rewardType) {
        case RewardType::TICKET:
            // The sum goes through SaturatingAdd rather than a plain +, as overflowing a signed
            // int is undefined.
            data.ticket = DataManager::SaturatingAdd(data.ticket, reward.quantity);
            RewardFly::ReportEarn(RewardType::TICKET, placement, reward.quantity);
            canTicketFly = true;
            ticketCount = reward.quantity;
            break;
        case RewardType::SILVER_TICKET:
            data.silverTicket = DataManager::SaturatingAdd(data.silverTicket, reward.quantity);
            RewardFly::ReportEarn(RewardType::SILVER_TICKET, placement, reward.quantity);
            canSilverTicketFly = true;
            silverTicketCount = reward.quantity;
            break;
        case RewardType::GOLDEN_SCREW:
            data.goldenScrew = DataManager::SaturatingAdd(data.goldenScrew, reward.quantity);
            RewardFly::ReportEarn(RewardType::GOLDEN_SCREW, placement, reward.quantity);
            canGoldenScrewFly = true;
            goldenScrewCount = reward.quantity;
            break;
        // These kinds pass without a balance change, a report or a fly.
        case RewardType::NONE:
        case RewardType::TIME:
        case RewardType::GEM: break;
    }
}

void GameManager::AddReward(const std::vector<RewardUnit>& rewards, const std::string& placement) {
    for (const auto& reward : rewards) AddBooster(reward, placement);
}

void GameManager::AddRewardList(const std::vector<RewardUnit>& rewards, const std::string& placement) {
    for (const auto& reward : rewards) AddBooster(reward, placement);
}

// The VIP form grants tickets only and skips other kinds without a log line. It finds the enum's
// name for the placement and hands over to the string form, which does the saving and arming.
void GameManager::AddBooster(const RewardUnit& reward, VipType vipType) {
    if (reward.rewardType != RewardType::TICKET) return;
    // Stays as the placement when the value is not in the name table.
    std::string placement = "NONE";
    for (const auto& [value, name] : EnumNames<VipType>::values)
        if (value == vipType) placement = std::string(name);
    AddBooster(reward, placement);
}

void GameManager::AddReward(const std::vector<RewardUnit>& rewards, VipType vipType) {
    for (const auto& reward : rewards) AddBooster(reward, vipType);
}

// ---- Fly routes and the chain ----

void GameManager::SetupTicketRoute(engine::Transform* start, engine::Transform* finish) {
    startTicketPos = start;
    finishTicketPos = finish;
}

void GameManager::SetupTicketRouteDefault(engine::Transform* finish) {
    // The holder must exist before it is copied into the route as the start.
    EnsureFlyObjects();
    startTicketPos = ticketHolder;
    finishTicketPos = finish;
}

void GameManager::SetupSilverTicketRouteDefault(engine::Transform* finish) {
    EnsureFlyObjects();
    startSilverTicketPos = ticketHolder;
    finishSilverTicketPos = finish;
}

void GameManager::SetupGoldenScrewRouteDefault(engine::Transform* finish) {
    EnsureFlyObjects();
    startGoldenScrewPos = ticketHolder;
    finishGoldenScrewPos = finish;
}

void GameManager::SetupGoldRouteDefault(engine::Transform* finish) {
    EnsureFlyObjects();
    startGoldPos = ticketHolder;
    finishGoldPos = finish;
}

void GameManager::AutoFly() {
    // Saved before the animation, so the grant does not depend on the fly reaching its end.
    if (DataManager* data = DataManager::Get()) data->SaveData();
    RefreshCounters(FlyKind::Ticket);
    if (!canTicketFly) {
        AutoFlySilverTicket();
        return;
    }
    // Cleared before the routine starts, so another AutoFly during this fly does not launch the
    // same tickets again but goes on to the silver tickets.
    canTicketFly = false;
    StartCoroutine(FlyAfterDelay(FlyKind::Ticket, ticketCount));
}

// Entered from AutoFly when no tickets are armed, and from FlyTokens when a ticket fly ends.
void GameManager::AutoFlySilverTicket() {
    RefreshCounters(FlyKind::SilverTicket);
    if (!canSilverTicketFly) {
        AutoFlyGoldenScrew();
        return;
    }
    canSilverTicketFly = false;
    StartCoroutine(FlyAfterDelay(FlyKind::SilverTicket, silverTicketCount));
}

void GameManager::AutoFlyGoldenScrew() {
    // Last link of the chain: with nothing armed, the chain stops here.
    if (!canGoldenScrewFly) return;
    RefreshCounters(FlyKind::GoldenScrew);
    canGoldenScrewFly = false;
    StartCoroutine(FlyAfterDelay(FlyKind::GoldenScrew, goldenScrewCount));
}

// Stands outside the chain: no other link leads here, and FlyTokens starts nothing after gold.
void GameManager::AutoFlyGold() {
    if (!canGoldFly) return;
    canGoldFly = false;
    StartCoroutine(FlyAfterDelay(FlyKind::Gold, goldCount));
}

void GameManager::StartFlying(int num) { StartCoroutine(IEStartFlying(num)); }

// These forms skip the 0.1 s delay and leave the armed flags alone. A ticket or silver ticket fly
// started this way still continues the chain at its end.
engine::Routine GameManager::IEStartFlying(int num) { return FlyTokens(FlyKind::Ticket, num); }
engine::Routine GameManager::IEStartFlyingSilverTicket(int num) { return FlyTokens(FlyKind::SilverTicket, num); }
engine::Routine GameManager::IEStartFlyingGoldenScrew(int num) { return FlyTokens(FlyKind::GoldenScrew, num); }
engine::Routine GameManager::IEStartFlyingGold(int num) { return FlyTokens(FlyKind::Gold, num); }

engine::Routine GameManager::FlyAfterDelay(FlyKind kind, int num) {
    ++flyRunning;  // counted from the arming, so IsFlying covers the 0.1 s wait
    co_await engine::WaitForSecondsRealtime(FLY_START_DELAY);
    // Gives back only the count held for the wait; FlyTokens takes its own and is the one that
    // blocks and frees input.
    --flyRunning;
    co_await FlyTokens(kind, num);
}

engine::Routine GameManager::FlyTokens(FlyKind kind, int num) {
    ++flyRunning;
    RewardFly::BlockInput();
    EnsureFlyObjects();
    // Set again here because EnsureFlyObjects may just have built a new holder.
    StartOf(kind) = ticketHolder;
    // A reward of 50 flies 5 tokens. Zero or less flies none, but the routine still runs to its
    // end, where it lowers `flyRunning` and moves the chain on.
    num = std::clamp(num, 0, MAX_FLY_TOKENS);
    co_await engine::NextFrame();

    // Tokens and counters belong to scenes: every use below goes through a Ref, and once the counter
    // or the holder has gone with a scene change the rest of the step runs without animation.
    engine::Ref<engine::Transform> finish = FinishOf(kind);
    const bool pulses = kind != FlyKind::Gold;
    if (pulses && finish) RewardFly::PulseLater(finish.get(), 1.0f, 1.25f);
    for (int i = 0; i < num; ++i) {
        // Checked before each token, since a scene change can fall into the wait between two.
        // Leaving the loop, rather than the routine, keeps the steps below that free input and
        // continue the chain.
        if (!finish || !ticketHolder) break;
        LaunchToken(kind, finish.get());
        if (kind != FlyKind::Gold) RewardFly::PlayRewardSound();
        co_await engine::WaitForSeconds(TOKEN_GAP);
    }
    if (pulses && finish) RewardFly::PulseLater(finish.get(), 1.0f, 0.8f);

    // Without shop triggers a ticket step ends about 0.4 s after its last launch, while that token
    // still has most of its 1.2 s to go; the next kind does not wait for it to land.
    if (kind == FlyKind::Ticket || kind == FlyKind::SilverTicket) co_await engine::WaitForSeconds(TOKEN_GAP);
    if (kind == FlyKind::Ticket) {
        // Each raised flag opens the shop at its pass, in the order 3, 7, 30. A flag is lowered
        // before its wait, so an overlapping ticket fly does not open the shop for it a second
        // time.
        const std::pair<bool*, VipType> triggers[] = {
            {&isBuyTriggerDay3, VipType::VIP3}, {&isBuyTriggerDay7, VipType::VIP7}, {&isBuyTriggerDay30, VipType::VIP30}};
        for (const auto& [flag, type] : triggers) {
            if (!*flag) continue;
            *flag = false;
            co_await engine::WaitForSeconds(0.3f);
            OpenShopAtVip(type);
        }
    }
    // Flies started back to back (several claims in a row) overlap: the last one to end frees input.
    if (--flyRunning == 0) RewardFly::UnblockInput();
    // Comes after the count is given back. If no other fly runs, input is free until the next
    // kind's FlyTokens blocks it again.
    if (kind == FlyKind::Ticket) AutoFlySilverTicket();
    else if (kind == FlyKind::SilverTicket) AutoFlyGoldenScrew();
}

// A token grows from nothing to full size in 0.4 s, then shrinks to a tenth while it moves to the
// counter for 0.8 s, and is destroyed on arrival.
void GameManager::LaunchToken(FlyKind kind, engine::Transform* finish) {
    engine::GameObject* prefab = PrefabOf(kind).get();
    engine::Transform* start = StartOf(kind).get();
    if (!prefab || !ticketHolder) return;
    engine::GameObject* token = engine::Instantiate(*prefab, ticketHolder.get());
    // The copy is switched on explicitly, so an inactive template works too.
    token->SetActive(true);
    token->name = prefab->name;
    engine::Transform* tf = token->transform();
    tf->SetPosition(start ? start->position() : ticketHolder->position());
    tf->SetLocalScale(engine::Vector3::zero());
    // Worked out once at launch and kept as a value, so the flight does not need the counter to
    // outlive it.
    const engine::Vector3 target = RewardFly::FinishPoint(finish, ticketHolder.get());
    // The callbacks hold a Ref, not the raw pointer, because ClearFlyingTokens can remove the
    // token in mid-flight.
    engine::Ref<engine::Transform> tokenRef(tf);
    engine::Tween::Scale(tf, 1.0f, 0.4f).SetEase(engine::Ease::InOutBack).OnComplete([tokenRef, target] {
        if (!tokenRef) return;
        engine::Tween::Scale(tokenRef.get(), 0.1f, 0.8f);
        engine::Tween::Move(tokenRef.get(), target, 0.8f).SetEase(engine::Ease::InOutBack).OnComplete([tokenRef] {
            if (tokenRef) engine::Destroy(tokenRef->gameObject());
        });
    });
}

void GameManager::ClearFlyingTokens() {
    // Removes tokens at whatever stage they are, but does not stop a running FlyTokens, which goes
    // on launching while its counter and holder exist.
    if (ticketHolder) GameHelper::RemoveAllChild(ticketHolder.get());
}

void GameManager::EnsureFlyObjects() {
    // One missing piece is enough to build again; only empty members take the new objects, so
    // templates and a holder already set are kept.
    if (ticketHolder && ticketPrefab && silverTicketPrefab && goldenScrewPrefab && goldPrefab) return;
    RewardFly::Objects objects = RewardFly::Build();
    if (!ticketHolder) ticketHolder = objects.holder;
    if (!ticketPrefab) ticketPrefab = objects.ticket;
    if (!silverTicketPrefab) silverTicketPrefab = objects.silverTicket;
    if (!goldenScrewPrefab) goldenScrewPrefab = objects.goldenScrew;
    if (!goldPrefab) goldPrefab = objects.gold;
}

// PrefabOf, StartOf and FinishOf must cover the same kinds. Ticket is returned after the switch,
// so a value without its own case also gets the ticket member. They return references, which lets
// FlyTokens assign the start through StartOf.
engine::Ref<engine::GameObject>& GameManager::PrefabOf(FlyKind kind) {
    switch (kind) {
        case FlyKind::SilverTicket: return silverTicketPrefab;
        case FlyKind::GoldenScrew: return goldenScrewPrefab;
        case FlyKind::Gold: return goldPrefab;
        case FlyKind::Ticket: break;
    }
    return ticketPrefab;
}

engine::Ref<engine::Transform>& GameManager::StartOf(FlyKind kind) {
    switch (kind) {
        case FlyKind::SilverTicket: return startSilverTicketPos;
        case FlyKind::GoldenScrew: return startGoldenScrewPos;
        case FlyKind::Gold: return startGoldPos;
        case FlyKind::Ticket: break;
    }
    return startTicketPos;
}

engine::Ref<engine::Transform>& GameManager::FinishOf(FlyKind kind) {
    switch (kind) {
        case FlyKind::SilverTicket: return finishSilverTicketPos;
        case FlyKind::GoldenScrew: return finishGoldenScrewPos;
        case FlyKind::Gold: return finishGoldPos;
        case FlyKind::Ticket: break;
    }
    return finishTicketPos;
}

// The kind crosses over as its number, so renumbering FlyKind would refresh the wrong counters.
void GameManager::RefreshCounters(FlyKind kind) { RewardFly::RefreshCounters(static_cast<int>(kind)); }

void GameManager::OpenShopAtVip(VipType type) {
    // A failed opening is only logged; the flag that asked for it is already lowered, so it is not
    // tried again.
    if (!RewardFly::OpenHomeShopAtVip(type))
        engine::Log::Warning(std::string(LOG_PREFIX) + "no home screen; the shop at the VIP pack is not opened");
}
