/*
 * Ranks the player among generated opponents by bar count and shows the result as a scrolling
 * list. Each opening drops the old opponents, refreshes the player's record from the save data,
 * draws new opponents, then merges and sorts everyone. The player's bar is built once in Create
 * and reused, while opponents' bars are created per opening and tracked in opponentBars_ so the
 * next one can destroy them.
 */
#include "meta/PopupBracketCount.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "foundation/DataManager.h"
#include "meta/BracketCountBar.h"
#include "meta/LiveEventPopupKit.h"

void PopupBracketCount::OnEnable() {
    // Each opening builds the bracket afresh: 19 opponents, not 19 more each time.
    otherPlayersRecords.clear();
    for (auto& bar : opponentBars_)
        if (bar) engine::Destroy(bar->gameObject());
    // Emptied after the loop, because these references are the way to reach the bars that have to
    // be destroyed.
    opponentBars_.clear();
    // A snapshot of the save data; without a save record the previous values stay.
    if (const DataManager::Data* data = DataManager::Record()) {
        playerRecord.lastBracketCount = data->countBarCurrent;
        playerRecord.skinId = data->currentScrewSkin;
        playerRecord.playerCountryCode = data->countryCode;
        playerRecord.playerId = data->userID;
    }
    // This flag makes SetupLastRecord pick the reusable player bar instead of creating one.
    playerRecord.isPlayer = true;
    RandomOtherPlayers();
    SetupLastRecord();
}

// The record is not marked as the player and carries no id; its skin is drawn at random for each
// opening.
void PopupBracketCount::RandomOtherPlayer() {
    BracketPlayerRecord record;
    record.lastBracketCount = engine::Random::Range(10, 100);
    record.playerCountryCode = "VN";
    record.skinId = LiveEventPopupKit::DrawSkinIndex();
    otherPlayersRecords.push_back(record);
}

void PopupBracketCount::RandomOtherPlayers() {
    for (int i = 0; i < OPPONENTS; ++i) RandomOtherPlayer();
}

void PopupBracketCount::SetupLastRecord() {
    // The player is added last, so the stable sort puts it below opponents with the same count: a
    // player on 50 ranks after an opponent on 50.
    otherPlayersRecords.push_back(playerRecord);
    // Highest count first, so the leaders get the top-rank look; equal counts keep their order.
    std::stable_sort(otherPlayersRecords.begin(), otherPlayersRecords.end(),
                     [](const BracketPlayerRecord& a, const BracketPlayerRecord& b) {
                         return a.lastBracketCount > b.lastBracketCount;
                     });
    for (size_t i = 0; i < otherPlayersRecords.size(); ++i) {
        const BracketPlayerRecord& record = otherPlayersRecords[i];
        BracketCountBar* bar = nullptr;
        if (record.isPlayer) {
            // The player's bar is kept out of opponentBars_, or the next opening would destroy it.
            bar = playerRecordBar.get();
        } else if (barHolder) {
            bar = BracketCountBar::Create(barHolder.get(), "Bar", false);
            opponentBars_.push_back(bar);
        }
        // A record without a bar is skipped but still uses up its rank.
        if (!bar) continue;
        // Going upwards from 0, each bar is put right behind those already placed, so the order in
        // the holder follows the ranking.
        bar->transform()->SetSiblingIndex(static_cast<int>(i));
        // The rank passed on is zero-based: the leader gets 0.
        bar->Setup(static_cast<int>(i), record);
    }
}

PopupBracketCount* PopupBracketCount::Create(engine::Transform* parent) {
    auto* popup = Build<PopupBracketCount>(parent, "PopupBracketCount", "bracket_title", "bracket_body", "star");
    engine::Transform* p = popup->panel.get();
    // The shared popup frame's badge is hidden and its body text moved up to make room for the
    // list, which spans 380 down to -520 when centred at -70 with a height of 900.
    if (engine::Transform* badge = p->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = p->Find("Body")) body->transform()->SetLocalPosition({0, 440, 0});
    engine::ScrollRect* bars = engine::UIFactory::CreateScrollView(p, "Bars", {0, -70}, {800, 900}, true, 14);
    popup->barHolder = bars->content->transform();
    // It sits in the same holder as the opponents' bars, so that sibling indices can rank them
    // together.
    popup->playerRecordBar = BracketCountBar::Create(popup->barHolder.get(), "PlayerBar", true);
    return popup;
}
