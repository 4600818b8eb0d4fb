/*
 * Puts together the season screen's widget tree under one root and hands the widgets to the
 * component's fields, which the rest of the class works through. Build runs once, from top to
 * bottom: dim and panel, title bar, currency pills, tier card, master-pass marker and button, tier
 * list, then the two layers that lie over the panel. Positions inside the panel are measured down
 * from its top edge, so a change of height moves the blocks together. Parts that depend on the
 * season's state start hidden or with placeholder text, because no save data is read here.
 */
#include "battlepass/PopupBattlePassController.h"

#include "battlepass/BattlePassBankUI.h"
#include "battlepass/BattlePassCellUI.h"
#include "battlepass/BattlePassLook.h"
#include "battlepass/BattlePassManager.h"
#include "battlepass/PopupClaimBattlePass.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "platform/IPurchases.h"
#include "platform/PlatformServices.h"
#include "screens/common/GameUI.h"
#include "screens/popup/PopupController.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;
using engine::Vector2;

namespace {

// One currency counter of the header: a pill with its glyph (the tokens' target) and its number.
engine::Text* Counter(engine::Transform* parent, const std::string& name, RewardType type, Vector2 position,
                      engine::Ref<engine::Transform>& icon) {
    // With a width of 270 and centres at -300, 0 and 300, the three pills leave gaps of 30 and
    // span -435 to 435, inside even the 1000-wide phone panel.
    engine::Image* pill = GameUI::Pill(parent, name, position, {270, 84}, GameUI::HUD_DARK);
    engine::Text* glyph = GameUI::Icon(pill->transform(), "Icon", BattlePassLook::GlyphOf(type), {-90, 0}, 50,
                                       BattlePassLook::ColorOf(type));
    // The glyph's transform goes back through the reference parameter, while the number is the
    // return value, so one call fills both fields of a currency.
    icon = glyph->transform();
    return GameUI::Number(pill->transform(), "Value", "0", 40, {30, 0}, {170, 64}, UIStyle::TEXT_LIGHT);
}

}  // namespace

// The controller must not be null, since its animator field is written without a check. The tablet
// flag changes the panel's width and nothing else: 1040 instead of 1000.
void PopupBattlePassController::Build(engine::GameObject& root, BaseGame::PopupController* controller, bool tablet) {
    auto* popup = root.AddComponent<PopupBattlePassController>();
    popup->popupController = controller;
    engine::Ref<PopupBattlePassController> self(popup);
    engine::Transform* r = root.transform();
    UIFactory::CreateDim(r, "Dim");
    // Above the banner ad at the bottom.
    const float height = 1920 - GameUI::BANNER_SPACE - 150;
    const Vector2 panelSize = tablet ? Vector2{1040, height} : Vector2{1000, height};
    // Raising the centre by half the banner space keeps the top edge fixed: the height is 1770
    // minus the banner space, so the top is at 885 whatever the banner takes, and the bottom ends
    // 75 above the banner on a 1920-high canvas.
    engine::Image* panel = UIFactory::CreatePanel(r, "Panel", {0, GameUI::BANNER_SPACE * 0.5f}, panelSize);
    auto* animator = panel->gameObject()->AddComponent<engine::UIAnimator>();
    BaseGame::PopupController::AddDefaultStates(animator);
    // The animator sits on the panel, so the open and close states play on it and its children,
    // while the dim is a sibling outside it.
    controller->_anim = animator;
    engine::Transform* p = panel->transform();
    // The panel's local origin is its centre, which makes this the y of its top edge. The offsets
    // below are subtracted from it.
    const float top = panelSize.y * 0.5f;

    engine::Image* ribbon = UIFactory::CreateImage(p, "Ribbon", {0, top - 10}, {720, 132}, UIStyle::HEADER, 40);
    ribbon->shadowColor = UIStyle::Darker(UIStyle::HEADER, 0.7f);
    ribbon->shadowOffset = {0, -10};
    // The ribbon is decoration, so it must not catch taps meant for controls near it.
    ribbon->raycastTarget = false;
    GameUI::Label(ribbon->transform(), "Title", "battle_pass_title", UIStyle::TITLE_SIZE, {0, 4}, {680, 110},
                  UIStyle::TEXT_LIGHT);
    popup->lblSeasonName = GameUI::Number(p, "SeasonName", "", 30, {0, top - 100}, {700, 44}, UIStyle::TEXT_DARK);

    engine::Button* close = UIFactory::CreateIconButton(p, "Close", "close", {panelSize.x * 0.5f - 60, top - 20}, 100,
                                                        UIStyle::DANGER);
    GameUI::OnClick(close, self, &PopupBattlePassController::CloseAction);
    engine::Button* help = UIFactory::CreateIconButton(p, "Info", "question", {-panelSize.x * 0.5f + 60, top - 20}, 100);
    GameUI::OnClick(help, self, &PopupBattlePassController::InfoAction);

    // Currencies.
    popup->lblTicket = Counter(p, "Ticket", RewardType::TICKET, {-300, top - 170}, popup->ticketTrans);
    popup->lblSilverTicket = Counter(p, "SilverTicket", RewardType::SILVER_TICKET, {0, top - 170},
                                     popup->silverTicketTrans);
    popup->lblGold = Counter(p, "Gold", RewardType::GOLDEN_SCREW, {300, top - 170}, popup->goldTicketTrans);

    // The current tier, its progress and the countdown.
    engine::Image* card = UIFactory::CreateImage(p, "Tier", {0, top - 330}, {920, 200}, BattlePassLook::NAVY, 40);
    card->bottomTint = Color(0.7f, 0.7f, 0.88f, 1);
    card->shadowColor = UIStyle::PANEL_SHADOW;
    engine::Transform* c = card->transform();
    auto* chest = BattlePassLook::Disc(c, "Level", "", {-360, 0}, 150, UIStyle::Darker(BattlePassLook::WOOD));
    // The group is on the disc that holds the level number, so a change of its alpha fades disc
    // and number together.
    popup->imgChest = chest->gameObject()->AddComponent<engine::CanvasGroup>();
    popup->lblLevel = GameUI::Number(chest->transform(), "Value", "00", 64, {0, 2}, {140, 80}, UIStyle::TEXT_LIGHT);
    popup->imgProgress = BattlePassLook::Bar(c, "Bar", {60, 30}, {600, 60}, BattlePassLook::WOOD);
    // The text has the same centre as the bar and is its sibling, created after it. If the bar
    // moves, this position has to move with it.
    popup->lblProgress = GameUI::Number(c, "Progress", "0/0", 36, {60, 30}, {560, 52}, UIStyle::TEXT_LIGHT);
    // The bar runs from -240 to 360 and this 90-wide plate from -315 to -225, so the plate covers
    // the first 15 units of the bar as its end cap.
    BattlePassLook::Plate(c, "Wood", {-270, 30}, 90);
    GameUI::Icon(c, "Clock", "clock", {-200, -50}, 42, UIStyle::TEXT_LIGHT);
    popup->lblTime = GameUI::Number(c, "Time", "", 40, {-20, -50}, {300, 56}, UIStyle::TEXT_LIGHT);
    popup->lblTime2 = GameUI::Number(c, "Time2", "", 28, {330, -50}, {200, 44}, Color(1, 1, 1, 0.7f));

    // The master pass: owned marker or the offer's button.
    engine::Image* owned = UIFactory::CreateImage(p, "VipActive", {260, top - 500}, {400, 90}, BattlePassLook::MASTER, 45);
    GameUI::Label(owned->transform(), "Label", "battle_pass_master_owned", 34, {0, 2}, {380, 70}, UIStyle::TEXT_LIGHT);
    // The marker shares its centre with the offer button below, so the two must not be shown
    // together. Until the state is applied, the button is the one on view.
    owned->gameObject()->SetActive(false);
    popup->vipActiveObj = owned->gameObject();
    engine::Button* offer = GameUI::Button(p, "BuyVip", "battle_pass_master_get", {260, top - 500}, {400, 100},
                                           BattlePassLook::MASTER, "crown");
    GameUI::OnClick(offer, self, &PopupBattlePassController::BuyVipPass);
    popup->iapObj = offer->gameObject();

    // The list: a header of the two tracks that sticks to the top, the rows and the bank.
    const float listTop = top - 560;
    // The list starts 560 below the panel's top and is 600 shorter than the panel, which leaves a
    // margin of 40 under it. Change both numbers together, or that margin changes too.
    const float listHeight = panelSize.y - 600;
    engine::ScrollRect* scroll =
        UIFactory::CreateScrollView(p, "List", {0, listTop - listHeight * 0.5f}, {940, listHeight}, true, 0);
    popup->shopScrollRect = scroll;
    popup->contentPanel = scroll->content;
    engine::Transform* content = scroll->content->transform();

    // Both anchors are children of the panel, not of the content, so they stay put while the list
    // scrolls. Their centre is 50 below the list's top, half the header's height, which lines a
    // header placed there up with the list's edge.
    popup->headerTop = BattlePassLook::Anchor(p, "HeaderTop", {0, listTop - 50})->transform();
    popup->startHeaderTrans = BattlePassLook::Anchor(p, "StartHeader", {0, listTop - 50})->transform();
    engine::RectTransform* rest = UIFactory::CreateRect(content, "HeaderOnScroll", {0, 0}, {940, 100});
    // The reserved size belongs to the row, not to the header inside it. The row therefore keeps
    // its 100 units in the layout even when the header is moved to another parent, and the tiers
    // below do not jump.
    auto* restLayout = rest->gameObject()->AddComponent<engine::LayoutElement>();
    restLayout->preferredHeight = 100;
    restLayout->preferredWidth = 940;
    popup->headerOnScroll = rest->transform();
    engine::Image* backdrop = UIFactory::CreateImage(popup->headerTop.get(), "BgHeader", {0, 0}, {940, 100},
                                                     Color(0.93f, 0.88f, 0.8f, 1), 20);
    backdrop->raycastTarget = false;
    // The backdrop belongs to the fixed anchor and stays hidden at first, because the header
    // begins inside the scrolling row.
    backdrop->gameObject()->SetActive(false);
    popup->bgHeaderImg = backdrop->gameObject();
    engine::Transform* header = UIFactory::CreateRect(rest->transform(), "HeaderPass", {0, 0}, {940, 100})->transform();
    popup->headerPass = header;
    // The term does double duty as the tag's object name and as the key of its label, so renaming
    // one renames the other.
    for (auto [x, term, face] : {std::tuple{-290.0f, "battle_pass_free", UIStyle::PRIMARY},
                                 std::tuple{290.0f, "battle_pass_master", BattlePassLook::MASTER}}) {
        engine::Image* tag = UIFactory::CreateImage(header, term, {x, 0}, {300, 80}, face, 40);
        tag->raycastTarget = false;
        GameUI::Label(tag->transform(), "Label", term, 38, {0, 2}, {280, 64}, UIStyle::TEXT_LIGHT);
    }
    engine::Text* freeCount = nullptr;
    // The badge's text comes back through a plain pointer and is then stored in the Ref field. The
    // x of -140 is the right edge of the free tag (-290 + 150), and 440 below is the same edge of
    // the master tag (290 + 150).
    popup->notifiClaimFree = BattlePassLook::CountBadge(header, {-140, 30}, &freeCount);
    popup->lblNumbFree = freeCount;
    engine::Text* vipCount = nullptr;
    popup->notifiClaimVip = BattlePassLook::CountBadge(header, {440, 30}, &vipCount);
    popup->lblNumbVip = vipCount;

    // A single tier row is created here, and the bank is added to the content after it. Rows added
    // later have to be placed before the bank for it to stay last.
    popup->listBattlePassCell.push_back(BattlePassCellUI::Create(content));
    popup->bonusBankCell = BattlePassBankUI::Create(content)->gameObject();

    // Break days: the next season's countdown over the list.
    engine::Image* waiting = UIFactory::CreateImage(p, "WaitingStart", {0, listTop - 260}, {860, 300},
                                                    Color(0.13f, 0.16f, 0.3f, 0.92f), 40);
    GameUI::Label(waiting->transform(), "Label", "battle_pass_next_season", 44, {0, 60}, {800, 70}, UIStyle::TEXT_LIGHT);
    popup->lblTimeStart = GameUI::Number(waiting->transform(), "Time", "", 64, {0, -40}, {600, 90}, GameUI::GOLD_COLOR);
    // At 300 high and centred 260 below the list's top, this card begins 110 below that top, just
    // under the 100-high header, which stays visible.
    waiting->gameObject()->SetActive(false);
    popup->waitingStartObj = waiting->gameObject();

    // The master-pass offer.
    engine::CanvasGroup* offerGroup = nullptr;
    engine::Image* offerPanel =
        BattlePassLook::Overlay(r, "PopupBuyMasterPass", {900, 1000}, "battle_pass_master_title", &offerGroup);
    engine::Transform* o = offerPanel->transform();
    BattlePassLook::Disc(o, "Crown", "crown", {0, 260}, 200, BattlePassLook::MASTER);
    GameUI::Label(o, "Body", "battle_pass_master_body", 38, {0, 40}, {780, 220}, UIStyle::TEXT_DARK, false);
    // The price is looked up once, while the popup is built. A product that isn't found gives an
    // empty price, and the button is still created.
    const platform::Product* product = platform::PlatformServices::Purchases().FindProduct(
        BattlePassManager::MASTER_PASS_PRODUCT);
    engine::Button* buy = GameUI::Button(o, "Buy", "battle_pass_master_buy", {0, -200}, {520, 130}, UIStyle::PRIMARY);
    // The button must have a child named "Label", as the result of Find is used directly. Moving
    // it up by 14 makes room for the price line at -38.
    buy->transform()->Find("Label")->SetLocalPosition({0, 14, 0});
    GameUI::Number(buy->transform(), "Price", product ? product->price : "", 30, {0, -38}, {300, 40},
                   UIStyle::TEXT_LIGHT);
    GameUI::OnClick(buy, self, &PopupBattlePassController::PurchaseMasterPass);
    popup->btnBuyMasterPass = buy->gameObject();
    engine::Button* later = UIFactory::CreateIconButton(o, "Close", "close", {390, 440}, 96, UIStyle::DANGER);
    GameUI::OnClick(later, self, &PopupBattlePassController::CloseBuyMasterPass);
    // The panel's parent is the whole overlay layer. The field holds that layer, so showing or
    // hiding it takes the panel and what surrounds it along.
    popup->popupBuyMasterPass = offerPanel->transform()->parent()->gameObject();

    // The end-of-season claim.
    popup->popupClaimEndSeason = PopupClaimBattlePass::Build(r)->gameObject();
}
