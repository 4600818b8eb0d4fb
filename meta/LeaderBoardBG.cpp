/*
 * Fills the leaderboard from the save record through coroutines. FirstFill empties the figure
 * cache and runs FillCards, while ReloadWatch polls for the fetched ranking, writes the local
 * cache and starts Reload. Reload waits until filling_ drops, so two fills never add cards side by
 * side. FillCards also notes the player's own card as the target that ScrollToPlayerBoard moves
 * to.
 */
#include "meta/LeaderBoardBG.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/SaveLeaderBoardLocalModel.h"
#include "meta/CacheAnimScrewManager.h"
#include "meta/LeaderBoardBgItem.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UserRank_Formatter.h"

void LeaderBoardBG::Start() {
    Instance = this;
    StartCoroutine(FirstFill());
    StartCoroutine(ReloadWatch());
}

void LeaderBoardBG::SetBanner() {
    const DataManager::Data* data = DataManager::Record();
    if (!data || !bannerLocalize) return;
    char millions[32];
    // Shown in millions with two decimals: 2,345,678 users give "2.35".
    std::snprintf(millions, sizeof(millions), "%.2f", static_cast<double>(data->totalUser) / 1000000.0);
    GameConfig* config = GameConfig::Get();
    bannerLocalize->SetAllParam(millions, std::to_string(data->totalWinCount),
                                std::to_string(config ? config->LeaderBoardLvLog : 0), "leaderboard_banner");
}

engine::Routine LeaderBoardBG::FirstFill() {
    // Entries from an earlier screen refer to that screen's figures, so they are dropped before a
    // card asks for a copy.
    CacheAnimScrewManager::Instance().CleanCache();
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    co_await FillCards();
    // Reached even when FillCards ends early for want of a record or ranking, so Reload cannot
    // wait forever.
    filling_ = false;
}

engine::Routine LeaderBoardBG::ReloadWatch() {
    // One frame more than FirstFill waits, so the first fill gets going before a reload is
    // considered.
    for (int i = 0; i < 3; ++i) co_await engine::WaitForEndOfFrame();
    while (true) {
        const DataManager::Data* data = DataManager::Record();
        if (data && data->isGetLeaderBoard) {
            // Runs once: the ranking is written, one reload is started and the watch ends. Until
            // the fetch arrives the record is looked at once a second.
            SaveLeaderBoardLocalModel().SaveData();
            StartCoroutine(Reload());
            co_return;
        }
        co_await engine::WaitForSeconds(1);
    }
}

engine::Routine LeaderBoardBG::Reload() {
    co_await engine::WaitWhile([this] { return filling_; });
    co_await FillCards();
}

engine::Routine LeaderBoardBG::FillCards() {
    DataManager::Data* data = DataManager::Record();
    if (!data) co_return;
    // With no ranking yet only the welcome line is set; the banner and existing cards are left
    // alone.
    if (data->countryRecordsScore.empty()) {
        if (txtMyRank) txtMyRank->SetText(engine::Localization::Get("leaderboard_welcome"));
        co_return;
    }
    if (myRankLocalize) myRankLocalize->UpdateLocalizedText();
    SetBanner();
    // The maximum with 0 matters because a negative numOfBoard cast to size_t would become huge.
    // With 200 countries and numOfBoard 10, m is 10.
    const size_t m = std::min(data->countryRecordsScore.size(), static_cast<size_t>(std::max(0, numOfBoard)));
    for (size_t i = 0; i < m; ++i) {
        // The list may be replaced while the cards are spread out; take the record of this step.
        if (i >= data->countryRecordsScore.size()) break;
        const CountryRecord record = data->countryRecordsScore[i];
        // Cards are reused by place: a second fill over ten cards makes none and only calls Init
        // on them again.
        if (listBoardCell.size() < i + 1 && transContainer)
            listBoardCell.push_back(LeaderBoardBgItem::Create(transContainer.get(), "Card" + std::to_string(i + 1)));
        LeaderBoardBgItem* card = i < listBoardCell.size() ? listBoardCell[i].get() : nullptr;
        if (card) card->Init(record.score, record.countryCode, static_cast<int>(i) + 1);
        // Places count from 1, so index 0 is rank 1. A country outside the shown places leaves
        // userRank and target as they were.
        if (record.countryCode == data->countryCode) {
            data->userRank = static_cast<int>(i) + 1;
            // Every shown card can be the scroll target, the last one too.
            if (card) target = engine::EnsureRectTransform(card->gameObject());
        }
        co_await engine::WaitForSeconds(CARD_DELAY);
    }
    // Refreshed a second time because the loop may have changed userRank since the first.
    if (myRankLocalize) myRankLocalize->UpdateLocalizedText();
}

void LeaderBoardBG::ScroolToTop() {
    if (!myScrollRect) return;
    engine::Tween::Value<float>(this, myScrollRect->verticalNormalizedPosition(), 1.0f, 0.5f,
                                [this](float value) { SetFloat(value); });
}

void LeaderBoardBG::SetFloat(float value) {
    if (myScrollRect) myScrollRect->SetVerticalNormalizedPosition(value);
}

void LeaderBoardBG::ScrollToPlayerBoard() {
    if (!target || !contentPanel) return;
    // The panel's own position cancels out, so a - b is minus the card's y. A card at y = -600
    // with deltaUp -111 moves the panel to 600 - 111 = 489, wherever it was before.
    const float a = contentPanel->anchoredPosition().y;
    const float b = contentPanel->anchoredPosition().y + target->anchoredPosition().y;
    engine::UITween::AnchorPos(contentPanel.get(), {contentPanel->anchoredPosition().x, a - b + deltaUp}, 0.5f);
}
