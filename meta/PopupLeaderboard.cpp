/*
 * Builds a leaderboard popup with two pages in the same space, of which one is shown at a time.
 * The first page belongs to a LeaderBoardBG component, which is handed its texts, scroll view and
 * buttons here. The second is a list that Init fills from the game's country ranking the first
 * time it is available. Each enabling returns to the first page, while the filled rows stay for
 * the popup's lifetime.
 */
#include "meta/PopupLeaderboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/CountryRecord.h"
#include "foundation/DataManager.h"
#include "foundation/GameManager.h"
#include "meta/LeaderBoardBG.h"
#include "meta/LeaderBoardItem.h"
#include "meta/LiveEventPopupKit.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UserRank_Formatter.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

// A popup closed on the full list would otherwise open there again, since the pages keep their
// state while hidden.
void PopupLeaderboard::OnEnable() { ShowTopPage(); }

void PopupLeaderboard::ShowTopPage() {
    if (topPage) topPage->SetActive(true);
    if (allPage) allPage->SetActive(false);
}

// Without a ranking it returns before touching the pages, so the player stays on the first one
// instead of seeing an empty list.
void PopupLeaderboard::Init() {
    GameManager* game = GameManager::Get();
    if (!game || game->countryRecordsWinScore.empty()) return;
    if (topPage) topPage->SetActive(false);
    if (allPage) allPage->SetActive(true);
    // Filled once per popup: later openings show the same rows instead of adding them again.
    if (filled_ || !leaderboard) return;
    // Raised only past the ranking check, so a call that came too early does not block a later
    // fill.
    filled_ = true;
    const DataManager::Data* data = HomeLeastPopupKit::Data();
    const auto& ranking = game->countryRecordsWinScore;
    // The ranking is taken in its stored order and the rank is the position plus one: entry 0 is
    // shown as 1. No sorting happens here, so the list must arrive sorted.
    for (size_t i = 0; i < ranking.size(); ++i) {
        LeaderBoardItem* row = LeaderBoardItem::Create(leaderboard.get(), "LeaderCard", false);
        row->Init(static_cast<int>(i) + 1, ranking[i].countryCode, std::to_string(ranking[i].score), false);
        // The player's own country, by its exact code.
        if (data && !data->countryCode.empty() && data->countryCode == ranking[i].countryCode)
            SetupPlayerLeaderCard(static_cast<int>(i) + 1, ranking[i]);
    }
}

// Repeats the player's country in the fixed card below the list and makes it visible. If no entry
// matches the player's code, this is not called and the card stays hidden.
void PopupLeaderboard::SetupPlayerLeaderCard(int _index, const CountryRecord& data) {
    if (!playerLeaderCard) return;
    playerLeaderCard->gameObject()->SetActive(true);
    playerLeaderCard->Init(_index, data.countryCode, std::to_string(data.score), false);
}

void PopupLeaderboard::Close() { HomeLeastPopup::Close(); }

PopupLeaderboard* PopupLeaderboard::Create(engine::Transform* parent) {
    auto* popup =
        Build<PopupLeaderboard>(parent, "PopupLeaderboard", "leaderboard_title", "leaderboard_body", "trophy");
    engine::Transform* p = popup->panel.get();
    // The frame's badge and body text are hidden to give their room to the pages.
    if (engine::Transform* badge = p->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = p->Find("Body")) body->gameObject()->SetActive(false);

    // The top countries.
    engine::RectTransform* top = UIFactory::CreateRect(p, "TopPage", {0, 0}, {900, 1120});
    popup->topPage = top->gameObject();
    // The component sits on the page's own object, so it is switched on and off with the page by
    // ShowTopPage and Init.
    auto* screen = top->gameObject()->AddComponent<LeaderBoardBG>();
    popup->leaderBoardBG = screen;
    engine::Text* banner = HomeLeastPopupKit::Label(top->transform(), "Banner", "leaderboard_body", 32, {0, 430},
                                                    {800, 110}, UIStyle::TEXT_DARK, false);
    banner->wrap = true;
    screen->txtTextBanner = banner;
    // The banner's formatter is read from the label's object, so it must come after the label is
    // made; the rank text below has none from its creation and gets one added.
    screen->bannerLocalize = banner->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Image* rankPill =
        UIFactory::CreateImage(top->transform(), "RankPill", {0, 340}, {620, 70}, UIStyle::SECONDARY, 35);
    rankPill->raycastTarget = false;
    engine::Text* rank = UIFactory::CreateText(rankPill->transform(), "MyRank", "", 36, {0, 0}, {600, 60},
                                               UIStyle::TEXT_LIGHT, engine::TextAnchor::MiddleCenter, true);
    rank->raycastTarget = false;
    screen->txtMyRank = rank;
    // The formatter must be told which text to write to before the screen uses it, so the rank
    // text is linked first.
    auto* rankFormatter = rank->gameObject()->AddComponent<UserRank_Formatter>();
    rankFormatter->localizedTmp = rank;
    screen->myRankLocalize = rankFormatter;
    engine::ScrollRect* cards = UIFactory::CreateScrollView(top->transform(), "Cards", {0, -60}, {840, 700}, true, 18);
    screen->myScrollRect = cards;
    // Content rectangle and its transform are both passed on from the one scroll view, so
    // scrolling and card creation in the screen work on the same object.
    screen->contentPanel = cards->content;
    screen->transContainer = cards->content->transform();
    screen->btScrollToTop =
        UIFactory::CreateIconButton(top->transform(), "ToTop", "up", {-160, -475}, 110, UIStyle::SECONDARY);
    // The listener captures the component by plain pointer. The button is a child of the object
    // that carries the component, so the two belong to one tree.
    screen->btScrollToTop->onClick.AddListener([screen] { screen->ScroolToTop(); });
    screen->btScrollToME = LiveEventPopupKit::ActionButton(top->transform(), "ToMe", "leaderboard_my_country",
                                                           {110, -475}, {360, 110}, UIStyle::PRIMARY);
    screen->btScrollToME->onClick.AddListener([screen] { screen->ScrollToPlayerBoard(); });

    // Every country.
    engine::RectTransform* all = UIFactory::CreateRect(p, "AllPage", {0, 0}, {900, 1120});
    popup->allPage = all->gameObject();
    HomeLeastPopupKit::Label(all->transform(), "Heading", "leaderboard_all", 44, {60, 430}, {560, 80},
                             UIStyle::TEXT_DARK, true);
    engine::Button* back =
        UIFactory::CreateIconButton(all->transform(), "Back", "left", {-340, 430}, 100, UIStyle::SECONDARY);
    // Going back only swaps the pages; the rows stay, and filled_ lets the next Init show them at
    // once.
    back->onClick.AddListener([popup] { popup->ShowTopPage(); });
    engine::ScrollRect* rows = UIFactory::CreateScrollView(all->transform(), "Rows", {0, -20}, {840, 760}, true, 12);
    // Rows are parented to the scroll view's content rather than the view, so they move with it.
    // Init adds no rows while this is unset.
    popup->leaderboard = rows->content->transform();
    // The player's card is a child of the page and not of the scrolled content, so it stays in
    // place while the rows move. It waits hidden until a matching country is found.
    popup->playerLeaderCard = LeaderBoardItem::Create(all->transform(), "PlayerLeaderCard", true);
    popup->playerLeaderCard->transform()->SetLocalPosition({0, -470, 0});
    popup->playerLeaderCard->gameObject()->SetActive(false);
    all->gameObject()->SetActive(false);
    return popup;
}
