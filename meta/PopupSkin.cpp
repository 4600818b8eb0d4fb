/*
 * Runs the skin shop: four tabs of cards, with a random draw for coins or for a rewarded ad on
 * three of them. Enabling the popup shows the balance, refreshes the cards and opens tab 0.
 * OpenTab stores the tab number in currentTab, which Claim and ClaimAds read to choose what to
 * draw. Candidates lists what is still locked and drives both the draw buttons and the picks,
 * while the unlock methods write the result to the player's record and update the cards. Create
 * builds the popup and relies on card order matching catalogue order.
 */
#include "meta/PopupSkin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "meta/BackgroundCard.h"
#include "meta/BaseplateCard.h"
#include "meta/OfferData.h"
#include "meta/ScrewCard.h"
#include "meta/ScrewSkinCard.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

namespace {

// Lets callers pass references that were never set or whose object is gone.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Indexed by tab number and used for both the ad offer report and the rewarded ad itself. Slot 0
// is never read, because tab 0 has no draw.
const char* TAB_EVENTS[] = {"", "claim_skin_baseplate", "claim_skin_screw", "claim_bg"};

}  // namespace

// Runs at each showing, so changes made to the record while the popup was hidden reach the cards.
// Without a record the coin text stays as it was, but the tabs are still set up.
void PopupSkin::OnEnable() {
    if (const DataManager::Data* data = DataManager::Record()) {
        baseCoin = data->coin;
        if (coinText) coinText->SetText(std::to_string(data->coin));
    }
    SetupScrewSkinTab();
    SetupBaseplateTab();
    SetupScrewTab();
    SetupBackgroundTab();
    OpenRoleContent();
}

void PopupSkin::SetupScrewSkinTab() {
    for (auto& card : allScrewSkinCards)
        if (card) card->Setup();
}
void PopupSkin::SetupBaseplateTab() {
    for (auto& card : allBaseplateCards)
        if (card) card->Setup();
}
void PopupSkin::SetupScrewTab() {
    for (auto& card : allScrewCards)
        if (card) card->Setup();
}
void PopupSkin::SetupBackgroundTab() {
    for (auto& card : allBackgroundCards)
        if (card) card->Setup();
}

// Puts all four tabs into their unselected look. OpenTab then flips a single one, so it needn't
// know which was selected before.
void PopupSkin::ResetMenuTab() {
    for (auto* go : {roleMenuTabOn.get(), baseplateMenuTabOn.get(), screwMenuTabOn.get(), bgMenuTabOn.get()})
        if (go) go->SetActive(false);
    for (auto* go : {roleMenuTabOff.get(), baseplateMenuTabOff.get(), screwMenuTabOff.get(), bgMenuTabOff.get()})
        if (go) go->SetActive(true);
}

void PopupSkin::SetDrawButtons(bool shown) {
    SetActive(buttonAdsClaimGO, shown);
    SetActive(buttonClaimGO, shown);
}

// The tab number must be 0 to 3, as it indexes the tables below unchecked: 0 skins, 1 baseplates,
// 2 screws, 3 backgrounds. The tables share that order and must be changed together.
void PopupSkin::OpenTab(int tab) {
    ResetMenuTab();
    const engine::Ref<engine::GameObject>* on[] = {&roleMenuTabOn, &baseplateMenuTabOn, &screwMenuTabOn, &bgMenuTabOn};
    const engine::Ref<engine::GameObject>* off[] = {&roleMenuTabOff, &baseplateMenuTabOff, &screwMenuTabOff,
                                                    &bgMenuTabOff};
    const engine::Ref<engine::GameObject>* holders[] = {&roleContentHolder, &baseplateContentHolder,
                                                        &screwContentHolder, &bgContentHolder};
    SetActive(*on[tab], true);
    SetActive(*off[tab], false);
    for (int i = 0; i < 4; ++i) SetActive(*holders[i], i == tab);
    // Tab 0 has no draw, and a tab with nothing left locked offers none either. Otherwise both
    // buttons appear and the ad offer is reported, once per opening of the tab.
    if (tab == 0) {
        SetDrawButtons(false);
    } else if (Candidates(tab).empty()) {
        SetDrawButtons(false);
    } else {
        SetDrawButtons(true);
        if (BackendManager* backend = BackendManager::Peek()) backend->ads_reward_offer(TAB_EVENTS[tab]);
    }
    currentTab = tab;
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

void PopupSkin::OpenRoleContent() { OpenTab(0); }
void PopupSkin::OpenBaseplateContent() { OpenTab(1); }
void PopupSkin::OpenScrewContent() { OpenTab(2); }
void PopupSkin::OpenBackgroundContent() { OpenTab(3); }

// Returns catalogue indices in ascending order, recomputed from the record at each call so that a
// fresh unlock counts at once. The list is empty for tab 0, and also when the record or the
// configuration is absent.
std::vector<int> PopupSkin::Candidates(int tab) const {
    std::vector<int> out;
    const DataManager::Data* data = DataManager::Record();
    const GameConfig* config = GameConfig::Get();
    if (!data || !config) return out;
    // An index beyond the end of the saved list counts as locked, which covers entries added to
    // the catalogue after the list was saved. With saved states true, false and a catalogue of 4,
    // the result is 1, 2, 3.
    auto locked = [&out](const std::vector<bool>& unlocked, size_t size) {
        for (size_t i = 0; i < size; ++i)
            if (i >= unlocked.size() || !unlocked[i]) out.push_back(static_cast<int>(i));
    };
    if (tab == 1) locked(data->baseplateUnlockStatus, config->allBaseplateSprs.size());
    if (tab == 2) locked(data->screwUnlockStatus, config->screwTypeData.allScrewTypes.size());
    // Backgrounds have an extra condition: those whose purchase method is not ADS are left out, so
    // a draw can't give them away even while they are locked.
    if (tab == 3) {
        const auto& bgs = config->bgDataScript.allBgSkins;
        for (size_t i = 0; i < bgs.size(); ++i)
            if (bgs[i].purchaseMethod == BgPurchaseMethod::ADS &&
                (i >= data->backgroundSkinUnlockStatus.size() || !data->backgroundSkinUnlockStatus[i]))
                out.push_back(static_cast<int>(i));
    }
    return out;
}

// Draws one item for coins. A balance of exactly DRAW_PRICE is enough and ends at 0. On tab 0,
// without a record or with too few coins it returns with no click or vibration.
void PopupSkin::Claim() {
    DataManager::Data* data = DataManager::Record();
    if (!data || currentTab == 0 || data->coin < DRAW_PRICE) return;
    // Nothing left to draw takes no coins.
    if (Candidates(currentTab).empty()) {
        SetDrawButtons(false);
        return;
    }
    // The price is taken before the unlock, which is sound because the check above has shown that
    // a candidate exists; the unlock methods build the same list again.
    data->coin -= DRAW_PRICE;
    // The tween's callback holds its own reference to the text and tests it, since the text may be
    // gone before the half second is over. The record already has the new balance; only the
    // display lags.
    engine::Ref<engine::Text> text = coinText;
    engine::Tween::Value<int>(this, baseCoin, data->coin, 0.5f, [text](int value) {
        if (text) text->SetText(std::to_string(value));
    });
    BackendManager* backend = BackendManager::Peek();
    if (currentTab == 3) {
        if (backend) backend->coins_spend("shop", DRAW_PRICE, "bg");
        UnlockRandomBg();
    } else if (currentTab == 2) {
        if (backend) backend->coins_spend("shop", DRAW_PRICE, "screw");
        UnlockRandomScrew("gold");
    } else if (currentTab == 1) {
        if (backend) backend->coins_spend("shop", DRAW_PRICE, "baseplate");
        UnlockRandomBaseplate("gold");
    }
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Draws one item for a rewarded ad. The unlock happens in the callback passed to the ad call, so
// nothing is granted at the tap itself, nor when there is no ads manager.
void PopupSkin::ClaimAds() {
    if (currentTab != 0) {
        AdsManager* ads = AdsManager::Get();
        engine::Ref<PopupSkin> self(this);
        // Copied so that the reward goes to the tab the ad was started from, even if currentTab
        // has changed by the time the callback runs.
        const int tab = currentTab;
        if (ads)
            ads->ShowRewardedAd(
                TAB_EVENTS[tab],
                [self, tab] {
                    // The popup may be destroyed while the ad is on screen; the reference then
                    // tests false and the callback does nothing.
                    if (!self) return;
                    if (tab == 1) self->UnlockRandomBaseplate("ads");
                    if (tab == 2) self->UnlockRandomScrew("ads");
                    if (tab == 3) self->UnlockRandomBg();
                },
                nullptr);
    }
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Unlocks a random locked baseplate and makes it the current one. paymentMethod is passed on to
// the shop report: gold from Claim, ads from ClaimAds. With nothing to draw it just hides the draw
// buttons.
void PopupSkin::UnlockRandomBaseplate(const std::string& paymentMethod) {
    DataManager::Data* data = DataManager::Record();
    const std::vector<int> candidates = Candidates(1);
    if (!data || candidates.empty()) return SetDrawButtons(false);
    // The random number is a position in candidates, not a catalogue index. Range has to leave out
    // its upper bound here, or the lookup could run past the end.
    const int pick = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // The saved list may be shorter than the catalogue. For pick 5 and a list of 3 it grows to 6,
    // with 3 and 4 added as locked before 5 is set.
    if (data->baseplateUnlockStatus.size() <= static_cast<size_t>(pick))
        data->baseplateUnlockStatus.resize(pick + 1, false);
    data->baseplateUnlockStatus[static_cast<size_t>(pick)] = true;
    data->currentBaseplate = pick;
    // The card in use so far drops to status 1 before the pointer moves on, and the drawn card
    // gets status 2. In the other order the old card would be lost and keep its status.
    if (currentBaseplateCard) currentBaseplateCard->SetStatus(1);
    if (static_cast<size_t>(pick) < allBaseplateCards.size() && allBaseplateCards[static_cast<size_t>(pick)]) {
        currentBaseplateCard = allBaseplateCards[static_cast<size_t>(pick)];
        currentBaseplateCard->SetStatus(2);
    }
    // Reported numbers start at 1, so index 0 is sent as baseplate_1.
    if (BackendManager* backend = BackendManager::Peek())
        backend->shop("baseplate_" + std::to_string(pick + 1), "baseplate", paymentMethod);
    // The list was made before this unlock, so a size of 1 means the last locked item has just
    // been drawn.
    if (candidates.size() == 1) SetDrawButtons(false);
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Works as UnlockRandomBaseplate does, on the screw list, the current screw and the screw cards.
void PopupSkin::UnlockRandomScrew(const std::string& paymentMethod) {
    DataManager::Data* data = DataManager::Record();
    const std::vector<int> candidates = Candidates(2);
    if (!data || candidates.empty()) return SetDrawButtons(false);
    const int pick = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    if (data->screwUnlockStatus.size() <= static_cast<size_t>(pick)) data->screwUnlockStatus.resize(pick + 1, false);
    data->screwUnlockStatus[static_cast<size_t>(pick)] = true;
    data->currentScrew = pick;
    if (currentScrewCard) currentScrewCard->SetStatus(1);
    if (static_cast<size_t>(pick) < allScrewCards.size() && allScrewCards[static_cast<size_t>(pick)]) {
        currentScrewCard = allScrewCards[static_cast<size_t>(pick)];
        currentScrewCard->SetStatus(2);
    }
    if (BackendManager* backend = BackendManager::Peek())
        backend->shop("screw_" + std::to_string(pick + 1), "screw", paymentMethod);
    if (candidates.size() == 1) SetDrawButtons(false);
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

// Differs from the other two draws: the background is unlocked but not made the current one, and
// no shop report is sent. That is why it takes no payment method.
void PopupSkin::UnlockRandomBg() {
    DataManager::Data* data = DataManager::Record();
    const std::vector<int> candidates = Candidates(3);
    if (!data || candidates.empty()) return SetDrawButtons(false);
    const int pick = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    if (data->backgroundSkinUnlockStatus.size() <= static_cast<size_t>(pick))
        data->backgroundSkinUnlockStatus.resize(pick + 1, false);
    data->backgroundSkinUnlockStatus[static_cast<size_t>(pick)] = true;
    // No status moves from one card to another here, so the drawn card simply rereads its state
    // through Setup.
    if (static_cast<size_t>(pick) < allBackgroundCards.size() && allBackgroundCards[static_cast<size_t>(pick)])
        allBackgroundCards[static_cast<size_t>(pick)]->Setup();
    if (candidates.size() == 1) SetDrawButtons(false);
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

void PopupSkin::Close() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    // The home screen rechecks its skin notice on closing, because draws made here may have
    // changed what it should show. The check is skipped when there is no home screen.
    if (FormHome* home = Home()) home->CheckSkinNoti();
    Hide();
}

namespace {

// Places the cards of a tab in rows of four.
template <class Card>
void Grid(std::vector<engine::Ref<Card>>& cards, float cell, float top) {
    // Columns sit at x -315, -105, 105 and 315, and each row is one cell lower. With cell 210 and
    // top 220, card 5 is in column 1 of row 1, at x -105, y 10. The entries must not be null, as
    // they are used unchecked.
    for (size_t i = 0; i < cards.size(); ++i) {
        const float x = -315.0f + 210.0f * static_cast<float>(i % 4);
        const float y = top - static_cast<float>(i / 4) * cell;
        if (auto* rect = engine::RectTransform::Of(cards[i]->transform())) rect->SetAnchoredPosition({x, y});
    }
}

}  // namespace

// Builds the popup from the shared home popup layout and fills in its tabs, cards and draw
// buttons. Without a configuration the tabs are still made, but they hold no cards.
PopupSkin* PopupSkin::Create(engine::Transform* parent) {
    auto* popup = Build<PopupSkin>(parent, "PopupSkin", "skin_shop_title", "skin_shop_body", "skin");
    engine::Transform* p = popup->panel.get();
    // The shared layout's badge and body text are switched off, leaving the panel to the tabs and
    // grids.
    if (engine::Transform* badge = p->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = p->Find("Body")) body->gameObject()->SetActive(false);
    engine::Ref<PopupSkin> self(popup);
    GameConfig* config = GameConfig::Get();

    // Ties a tab button to its two looks and its opening method. The table's order only sets the
    // positions from left to right; the tab number comes from the method.
    struct Tab {
        const char* name;
        const char* icon;
        engine::Ref<engine::GameObject> PopupSkin::*on;
        engine::Ref<engine::GameObject> PopupSkin::*off;
        void (PopupSkin::*open)();
    };
    const Tab tabs[] = {
        {"TabSkins", "skin", &PopupSkin::roleMenuTabOn, &PopupSkin::roleMenuTabOff, &PopupSkin::OpenRoleContent},
        {"TabBaseplates", "bars", &PopupSkin::baseplateMenuTabOn, &PopupSkin::baseplateMenuTabOff,
         &PopupSkin::OpenBaseplateContent},
        {"TabScrews", "gear", &PopupSkin::screwMenuTabOn, &PopupSkin::screwMenuTabOff, &PopupSkin::OpenScrewContent},
        {"TabBackgrounds", "magic", &PopupSkin::bgMenuTabOn, &PopupSkin::bgMenuTabOff,
         &PopupSkin::OpenBackgroundContent}};
    // The same start and step as the card columns in Grid, so the four tabs line up with them.
    float x = -315;
    for (const Tab& tab : tabs) {
        engine::Button* button =
            engine::UIFactory::CreateButton(p, tab.name, "", {x, 410}, {190, 100}, UIStyle::SECONDARY);
        engine::Image* onLook =
            engine::UIFactory::CreateImage(button->transform(), "On", {0, 0}, {190, 100}, UIStyle::HEADER, 30);
        // The looks cover the whole button, so they are kept out of hit testing and taps are left
        // to the button.
        onLook->raycastTarget = false;
        GameUI::Icon(onLook->transform(), "Icon", tab.icon, {0, 0}, 56, UIStyle::TEXT_LIGHT);
        engine::Image* offLook = engine::UIFactory::CreateImage(button->transform(), "Off", {0, 0}, {190, 100},
                                                                engine::Color(0.86f, 0.82f, 0.76f, 1), 30);
        offLook->raycastTarget = false;
        GameUI::Icon(offLook->transform(), "Icon", tab.icon, {0, 0}, 56, UIStyle::TEXT_DARK);
        popup->*tab.on = onLook->gameObject();
        popup->*tab.off = offLook->gameObject();
        GameUI::OnClick(button, self, tab.open);
        x += 210;
    }

    // All four holders occupy the same area, so they overlap until OpenTab leaves a single one
    // active.
    auto holder = [&](const char* name) {
        engine::RectTransform* rect = engine::UIFactory::CreateRect(p, name, {0, -20}, {880, 700});
        return rect->gameObject();
    };
    popup->roleContentHolder = holder("Skins");
    popup->baseplateContentHolder = holder("Baseplates");
    popup->screwContentHolder = holder("Screws");
    popup->bgContentHolder = holder("Backgrounds");
    const OfferData& data = OfferData::Get();
    // Zero without a configuration, which makes the check below reject every skin.
    const size_t skins = config ? config->screwDataScript.allScrewSkin.size() : 0;
    for (const SkinCardData& skin : data.skinCards) {
        // Skips entries whose id is not in the skin catalogue. The negative test must come first,
        // since a negative id would turn into a huge number in the cast. With 3 skins, ids 0 to 2
        // pass.
        if (skin.screwID < 0 || static_cast<size_t>(skin.screwID) >= skins) continue;
        popup->allScrewSkinCards.push_back(ScrewSkinCard::Create(popup->roleContentHolder->transform(), popup,
                                                                 skin.screwID, skin.screwLevelTarget, skin.targetText));
        // Added together with the card, so a target has the same index as its card even when
        // entries were skipped.
        popup->allSkinTargets.push_back(skin.screwLevelTarget);
    }
    Grid(popup->allScrewSkinCards, 170, 290);
    if (config) {
        // One card per catalogue entry, without skipping any: the unlock methods use a drawn
        // catalogue index directly as an index into these card lists.
        for (size_t i = 0; i < config->allBaseplateSprs.size(); ++i)
            popup->allBaseplateCards.push_back(
                BaseplateCard::Create(popup->baseplateContentHolder->transform(), popup, static_cast<int>(i)));
        for (size_t i = 0; i < config->screwTypeData.allScrewTypes.size(); ++i)
            popup->allScrewCards.push_back(
                ScrewCard::Create(popup->screwContentHolder->transform(), popup, static_cast<int>(i)));
        for (size_t i = 0; i < config->bgDataScript.allBgSkins.size(); ++i)
            popup->allBackgroundCards.push_back(
                BackgroundCard::Create(popup->bgContentHolder->transform(), popup, static_cast<int>(i)));
    }
    Grid(popup->allBaseplateCards, 210, 220);
    Grid(popup->allScrewCards, 210, 220);
    // Backgrounds get rows 270 apart instead of 210, so their second row is at y -70.
    Grid(popup->allBackgroundCards, 270, 200);

    // The two draw buttons belong to the panel and not to a tab's holder, so the three tabs with a
    // draw share them and SetDrawButtons shows or hides them.
    engine::Button* coins =
        GameUI::Button(p, "Claim", "skin_draw_coins", {-210, -490}, {380, 130}, UIStyle::ACCENT, "coins");
    GameUI::OnClick(coins, self, &PopupSkin::Claim);
    popup->buttonClaimGO = coins->gameObject();
    engine::Button* ad =
        GameUI::Button(p, "ClaimAds", "skin_draw_ad", {210, -490}, {380, 130}, UIStyle::SECONDARY, "video");
    GameUI::OnClick(ad, self, &PopupSkin::ClaimAds);
    popup->buttonAdsClaimGO = ad->gameObject();
    engine::Image* pill = GameUI::Pill(p, "Coins", {0, -380}, {300, 70}, GameUI::HUD_DARK);
    GameUI::Icon(pill->transform(), "Icon", "coins", {-100, 0}, 40, GameUI::GOLD_COLOR);
    // The zero stands until OnEnable writes the real balance.
    popup->coinText = GameUI::Number(pill->transform(), "Value", "0", 36, {30, 0}, {200, 60}, UIStyle::TEXT_LIGHT);
    return popup;
}
