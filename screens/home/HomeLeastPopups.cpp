/*
 * Builds the plain popups of the home screen and gives them their open and close behaviour. A
 * Create function calls Build, which has BuildFrame assemble a hidden root with backdrop, panel,
 * header, close button and badge, and then puts its own rows and buttons on the panel. Show and
 * Close go through the PopupController that BuildFrame places on the root, while Hide switches the
 * root off directly. Popups that depend on progress read the save record when they open or are set
 * up, and some ask the home screen to recheck its state on closing. The home screen and the save
 * record are looked up at each use and may be null.
 */
#include "screens/home/HomeLeastPopups.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/UIManager.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UIFeedback.h"
#include "screens/home/FormHome.h"
#include "screens/popup/PopupController.h"
#include "services/BackendManager.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace {

// Null while there is no UIManager or its formHome is unset, so callers test the result before
// using it.
FormHome* Home() { return UIManager::instance ? UIManager::instance->formHome.get() : nullptr; }
// The pointer leads into the DataManager instance itself, so it is fetched anew for each use and
// not kept in a popup.
DataManager::Data* Data() { return DataManager::instance ? &DataManager::instance->dataSaved : nullptr; }

// The text is created empty because its words come from the formatter attached at the end, which
// takes the term and an optional value to put into it.
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& term, int size,
                    engine::Vector2 pos, engine::Vector2 box, Color color = UIStyle::TEXT_DARK, bool bold = false,
                    const std::string& param = "") {
    engine::Text* text =
        UIFactory::CreateText(parent, name, "", size, pos, box, color, engine::TextAnchor::MiddleCenter, bold);
    text->bestFit = true;
    // Labels lie on top of panels and rows; as raycast targets they would take taps meant for what
    // is under them.
    text->raycastTarget = false;
    LocalizeStringFormatter::Attach(text, term, param);
    return text;
}

engine::Text* Glyph(engine::Transform* parent, const std::string& icon, int size, engine::Vector2 pos, Color color) {
    // The box grows with the font size, so a glyph of size 60 gets 96 by 96 units and one of size
    // 110 gets 176 by 176.
    engine::Text* glyph =
        UIFactory::CreateText(parent, "Icon", engine::Icons::Glyph(icon), size, pos, {size * 1.6f, size * 1.6f}, color);
    glyph->iconFont = true;
    glyph->raycastTarget = false;
    return glyph;
}

// A rounded row inside a panel: an icon, a translated line and an optional mark.
engine::GameObject* Row(engine::Transform* parent, const std::string& name, float y, const std::string& icon,
                        const std::string& term, const std::string& param, Color iconColor) {
    // A row is 130 high and callers place rows 150 apart, which leaves a gap of 20. Its width of
    // 760 leaves 70 units free on either side of the 900 wide panel.
    engine::Image* row = UIFactory::CreateImage(parent, name, {0, y}, {760, 130}, Color(1, 1, 1, 0.9f), 36);
    row->borderColor = UIStyle::PANEL_BORDER;
    row->borderWidth = 4;
    Glyph(row->transform(), icon, 60, {-300, 0}, iconColor);
    auto* text = Label(row->transform(), "Text", term, 42, {40, 0}, {520, 100}, UIStyle::TEXT_DARK, true, param);
    // Label centres its text. Aligning it left makes the lines of stacked rows start at the same
    // x, -220, whatever their length: the box is 520 wide around x 40.
    text->alignment = engine::TextAnchor::MiddleLeft;
    return row->gameObject();
}

}  // namespace

// Does nothing until BuildFrame has set popupGO. A frame built here has a controller, so the plain
// SetActive is for a popupGO that came without one.
void HomeLeastPopup::Show() {
    if (!popupGO) return;
    if (auto* controller = popupGO->GetComponent<BaseGame::PopupController>())
        controller->ShowPopup();
    else
        popupGO->SetActive(true);
}

void HomeLeastPopup::Close() {
    UIFeedback::Vibrate();
    if (!popupGO) return;
    if (auto* controller = popupGO->GetComponent<BaseGame::PopupController>())
        controller->ClosePopup();  // plays the click itself
    else {
        // Only this branch plays the click. Moved ahead of the test, it would sound twice for
        // popups with a controller.
        UIFeedback::Click();
        popupGO->SetActive(false);
    }
}

// Goes around the PopupController, so the popup disappears at once. PopupNoInternet uses this
// after giving its own feedback.
void HomeLeastPopup::Hide() {
    if (popupGO) popupGO->SetActive(false);
}

// This function is no template, so it can't name the popup type; Build passes a captureless lambda
// as `add` that attaches the right component. The order matters: the component is added first and
// its three references are filled right after, so a hook that AddComponent itself runs would still
// find them empty.
engine::GameObject* HomeLeastPopup::BuildFrame(engine::Transform* parent, const std::string& name,
                                               const std::string& titleTerm, const std::string& bodyTerm,
                                               const std::string& icon, HomeLeastPopup* (*add)(engine::GameObject&)) {
    engine::GameObject* root = engine::GameObject::Create(name, parent);
    // The root has to fill the parent for the dim to cover the whole screen. The dim is made
    // before the panel so that it lies behind it.
    engine::EnsureRectTransform(root)->Stretch();
    UIFactory::CreateDim(root->transform(), "Dim");

    engine::Image* panelImage = UIFactory::CreatePanel(root->transform(), "Panel", {0, -20}, {900, 1120});
    engine::Transform* p = panelImage->transform();
    // The panel is 1120 high, so y 560 is its top edge and the 140 high ribbon stands half above
    // it.
    engine::Image* header = UIFactory::CreateImage(p, "Header", {0, 560}, {720, 140}, UIStyle::HEADER, 60);
    header->shadowColor = UIStyle::PANEL_SHADOW;
    header->borderColor = UIStyle::Darker(UIStyle::HEADER);
    header->borderWidth = 6;
    engine::Text* title = Label(header->transform(), "Title", titleTerm, UIStyle::TITLE_SIZE, {0, 4}, {640, 110},
                                UIStyle::TEXT_LIGHT, true);
    title->shadowColor = UIStyle::TEXT_SHADOW;
    // Made after the header because the two overlap: the button spans x 340 to 460 and the ribbon
    // ends at 360.
    engine::Button* close = UIFactory::CreateIconButton(p, "Close", "close", {400, 540}, 120, UIStyle::DANGER);

    // A radius of 120 on a 240 square gives a circle. It takes y 200 to 440 and the body text
    // below takes 40 to 180, so what a Create function adds should stay under y 40.
    engine::Image* badge = UIFactory::CreateImage(p, "Badge", {0, 320}, {240, 240}, UIStyle::ACCENT, 120);
    badge->borderColor = UIStyle::Darker(UIStyle::ACCENT, 0.85f);
    badge->borderWidth = 8;
    Glyph(badge->transform(), icon, 110, {0, 0}, UIStyle::TEXT_LIGHT);
    engine::Text* body = Label(p, "Body", bodyTerm, UIStyle::BODY_SIZE, {0, 110}, {780, 140});
    body->bold = false;

    // The animator sits on the panel and the controller on the root, so the popup states act on
    // the panel and not on the dim behind it.
    auto* anim = panelImage->gameObject()->AddComponent<engine::UIAnimator>();
    BaseGame::PopupController::AddDefaultStates(anim);
    auto* controller = root->AddComponent<BaseGame::PopupController>();
    controller->_anim = anim;
    controller->curPopupType = BaseGame::PopupController::PoopupType::PopupFullScene;

    HomeLeastPopup* popup = add(*root);
    popup->popupGO = root;
    popup->panel = p;
    // Label attached this formatter to the text's own object. Keeping it lets Setup functions
    // replace the body text later.
    popup->bodyText = body->gameObject()->GetComponent<LocalizeStringFormatter>();
    // Close is virtual, so the button runs the override of the concrete popup. The captured
    // pointer is a component of the same root that holds the button, so the two go away together.
    close->onClick.AddListener([popup] { popup->Close(); });
    // Left inactive so that showing the popup activates it, which is what runs OnEnable in popups
    // that refresh themselves there.
    root->SetActive(false);
    return root;
}

// Needs `panel`, so it can be used only after Build has returned. The colour index wraps around: 0
// is PRIMARY, 2 is ACCENT and 3 is PRIMARY again.
engine::GameObject* HomeLeastPopup::AddActionButton(const std::string& name, const std::string& labelTerm, float y,
                                                    unsigned colorIndex) {
    const Color faces[] = {UIStyle::PRIMARY, UIStyle::SECONDARY, UIStyle::ACCENT};
    engine::Button* button = UIFactory::CreateButton(panel.get(), name, "", {0, y}, {560, 150}, faces[colorIndex % 3]);
    // The button is created without words and its child "Label" is found by name. If that child is
    // missing, the button keeps an empty label and still works.
    if (engine::Transform* label = button->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>())
            LocalizeStringFormatter::Attach(text, labelTerm);
    return button->gameObject();
}

// Daily reward.

void PopupDaily::OnEnable() {
    DataManager::Data* data = Data();
    // The counter may run past one week: a value of 9 gives 2, which marks the card "Day3".
    // Without a save record the first card is marked.
    const int next = data ? data->currentDailyReward % 7 : 0;
    for (size_t i = 0; i < dayCards.size(); ++i) {
        if (!dayCards[i]) continue;
        const bool current = static_cast<int>(i) == next;
        // Both looks are written each time, since the card marked at the last opening has to
        // return to the plain look that Create gave it.
        dayCards[i]->borderColor = current ? UIStyle::PRIMARY : UIStyle::PANEL_BORDER;
        dayCards[i]->borderWidth = current ? 10.0f : 5.0f;
        dayCards[i]->color = current ? Color(0.93f, 1.0f, 0.9f, 1) : Color(1, 1, 1, 0.95f);
    }
}

void PopupDaily::Close() {
    // The flag is cleared before anything else happens, so a second Close doesn't schedule the
    // check again.
    const bool check = checkAfterClose;
    checkAfterClose = false;
    if (check)
        engine::Tween::DelayedCall(this, 0.2f, [] {
            // The home screen is looked up when the delay ends, not when it starts, because it may
            // be gone by then.
            if (FormHome* home = Home()) home->CheckPopupStarterPack();
        });
    HomeLeastPopup::Close();
}

PopupDaily* PopupDaily::Create(engine::Transform* parent) {
    auto* popup = Build<PopupDaily>(parent, "PopupDaily", "daily_reward_title", "daily_reward_body", "calendar");
    for (int day = 0; day < 7; ++day) {
        // Four cards go in the first row, at x -330 to 330 in steps of 220. The other three are
        // shifted by 110 to be centred under them: day index 4 gives -330 + 0 + 110 = -220, then
        // come 0 and 220.
        const float x = -330.0f + static_cast<float>(day % 4) * 220.0f + (day >= 4 ? 110.0f : 0.0f);
        const float y = day < 4 ? -110.0f : -330.0f;
        engine::Image* cell = UIFactory::CreateImage(popup->panel.get(), "Day" + std::to_string(day + 1), {x, y},
                                                     {190, 190}, Color(1, 1, 1, 0.95f), 32);
        cell->borderColor = UIStyle::PANEL_BORDER;
        cell->borderWidth = 5;
        Label(cell->transform(), "Text", "day_x", 34, {0, 60}, {170, 50}, UIStyle::TEXT_DARK, true,
              std::to_string(day + 1));
        Glyph(cell->transform(), day == 6 ? "gift" : "ticket", 64, {0, -20}, UIStyle::HEADER);
        // Cards are stored in day order because OnEnable compares their index with the day to
        // mark.
        popup->dayCards.push_back(cell);
    }
    return popup;
}

// No internet.

void PopupNoInternet::Close() {
    // Replaces the base Close and doesn't call it: Hide is silent, so the click and the vibration
    // are given here.
    UIFeedback::Click();
    UIFeedback::Vibrate();
    // The press is reported only if the backend exists; the popup closes either way, as it must
    // when there is no connection.
    if (BackendManager::Ins) BackendManager::Ins->button_press("close_popup_internet");
    Hide();
}

PopupNoInternet* PopupNoInternet::Create(engine::Transform* parent) {
    auto* popup = Build<PopupNoInternet>(parent, "PopupNoInternet", "no_internet_title", "no_internet", "globe");
    engine::GameObject* ok = popup->AddActionButton("Ok", "ok", -300);
    // The Ok button and the frame's close button end in the same Close, so both are reported
    // alike.
    ok->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}

// VIP pass offer.

void PopupTriggerPack::ShowOnly(engine::GameObject* panelToShow) {
    // Compares object pointers and skips empty slots. Passing null hides all the packs, since no
    // existing object equals it.
    for (auto* go : {popGo3.get(), popGo7.get(), popGo30.get()})
        if (go) go->SetActive(go == panelToShow);
}

// Create hides none of the three packs, and they lie at the same place, so one of the Setup
// functions has to run before the popup is shown.
void PopupTriggerPack::Setup3() { ShowOnly(popGo3.get()); }
void PopupTriggerPack::Setup7() { ShowOnly(popGo7.get()); }
void PopupTriggerPack::Setup30() { ShowOnly(popGo30.get()); }

PopupTriggerPack* PopupTriggerPack::Create(engine::Transform* parent) {
    auto* popup = Build<PopupTriggerPack>(parent, "PopupTriggerPack", "vip_pass_title", "vip_pass_body", "crown");
    const int days[] = {3, 7, 30};
    // Runs parallel to `days`: index 1 is the 7 day pack and fills popGo7. The two arrays must
    // keep the same order.
    engine::Ref<engine::GameObject>* slots[] = {&popup->popGo3, &popup->popGo7, &popup->popGo30};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* pack = engine::GameObject::Create("Pack" + std::to_string(days[i]), popup->panel.get());
        // Stretched over the panel, so the rows inside can use the same coordinates as rows placed
        // on the panel itself.
        engine::EnsureRectTransform(pack)->Stretch();
        Row(pack->transform(), "Days", -90, "calendar", "vip_pass_x_days", std::to_string(days[i]), UIStyle::HEADER);
        Row(pack->transform(), "Reward", -240, "ticket", "vip_pass_reward", "3", UIStyle::ACCENT);
        *slots[i] = pack;
    }
    engine::GameObject* buy = popup->AddActionButton("Buy", "buy", -420, 2);
    buy->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}

// Limited offer.

void PopupLimitedOffer::OnEnable() { SetupPopup(); }

void PopupLimitedOffer::SetupPopup() {
    DataManager::Data* data = Data();
    // Without a save record the marks stay as they are.
    if (!data) return;
    const bool taken[] = {data->isLimitedOffer1, data->isLimitedOffer2, data->isLimitedOffer3};
    // Bounded by both lists: the marks are missing until Create has added them, and `taken` has
    // three entries.
    for (size_t i = 0; i < offerTaken.size() && i < 3; ++i)
        if (offerTaken[i]) offerTaken[i]->SetActive(taken[i]);
    // Once all three are taken, the home button goes too. This code only ever hides it; with one
    // offer left it doesn't touch the button.
    if (taken[0] && taken[1] && taken[2])
        if (FormHome* home = Home(); home && home->limitedOfferBtn) home->limitedOfferBtn->SetActive(false);
}

PopupLimitedOffer* PopupLimitedOffer::Create(engine::Transform* parent) {
    auto* popup =
        Build<PopupLimitedOffer>(parent, "PopupLimitedOffer", "limited_offer_title", "limited_offer_body", "fire");
    for (int i = 0; i < 3; ++i) {
        // The rows land at y -100, -250 and -400.
        engine::GameObject* row = Row(popup->panel.get(), "Offer" + std::to_string(i + 1), -100.0f - 150.0f * i, "gift",
                                      "limited_offer_x", std::to_string(i + 1), UIStyle::DANGER);
        engine::Text* mark = Glyph(row->transform(), "check", 56, {320, 0}, UIStyle::PRIMARY);
        mark->gameObject()->SetActive(false);
        // The marks are stored in offer order, so index 0 belongs to isLimitedOffer1 and to the
        // row "Offer1".
        popup->offerTaken.push_back(mark->gameObject());
    }
    return popup;
}

PopupStarterPack* PopupStarterPack::Create(engine::Transform* parent) {
    auto* popup = Build<PopupStarterPack>(parent, "PopupStarterPack", "starter_pack_title", "starter_pack_body", "gift");
    // The amounts are plain text for the term reward_x and are not read from the configuration.
    Row(popup->panel.get(), "Tickets", -100, "ticket", "reward_x", "50", UIStyle::HEADER);
    Row(popup->panel.get(), "Screws", -250, "gear", "reward_x", "100", UIStyle::ACCENT);
    engine::GameObject* buy = popup->AddActionButton("Buy", "buy", -420, 2);
    buy->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}

// Daily challenge calendar.

void PopupDailyChallenge::Close() {
    // Closes first and then has the home screen recheck its daily challenge notice, which may be
    // out of date after a visit here.
    HomeLeastPopup::Close();
    if (FormHome* home = Home()) home->CheckDailyChallengeNoti();
}

PopupDailyChallenge* PopupDailyChallenge::Create(engine::Transform* parent) {
    auto* popup = Build<PopupDailyChallenge>(parent, "PopupDailyChallenge", "daily_challenge_title",
                                             "daily_challenge_body", "calendar");
    engine::GameObject* play = popup->AddActionButton("Play", "play", -380);
    play->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}

// Skins.

void PopupSkin::SetupScrewSkinTab() {
    // Creates the cards on the first call that finds data, configuration and panel, and refreshes
    // their status on each call. If something is missing it returns early, and a later call can
    // still build them.
    DataManager::Data* data = Data();
    GameConfig* config = GameConfig::instance.get();
    if (!data || !config) return;
    const auto& skins = config->screwDataScript.allScrewSkin;
    if (allScrewSkinCards.empty() && panel) {
        // Stops at 12 because four per row makes three rows, at y -40, -230 and -420. A fourth row
        // at -610 would fall below the panel's edge at -560.
        for (size_t i = 0; i < skins.size() && i < 12; ++i) {
            const float x = -300.0f + static_cast<float>(i % 4) * 200.0f;
            const float y = -40.0f - static_cast<float>(i / 4) * 190.0f;
            engine::Image* cell = UIFactory::CreateImage(panel.get(), "Skin" + std::to_string(i), {x, y}, {170, 170},
                                                         Color(1, 1, 1, 0.95f), 30);
            cell->borderColor = UIStyle::PANEL_BORDER;
            cell->borderWidth = 5;
            engine::Image* screw = UIFactory::CreateImage(cell->transform(), "Screw", {0, 0}, {110, 110});
            screw->SetSprite(skins[i].screwSpr);
            screw->color = skins[i].balloonColor;
            screw->raycastTarget = false;
            auto* card = cell->gameObject()->AddComponent<ScrewSkinCard>();
            // The card keeps the skin's own id, which need not equal its index in the list; the
            // save record is looked up by id.
            card->screwID = skins[i].screwId;
            allScrewSkinCards.push_back(card);
        }
    }
    for (auto& card : allScrewSkinCards) {
        if (!card) continue;
        // A negative id turns into a huge unsigned number and fails the size test, so it counts as
        // locked, as does an id beyond the end of the saved list.
        const size_t id = static_cast<size_t>(card->screwID);
        const bool unlocked = id < data->screwSkinUnlockStatus.size() && data->screwSkinUnlockStatus[id];
        // The chosen skin is tested first and gets 3 whatever its unlock flag says. Status 1 is
        // not assigned here.
        card->status = card->screwID == data->currentScrewSkin ? 3 : unlocked ? 2 : 0;
        if (auto* image = card->gameObject()->GetComponent<engine::Image>())
            image->borderColor = card->status == 3 ? UIStyle::PRIMARY : UIStyle::PANEL_BORDER;
    }
}

void PopupSkin::Close() {
    HomeLeastPopup::Close();
    if (FormHome* home = Home()) home->CheckSkinNoti();
}

// Makes the frame only. The cards need the configuration and are left to SetupScrewSkinTab.
PopupSkin* PopupSkin::Create(engine::Transform* parent) {
    return Build<PopupSkin>(parent, "PopupSkin", "skin_shop_title", "skin_shop_body", "skin");
}

void PopupDailySkin::Setup(int id) {
    screwID = id;
    if (!bodyText) return;
    // Without a GameConfig the term is empty. The skin's name serves as the translation term and
    // replaces the "skin_classic" that Create put in.
    const std::string term = GameConfig::instance ? GameConfig::instance->GetScrewData(id).screwName : "";
    bodyText->SetAllParam("", term);
}

PopupDailySkin* PopupDailySkin::Create(engine::Transform* parent) {
    return Build<PopupDailySkin>(parent, "PopupDailySkin", "new_skin_title", "skin_classic", "star");
}

// A level of 0 or less passes an empty value, for targets that aren't a level: 25 gives "25", 0
// gives "".
void PopupSkinTarget::Setup(int /*screwID*/, int levelTarget, const std::string& targetText) {
    if (bodyText) bodyText->SetAllParam(levelTarget > 0 ? std::to_string(levelTarget) : "", targetText);
}

PopupSkinTarget* PopupSkinTarget::Create(engine::Transform* parent) {
    return Build<PopupSkinTarget>(parent, "PopupSkinTarget", "skin_locked_title", "unlock_at_level_x", "lock");
}

PopupSpin* PopupSpin::Create(engine::Transform* parent) {
    auto* popup = Build<PopupSpin>(parent, "PopupSpin", "spin_title", "spin_body", "spin");
    // Both buttons are made at the same place, so whoever opens the popup has to show one and hide
    // the other through spinNormal and spinIAP.
    engine::GameObject* normal = popup->AddActionButton("SpinNormal", "spin_free", -300);
    engine::GameObject* iap = popup->AddActionButton("SpinIAP", "spin_more", -300, 2);
    for (auto* button : {normal, iap})
        button->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    popup->spinNormal = normal;
    popup->spinIAP = iap;
    return popup;
}

PopupSpinRewards* PopupSpinRewards::Create(engine::Transform* parent) {
    return Build<PopupSpinRewards>(parent, "PopupSpinRewards", "spin_rewards_title", "spin_rewards_body", "gift");
}

void PopupLeaderboard::Init() {}

PopupLeaderboard* PopupLeaderboard::Create(engine::Transform* parent) {
    return Build<PopupLeaderboard>(parent, "PopupLeaderboard", "leaderboard_title", "leaderboard_body", "trophy");
}

PopupRemoveAds* PopupRemoveAds::Create(engine::Transform* parent) {
    auto* popup = Build<PopupRemoveAds>(parent, "PopupRemoveAds", "remove_ads_title", "remove_ads_body", "no_ads");
    engine::GameObject* buy = popup->AddActionButton("Buy", "buy", -360, 2);
    buy->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->Close(); });
    return popup;
}

// Shares its body term with PopupTriggerPack, so a new text for vip_pass_body shows in both. The
// object's name, "PopupSaleVip", differs from the class name.
PopupSale* PopupSale::Create(engine::Transform* parent) {
    return Build<PopupSale>(parent, "PopupSaleVip", "vip_sale_title", "vip_pass_body", "crown");
}

PopupShopBG* PopupShopBG::Create(engine::Transform* parent) {
    return Build<PopupShopBG>(parent, "PopupShopBg", "background_shop_title", "background_shop_body", "magic");
}

PopupSetting* PopupSetting::Create(engine::Transform* parent) {
    auto* popup = Build<PopupSetting>(parent, "PopupSetting", "settings", "settings_body", "settings");
    Row(popup->panel.get(), "Music", -80, "music", "music", "", UIStyle::SECONDARY);
    Row(popup->panel.get(), "Sound", -230, "sound", "sound", "", UIStyle::SECONDARY);
    Row(popup->panel.get(), "Vibration", -380, "vibrate", "vibration", "", UIStyle::SECONDARY);
    return popup;
}

// Live events.

namespace {

void FlyHomeAndClose(HomeLeastPopup* popup) {
    FormHome* home = Home();
    // The three routes are set before AutoFly so that what flies has the home screen's counter
    // icons as its targets. Without a GameManager or a home screen the popup just closes.
    if (GameManager::instance && home) {
        GameManager::instance->SetupTicketRouteDefault(home->ticketIcon.get());
        GameManager::instance->SetupSilverTicketRouteDefault(home->silverTicketIcon.get());
        GameManager::instance->SetupGoldenScrewRouteDefault(home->goldenScrewIcon.get());
        GameManager::instance->AutoFly();
    }
    // The qualified call is needed: a plain Close would dispatch to the override that called this
    // function and recurse without end.
    popup->HomeLeastPopup::Close();
}

}  // namespace

// The newest popup to wake takes over the shared reference.
void PopupTournament::Awake() { instance = this; }
void PopupTournament::Close() { FlyHomeAndClose(this); }
PopupTournament* PopupTournament::Create(engine::Transform* parent) {
    return Build<PopupTournament>(parent, "PopupTournament", "tournament_title", "tournament_body", "trophy");
}

void PopupRace::Awake() { instance = this; }
void PopupRace::Close() { FlyHomeAndClose(this); }
PopupRace* PopupRace::Create(engine::Transform* parent) {
    return Build<PopupRace>(parent, "PopupRace", "race_title", "race_body", "flag");
}

namespace {

// Shows and hides through the canvas group. Closing leaves the object active, so opening it again
// this way doesn't run OnEnable a second time.
void SetJoinPanel(HomeLeastPopup* popup, bool open) {
    if (!popup->popupGO) return;
    // BuildFrame leaves the root inactive, and the frame's close button can make it so again, so
    // opening must always activate it.
    if (open) popup->popupGO->SetActive(true);
    auto* group = popup->popupGO->GetComponent<engine::CanvasGroup>();
    if (!group) group = popup->popupGO->AddComponent<engine::CanvasGroup>();
    group->alpha = open ? 1.0f : 0.0f;
    // An alpha of 0 only makes the panel invisible; its dim would still catch taps over the whole
    // screen if the group went on blocking them.
    group->blocksRaycasts = open;
}

}  // namespace

void PopupTournamentRegist::OpenJoinTournament() { SetJoinPanel(this, true); }
void PopupTournamentRegist::CloseJoinTournament() { SetJoinPanel(this, false); }
PopupTournamentRegist* PopupTournamentRegist::Create(engine::Transform* parent) {
    auto* popup = Build<PopupTournamentRegist>(parent, "PopupTournamentRegist", "tournament_title", "event_join_body",
                                               "trophy");
    engine::GameObject* join = popup->AddActionButton("Join", "event_join", -360);
    // Join hides the panel through its canvas group, whereas the frame's close button goes through
    // HomeLeastPopup::Close. OpenJoinTournament recovers from either state.
    join->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->CloseJoinTournament(); });
    return popup;
}

void PopupRaceRegist::OpenJoinRace() { SetJoinPanel(this, true); }
void PopupRaceRegist::CloseJoinRace() { SetJoinPanel(this, false); }
PopupRaceRegist* PopupRaceRegist::Create(engine::Transform* parent) {
    auto* popup = Build<PopupRaceRegist>(parent, "PopupRaceRegist", "race_title", "event_join_body", "flag");
    engine::GameObject* join = popup->AddActionButton("Join", "event_join", -360);
    join->GetComponent<engine::Button>()->onClick.AddListener([popup] { popup->CloseJoinRace(); });
    return popup;
}
