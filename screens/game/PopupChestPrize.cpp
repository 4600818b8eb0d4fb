/*
 * Gives out the prize of a chest and shows it on a popup. SetupAuto follows a cycle of five prizes
 * kept in the save, while Setup gives the tickets or skin its caller asks for; both hide the old
 * rows, grant, and store the save. Skins are drawn at random from those still locked, with silver
 * tickets as the last resort. The prize is already in the save when the popup shows, so Claim only
 * leads on to the game scene.
 */
#include "screens/game/PopupChestPrize.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/UIManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "services/BackendManager.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace {

// Indices from 1 up whose flag is false, within both the unlock list and the table it indexes.
template <class Include>
std::vector<int> Locked(const std::vector<bool>& unlocked, size_t tableSize, Include include) {
    std::vector<int> indices;
    const size_t count = std::min(unlocked.size(), tableSize);
    // Starts at 1, so index 0 is never offered as a prize. With 6 flags and a table of 4, only 1
    // to 3 are looked at.
    for (size_t i = 1; i < count; ++i)
        if (!unlocked[i] && include(i)) indices.push_back(static_cast<int>(i));
    return indices;
}

int Pick(const std::vector<int>& indices) {
    // The list must not be empty; the callers test that first. The size is passed as an excluded
    // upper bound, so the result can index the list directly.
    return indices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(indices.size())))];
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Shows the row with "x" and the amount, adds it to the balance and reports it.
void Grant(const engine::Ref<engine::GameObject>& row, const engine::Ref<engine::Text>& quantity, int amount,
           int& balance, void (BackendManager::*report)(const std::string&, int)) {
    SetActive(row, true);
    // The row shows the full amount even when the balance is close to its limit, where
    // SaturatingAdd stops instead of overflowing.
    if (quantity) quantity->SetText("x" + std::to_string(amount));
    balance = DataManager::SaturatingAdd(balance, amount);
    // report points to a BackendManager method, which lets one function serve tickets, silver
    // tickets and golden screws. Calling through it needs the parentheses around backend->*report.
    if (BackendManager* backend = BackendManager::Get()) (backend->*report)(PopupChestPrize::PLACEMENT, amount);
}

}  // namespace

std::vector<int> PopupChestPrize::LockedBaseplates() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    // Without a save or config the list is empty, which callers take as nothing left to unlock.
    if (!data || !config) return {};
    return Locked(data->baseplateUnlockStatus, config->allBaseplateSprs.size(), [](size_t) { return true; });
}

std::vector<int> PopupChestPrize::LockedScrews() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return {};
    return Locked(data->screwUnlockStatus, config->screwTypeData.allScrewTypes.size(), [](size_t) { return true; });
}

std::vector<int> PopupChestPrize::LockedBackgrounds() {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return {};
    const auto& skins = config->bgDataScript.allBgSkins;
    // Of the locked backgrounds only those obtained through ads can be won; the rest are left out
    // even while locked.
    return Locked(data->backgroundSkinUnlockStatus, skins.size(),
                  [&skins](size_t i) { return skins[i].purchaseMethod == BgPurchaseMethod::ADS; });
}

// Runs each time the popup's object is switched on, so the show animation plays on every opening.
void PopupChestPrize::OnEnable() { GameUI::PlayShow(gameObject()); }

void PopupChestPrize::HideAll() {
    for (auto* row : {&ticketGO, &silverTicketGO, &goldenScrewGO, &bgGO, &baseplateGO, &screwGO})
        SetActive(*row, false);
}

void PopupChestPrize::SetupAuto() {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    HideAll();
    // The counter picks the prize: 7 % 5 is 2, a game skin. In C++ the remainder of a negative
    // number is not positive (-3 % 5 is -3), and max turns that into 0, the silver tickets.
    switch (std::max(0, data->levelChestCountId % 5)) {
        case 0: SetupSilverTicket(); break;
        case 1: SetupTicket(); break;
        case 2: SetupGameSkin(); break;
        case 3: SetupGoldenScrew(); break;
        default: SetupBackground(); break;
    }
    data->ticketChestCount = 0;
    // Raised after the prize is given, because the switch above reads the present turn. The
    // counter stops at its limit instead of wrapping.
    data->levelChestCountId = DataManager::SaturatingAdd(data->levelChestCountId, 1);
    Save();
}

void PopupChestPrize::Setup(bool isTicket, bool isSkin) {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    HideAll();
    if (isTicket) {
        if (ticketRewards.empty()) {
            engine::Log::Warning("Chest prize: no ticket amounts set; no ticket prize");
        } else {
            const int last = static_cast<int>(ticketRewards.size()) - 1;
            // The clamp keeps a stored id usable when the list of amounts has become shorter: with
            // 3 amounts, id 7 is read as 2.
            const int id = std::clamp(data->ticketChestId, 0, last);
            Grant(ticketGO, ticketQuantity, ticketRewards[static_cast<size_t>(id)], data->ticket,
                  &BackendManager::ticket_earn);
            data->ticketChestCount = 0;
            // Ticket chests climb the list and then stay on its last amount: with 3 amounts the
            // ids run 0, 1, 2, 2.
            data->ticketChestId = std::min(id + 1, last);
        }
    }
    if (isSkin) {
        if (engine::Random::Range(0, 2) == 0)
            SetupScrew();
        else
            SetupBaseplate();
    }
    Save();
}

void PopupChestPrize::SetupSilverTicket() {
    if (DataManager::Data* data = DataManager::Record())
        Grant(silverTicketGO, silverTicketQuantity, silverTicketReward, data->silverTicket,
              &BackendManager::silver_ticket_earn);
}

// Pays the fixed ticketReward of the cycle; the climbing amounts of ticketRewards belong to Setup.
void PopupChestPrize::SetupTicket() {
    if (DataManager::Data* data = DataManager::Record())
        Grant(ticketGO, ticketQuantity, ticketReward, data->ticket, &BackendManager::ticket_earn);
}

void PopupChestPrize::SetupGoldenScrew() {
    if (DataManager::Data* data = DataManager::Record())
        Grant(goldenScrewGO, goldenScrewQuantity, goldenScrewReward, data->goldenScrew,
              &BackendManager::golden_screw_earn);
}

void PopupChestPrize::GrantFallback() {
    SetupSilverTicket();
    // Moves the cycle on by one more. When turn 2 finds no skin, the counter goes to 3 here and to
    // 4 in SetupAuto, so the next chest gives a background and the golden screws are passed over
    // this round.
    if (DataManager::Data* data = DataManager::Record())
        data->levelChestCountId = DataManager::SaturatingAdd(data->levelChestCountId, 1);
}

void PopupChestPrize::SetupGameSkin() {
    if (LockedBaseplates().empty() && LockedScrews().empty()) {
        GrantFallback();
        return;
    }
    // An even draw between the two kinds. If the drawn kind has nothing locked, it hands over
    // through SetupOtherSkin, so a single remaining kind is still found.
    if (engine::Random::Range(0, 2) == 0)
        SetupScrew();
    else
        SetupBaseplate();
}

// baseplateTried names the kind that just came up empty. Looking at the other list before calling
// its method is what stops SetupScrew and SetupBaseplate from calling each other without end.
void PopupChestPrize::SetupOtherSkin(bool baseplateTried) {
    // Each kind hands over to the other when it has nothing left; with neither, silver tickets.
    const bool otherHasOne = baseplateTried ? !LockedScrews().empty() : !LockedBaseplates().empty();
    if (!otherHasOne) {
        GrantFallback();
        return;
    }
    if (baseplateTried)
        SetupScrew();
    else
        SetupBaseplate();
}

void PopupChestPrize::SetupBaseplate() {
    const std::vector<int> locked = LockedBaseplates();
    if (locked.empty()) {
        SetupOtherSkin(true);
        return;
    }
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return;
    SetActive(baseplateGO, true);
    const int index = Pick(locked);
    const size_t i = static_cast<size_t>(index);
    // The image only shows the prize; the unlock below does not depend on it.
    if (basePlateImg) {
        basePlateImg->SetSprite(config->allBaseplateSprs[i]);
        // The materials are a separate table that may be shorter than the sprites or have empty
        // entries; the picture then keeps the colour it had.
        if (i < config->allBaseplateMats.size() && config->allBaseplateMats[i])
            basePlateImg->color = config->allBaseplateMats[i]->color;
    }
    data->baseplateUnlockStatus[i] = true;
    // The new baseplate is also put on at once, not just unlocked.
    data->currentBaseplate = index;
}

void PopupChestPrize::SetupScrew() {
    const std::vector<int> locked = LockedScrews();
    if (locked.empty()) {
        SetupOtherSkin(false);
        return;
    }
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return;
    SetActive(screwGO, true);
    const int index = Pick(locked);
    const size_t i = static_cast<size_t>(index);
    if (screwImg) {
        // The index is in range because Locked stops at the size of this same table.
        const ScrewType& type = config->screwTypeData.allScrewTypes[i];
        screwImg->SetSprite(type.screwSpr);
        screwImg->color = type.colorPin;
    }
    data->screwUnlockStatus[i] = true;
    // As with baseplates, the screw that was won becomes the current one.
    data->currentScrew = index;
}

void PopupChestPrize::SetupBackground() {
    const std::vector<int> locked = LockedBackgrounds();
    // Backgrounds have no other kind to hand over to, so this goes straight to silver tickets.
    if (locked.empty()) {
        GrantFallback();
        return;
    }
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return;
    SetActive(bgGO, true);
    const int index = Pick(locked);
    const size_t i = static_cast<size_t>(index);
    const BgSkinData& skin = config->bgDataScript.allBgSkins[i];
    if (backgroundImg) {
        backgroundImg->SetSprite(skin.bgSpr);
        backgroundImg->color = skin.colorBG;
    }
    if (backgroundPatternImg) {
        // Switched both ways, so that the pattern of an earlier prize does not stay over a
        // background that has none.
        backgroundPatternImg->gameObject()->SetActive(!skin.bgPatternSpr.empty());
        if (!skin.bgPatternSpr.empty()) backgroundPatternImg->SetSprite(skin.bgPatternSpr);
    }
    // Only unlocked: unlike a baseplate or screw, a background that was won is not made the
    // current one.
    data->backgroundSkinUnlockStatus[i] = true;
}

void PopupChestPrize::Save() {
    // The prize is kept even when the game stops before the next level's save.
    if (DataManager* manager = DataManager::Get()) manager->SaveData();
}

void PopupChestPrize::Claim() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    UIManager::GoToScene(static_cast<int>(Scene::Game));
}

namespace {

// One prize row: a picture in a glowing disc and a line under it.
engine::GameObject* PrizeRow(engine::Transform* panel, const std::string& name) {
    engine::RectTransform* row = UIFactory::CreateRect(panel, name, {0, 120}, {700, 420});
    engine::Image* glow =
        UIFactory::CreateImage(row->transform(), "Glow", {0, 40}, {380, 380}, Color(1, 0.88f, 0.45f, 0.6f));
    glow->SetSprite("soft_circle");
    // Decoration only, so it must not catch taps.
    glow->raycastTarget = false;
    // Rows start hidden, and the method that grants a prize switches its own row on.
    row->gameObject()->SetActive(false);
    return row->gameObject();
}

engine::Text* CurrencyRow(engine::Transform* panel, const std::string& name, const std::string& icon, Color color,
                          engine::Ref<engine::GameObject>& row) {
    // Hands back two things: the row through the reference, for showing and hiding, and the text
    // as the result, for the amount.
    row = PrizeRow(panel, name);
    GameUI::Icon(row->transform(), "Icon", icon, {0, 40}, 170, color);
    // "x0" stands until Grant writes the amount, such as "x3".
    return GameUI::Number(row->transform(), "Quantity", "x0", 80, {0, -170}, {400, 100}, UIStyle::TEXT_DARK);
}

// Skins are shown by picture and a fixed name, so the result is the image that the setup methods
// give a sprite and colour.
engine::Image* SkinRow(engine::Transform* panel, const std::string& name, const std::string& term, engine::Vector2 size,
                       float corner, engine::Ref<engine::GameObject>& row) {
    row = PrizeRow(panel, name);
    engine::Image* picture = UIFactory::CreateImage(row->transform(), "Picture", {0, 40}, size, Color::white(), corner);
    picture->raycastTarget = false;
    GameUI::Label(row->transform(), "Name", term, 48, {0, -170}, {640, 90}, UIStyle::TEXT_DARK);
    return picture;
}

}  // namespace

PopupChestPrize* PopupChestPrize::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupChestPrize", {860, 900}, "chest_prize");
    auto* popup = frame.root->AddComponent<PopupChestPrize>();
    engine::Transform* panel = frame.panel->transform();
    popup->ticketQuantity = CurrencyRow(panel, "Ticket", "ticket", GameUI::TICKET_COLOR, popup->ticketGO);
    popup->silverTicketQuantity =
        CurrencyRow(panel, "SilverTicket", "ticket", GameUI::SILVER_COLOR, popup->silverTicketGO);
    popup->goldenScrewQuantity = CurrencyRow(panel, "GoldenScrew", "gear", GameUI::GOLD_COLOR, popup->goldenScrewGO);
    popup->basePlateImg = SkinRow(panel, "Baseplate", "chest_prize_baseplate", {360, 220}, 40, popup->baseplateGO);
    popup->basePlateImg->borderColor = Color(0.45f, 0.28f, 0.14f, 1);
    popup->basePlateImg->borderWidth = 8;
    popup->screwImg = SkinRow(panel, "Screw", "chest_prize_screw", {200, 200}, 0, popup->screwGO);
    popup->backgroundImg = SkinRow(panel, "Background", "chest_prize_background", {300, 300}, 36, popup->bgGO);
    // A child of the background picture, which must therefore exist first. It is hidden along with
    // that picture's row and lies over it at 35 percent opacity.
    popup->backgroundPatternImg = UIFactory::CreateImage(popup->backgroundImg->transform(), "Pattern", {0, 0},
                                                         {300, 300}, Color(1, 1, 1, 0.35f), 36);
    popup->backgroundPatternImg->raycastTarget = false;

    engine::Button* claim = GameUI::Button(panel, "Claim", "claim", {0, -320}, {520, 150}, UIStyle::PRIMARY, "check");
    GameUI::OnClick(claim, engine::Ref<PopupChestPrize>(popup), &PopupChestPrize::Claim);
    popup->continueGO = claim->gameObject();
    // Hidden only after everything is built; a setup method fills in the rows, and switching the
    // object on is left to the caller.
    frame.root->SetActive(false);
    return popup;
}
