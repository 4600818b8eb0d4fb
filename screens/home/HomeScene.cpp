/*
 * Assembles the home screen in code: a canvas, a FormHome object filling it, and under that the
 * top bar, the centre, two side columns and the popup layer. The builders create widgets, store
 * the ones that change later in FormHome's fields and wire buttons to its methods, so the form has
 * to exist before they run. They make no decisions about progress: parts that depend on it start
 * hidden, empty or at zero. Later siblings are drawn over earlier ones, which is why the popups
 * are built last. Small helpers above the builders give buttons, badges, bubbles and pills a
 * common look and geometry.
 */
#include "screens/home/HomeScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "foundation/VipInfo.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/UnlockSpin_Formatter.h"
#include "foundation/Seam.h"
#include "screens/common/IScreenPopups.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/home/FormHome.h"
#include "screens/home/IHomePopups.h"
#include "screens/home/PopupNoInternet.h"
#include "screens/home/PopupSetting.h"
#include "screens/home/PopupTicketRewards.h"
#include "screens/common/UIFeedback.h"

using engine::Color;
using engine::TextAnchor;
using engine::UIFactory;
using engine::UIStyle;
using engine::Vector2;

namespace {

constexpr Color PILL = Color(0.12f, 0.15f, 0.29f, 0.92f);
// Tickets and silver tickets use the same icon, so this colour is what tells the two counters
// apart.
constexpr Color SILVER = Color(0.7f, 0.8f, 0.95f, 1);
constexpr Color BADGE_RED = Color(0.95f, 0.26f, 0.26f, 1);

// The box is one and a half times the font size, so a glyph of size 72 gets 108 by 108 units.
engine::Text* Glyph(engine::Transform* parent, const std::string& icon, int size, Vector2 pos, Color color,
                    const std::string& name = "Icon") {
    engine::Text* glyph = UIFactory::CreateText(parent, name, engine::Icons::Glyph(icon), size, pos,
                                                {size * 1.5f, size * 1.5f}, color);
    glyph->iconFont = true;
    // Icons lie on top of button faces and must let the tap through to them.
    glyph->raycastTarget = false;
    return glyph;
}

// For translated text: it starts empty and the attached formatter supplies the words. Text that
// the form writes itself uses Caption instead.
engine::Text* Words(engine::Transform* parent, const std::string& name, const std::string& term, int size, Vector2 pos,
                    Vector2 box, Color color, bool bold, const std::string& param = "") {
    engine::Text* text = UIFactory::CreateText(parent, name, "", size, pos, box, color, TextAnchor::MiddleCenter, bold);
    text->bestFit = true;
    text->raycastTarget = false;
    LocalizeStringFormatter::Attach(text, term, param);
    return text;
}

// A red dot with an exclamation mark at a button's corner.
engine::GameObject* Badge(engine::Transform* parent, Vector2 pos) {
    // A radius of 26 on a 52 square gives a circle.
    engine::Image* dot = UIFactory::CreateImage(parent, "Noti", pos, {52, 52}, BADGE_RED, 26);
    dot->borderColor = UIStyle::TEXT_LIGHT;
    dot->borderWidth = 5;
    dot->raycastTarget = false;
    engine::Text* mark = UIFactory::CreateText(dot->transform(), "Mark", "!", 36, {0, 1}, {52, 52},
                                               UIStyle::TEXT_LIGHT, TextAnchor::MiddleCenter, true);
    mark->raycastTarget = false;
    // Hidden until something is due. The two event buttons switch theirs back on right after
    // creation.
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

// The hidden "done" check over an event button, faded in through the group it returns.
engine::CanvasGroup* DoneStatus(engine::Transform* button) {
    engine::GameObject* done = engine::GameObject::Create("Status", button);
    // As large as a SideButton's face, 150 by 144, and set almost at its centre, which lies 23
    // units above the button's middle when there is no extra room.
    engine::EnsureRectTransform(done)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 22}, {150, 144});
    auto* group = done->AddComponent<engine::CanvasGroup>();
    // The object stays active and only its alpha hides it, so showing the check means raising the
    // alpha. Its glyph is no raycast target, so the unseen check doesn't block the button.
    group->alpha = 0;
    Glyph(done->transform(), "check", 60, {40, -40}, UIStyle::PRIMARY);
    return group;
}

// A square feature button of the side columns: a coloured face with a darker lip, an icon and a
// caption under it. `extra` units more at the bottom leave room for a gauge under the caption.
engine::Button* SideButton(engine::Transform* parent, const std::string& name, const std::string& icon,
                           const std::string& term, Color face, float extra = 0) {
    constexpr Vector2 HOLDER{170, 190};
    engine::RectTransform* holder = UIFactory::CreateRect(parent, name, {0, 0}, {HOLDER.x, HOLDER.y + extra});
    // The parts are placed downwards from the top edge, so that extra room ends up wholly at the
    // bottom. With 0 extra the edge is at 95, with 34 at 112.
    const float top = (HOLDER.y + extra) / 2;
    // The lip reaches 157 units below the top edge and the face only 144, so 13 units of the
    // darker colour show under the face. It is made first to lie behind it.
    engine::Image* lip =
        UIFactory::CreateImage(holder->transform(), "Lip", {0, top - 82}, {150, 150}, UIStyle::Darker(face), 42);
    lip->shadowColor = UIStyle::PANEL_SHADOW;
    lip->raycastTarget = false;
    // The one part here that stays a raycast target. The Button sits on the holder, which has no
    // image of its own, so its taps arrive through this face.
    engine::Image* faceImage = UIFactory::CreateImage(holder->transform(), "Face", {0, top - 72}, {150, 144}, face, 42);
    faceImage->borderColor = Color(1, 1, 1, 0.55f);
    faceImage->borderWidth = 4;
    Glyph(faceImage->transform(), icon, 72, {0, 0}, UIStyle::TEXT_LIGHT);
    auto* button = holder->gameObject()->AddComponent<engine::Button>();
    // Covers 144 to 190 units below the top edge: it starts where the face ends and closes a
    // holder that has no extra room.
    engine::Image* tag = UIFactory::CreateImage(holder->transform(), "Tag", {0, top - 167}, {168, 46}, PILL, 23);
    tag->raycastTarget = false;
    Words(tag->transform(), "Caption", term, 28, {0, 1}, {156, 40}, UIStyle::TEXT_LIGHT, true);
    return button;
}

// A column of side buttons hanging from `top` units below the screen's top edge at `x` from its middle:
// buttons that are hidden leave no gap.
engine::Transform* SideColumn(engine::Transform* root, const std::string& name, float x, float top) {
    engine::RectTransform* column = UIFactory::CreateRect(root, name, {0, 0}, {180, 1300});
    // Anchor and pivot are both at the top middle, so the column hangs down from its own top edge,
    // and `top` is negated because y grows upwards.
    column->Place({0.5f, 1}, {0.5f, 1}, {x, -top}, {180, 1300});
    // The layout places the children, which is why SideButton gives its holder the position 0, 0.
    // Plain buttons follow one another every 202 units, 190 of height and 12 of spacing.
    auto* layout = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->childAlignment = TextAnchor::UpperCenter;
    layout->spacing = 12;
    return column->transform();
}

// Anchors a rect to the top (edge 1) or bottom (edge 0) middle of the screen, its centre `offset` units
// from that edge and `x` from the middle.
void ToEdge(engine::Component* ui, float edge, float offset, float x = 0) {
    engine::RectTransform* rect = engine::RectTransform::Of(ui->transform());
    // Reads the size the rect already has and keeps it, so the size must be set before this call.
    // For the top edge the offset is negated: 74 becomes y -74.
    rect->Place({0.5f, edge}, {0.5f, 0.5f}, {x, edge > 0 ? -offset : offset}, rect->sizeDelta());
}

// A speech bubble beside a button, hidden until a locked feature is tapped.
engine::GameObject* Bubble(engine::Transform* parent, const std::string& name, Vector2 pos,
                           LocalizeStringFormatter** formatter, bool unlockSpin = false) {
    engine::Image* bubble = UIFactory::CreateImage(parent, name, pos, {440, 130}, Color(0.1f, 0.12f, 0.24f, 0.95f), 36);
    bubble->shadowColor = UIStyle::PANEL_SHADOW;
    bubble->raycastTarget = false;
    engine::Text* text = UIFactory::CreateText(bubble->transform(), "Text", "", 34, {0, 0}, {400, 110},
                                               UIStyle::TEXT_LIGHT, TextAnchor::MiddleCenter, true);
    text->bestFit = true;
    text->raycastTarget = false;
    // The caller chooses the formatter's type. BuildLeftColumn casts the spin bubble's formatter
    // back to UnlockSpin_Formatter and relies on `unlockSpin` being true there.
    LocalizeStringFormatter* f = unlockSpin ? text->gameObject()->AddComponent<UnlockSpin_Formatter>()
                                            : text->gameObject()->AddComponent<LocalizeStringFormatter>();
    // Attach isn't used here, so the link from the formatter to its text is made by hand. The text
    // stays empty until a message is set.
    f->localizedTmp = text;
    *formatter = f;
    bubble->gameObject()->SetActive(false);
    return bubble->gameObject();
}

// The two parts of a currency pill that outlive its construction: the number to update and the
// icon at which flying rewards are aimed.
struct Counter {
    engine::Text* text;
    engine::Transform* icon;
};

Counter CurrencyPill(engine::Transform* parent, const std::string& name, const std::string& icon, Color iconColor,
                     Vector2 pos) {
    // The radius is half the height, which makes the ends fully round.
    engine::Image* pill = UIFactory::CreateImage(parent, name, pos, {290, 92}, PILL, 46);
    pill->shadowColor = UIStyle::PANEL_SHADOW;
    engine::Image* disc = UIFactory::CreateImage(pill->transform(), "IconBack", {-100, 0}, {80, 80},
                                                 Color(1, 1, 1, 0.12f), 40);
    disc->raycastTarget = false;
    engine::Text* glyph = Glyph(disc->transform(), icon, 48, {0, 0}, iconColor);
    // Shows 0 until the form writes the real amount. The box is moved only 10 units off the middle
    // and stops at x 85, which leaves the right end for a button such as the ticket shop's plus.
    engine::Text* count = UIFactory::CreateText(pill->transform(), "Count", "0", 46, {10, 0}, {150, 80},
                                                UIStyle::TEXT_LIGHT, TextAnchor::MiddleCenter, true);
    count->raycastTarget = false;
    return {count, glyph->transform()};
}

// For text written by code, such as numbers and countdowns. It has no formatter and isn't fitted
// to its box, so the size must suit the longest expected text.
engine::Text* Caption(engine::Transform* parent, const std::string& name, Vector2 pos, Vector2 box, int size) {
    engine::Text* text =
        UIFactory::CreateText(parent, name, "", size, pos, box, UIStyle::TEXT_LIGHT, TextAnchor::MiddleCenter, true);
    text->raycastTarget = false;
    text->shadowColor = Color(0.05f, 0.06f, 0.15f, 0.7f);
    return text;
}

void BuildTopBar(FormHome* form, engine::Transform* root) {
    engine::RectTransform* barRect = UIFactory::CreateRect(root, "TopBar", {0, 0}, {1080, 120});
    // The bar is 120 high with its centre 74 below the top edge, so it begins 14 units down and
    // ends at 134.
    ToEdge(barRect, 1, 74);
    engine::Transform* bar = barRect->transform();
    // The pills are 290 wide and stand 310 apart, so 20 units separate them. The last ends at x
    // 395 and the settings button begins at 420.
    Counter tickets = CurrencyPill(bar, "Tickets", "ticket", UIStyle::ACCENT, {-370, 0});
    Counter silver = CurrencyPill(bar, "SilverTickets", "ticket", SILVER, {-60, 0});
    Counter screws = CurrencyPill(bar, "GoldenScrews", "gear", UIStyle::ACCENT, {250, 0});
    form->homeTicketText = tickets.text;
    form->ticketIcon = tickets.icon;
    form->homeSilverTicketText = silver.text;
    form->silverTicketIcon = silver.icon;
    form->homeGoldenScrewText = screws.text;
    form->goldenScrewIcon = screws.icon;

    // Counter doesn't carry the pill itself, but the count text is its direct child, so the pill
    // is reached as the text's parent.
    engine::Button* plus = UIFactory::CreateIconButton(tickets.text->transform()->parent(), "TicketShop", "plus",
                                                       {106, 0}, 62, UIStyle::PRIMARY);
    // Capturing the raw form pointer works because the button lives below the form's own object
    // and doesn't outlast it. The other buttons of this screen rely on the same.
    plus->onClick.AddListener([form] { form->OpenPopupShopTicket(); });
    form->ticketShopBtn = plus->gameObject();

    engine::Button* settings =
        UIFactory::CreateIconButton(bar, "Settings", "settings", {470, 0}, 100, UIStyle::SECONDARY);
    settings->onClick.AddListener([form] { form->OpenPopupSetting(); });
}

void BuildCentre(FormHome* form, engine::Transform* root) {
    engine::Text* title = UIFactory::CreateText(root, "Title", "", 132, {0, 0}, {900, 180}, UIStyle::HEADER,
                                                TextAnchor::MiddleCenter, true);
    title->shadowColor = Color(0.35f, 0.16f, 0.05f, 0.85f);
    title->shadowOffset = {0, -10};
    title->raycastTarget = false;
    // Title and subtitle are centred 330 and 440 units below the top edge. The subtitle ends at
    // 475, just above the side columns, which start at 500.
    ToEdge(title, 1, 330);
    LocalizeStringFormatter::Attach(title, "game_title");
    ToEdge(Words(root, "Subtitle", "home_subtitle", 42, {0, 0}, {640, 70}, UIStyle::TEXT_DARK, true), 1, 440);

    // A wooden plank pinned by the player's screw, gently rocking.
    engine::RectTransform* hero = UIFactory::CreateRect(root, "Hero", {0, 0}, {640, 420});
    ToEdge(hero, 1, 770);
    // Larger than its 420 high parent on purpose, as a halo around the plank; made first so that
    // it lies behind.
    engine::Image* glow = UIFactory::CreateImage(hero->transform(), "Glow", {0, 0}, {620, 620}, Color(1, 1, 1, 0.18f));
    glow->SetSprite("soft_circle");
    glow->raycastTarget = false;
    engine::Image* plank =
        UIFactory::CreateImage(hero->transform(), "Plank", {0, 0}, {600, 160}, Color(0.96f, 0.64f, 0.32f, 1), 80);
    plank->SetSprite("wood");
    plank->borderColor = Color(0.62f, 0.36f, 0.16f, 1);
    plank->borderWidth = 8;
    plank->shadowColor = Color(0.05f, 0.05f, 0.1f, 0.32f);
    plank->shadowOffset = {0, -22};
    plank->raycastTarget = false;
    // The starting angle is also one end of the rocking: the tween below turns the plank from -6
    // to 4 degrees and back.
    plank->transform()->SetLocalEulerAngles({0, 0, -6});
    // The holes are children of the plank, like the screws that follow, so they turn with it. The
    // screws are made later, at the same x, to lie on top.
    for (float x : {-215.0f, 215.0f}) {
        engine::Image* hole = UIFactory::CreateImage(plank->transform(), "Hole", {x, 0}, {96, 96});
        hole->SetSprite("hole");
        hole->raycastTarget = false;
    }
    engine::Image* screw = UIFactory::CreateImage(plank->transform(), "ScrewSkinAnim", {-215, 6}, {120, 120});
    screw->SetSprite("screw");
    screw->raycastTarget = false;
    // Only the left screw is handed to the form, so it alone can take on the chosen skin. The
    // right one keeps the plain sprite.
    form->screwSkinAnim = screw;
    engine::Image* free = UIFactory::CreateImage(plank->transform(), "Screw2", {215, 6}, {120, 120});
    free->SetSprite("screw");
    free->raycastTarget = false;
    // A loop count of -1 repeats without end, and Yoyo runs each second pass backwards, so the
    // plank never jumps back to its start. One swing takes 1.6 seconds.
    engine::Tween::LocalRotateZ(plank->transform(), 4, 1.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);

    // The level and Play keep above the banner ad at the bottom.
    engine::Image* levelPill = UIFactory::CreateImage(root, "LevelPill", {0, 0}, {520, 120}, PILL, 60);
    levelPill->shadowColor = UIStyle::PANEL_SHADOW;
    // Measured from the bottom, above the banner's space: Play covers 72 to 272, this pill 344 to
    // 464 and the event buttons 495 to 685, so changing one offset means checking its neighbours.
    ToEdge(levelPill, 0, GameUI::BANNER_SPACE + 404);
    engine::Text* level = Caption(levelPill->transform(), "LevelText", {0, 2}, {480, 100}, 64);
    form->levelText = level;

    engine::Button* share = UIFactory::CreateIconButton(root, "Share", "share", {0, 0}, 110, UIStyle::SECONDARY);
    // On the same line as the level pill. The pill ends at x -260 and this button begins at -315,
    // counted from the middle.
    ToEdge(share, 0, GameUI::BANNER_SPACE + 404, -370);
    share->onClick.AddListener([form] {
        UIFeedback::Click();
        UIFeedback::Vibrate();
        form->ShareGame();
    });

    engine::Button* play = UIFactory::CreateButton(root, "PlayButton", "", {0, 0}, {600, 200}, UIStyle::PRIMARY);
    ToEdge(play, 0, GameUI::BANNER_SPACE + 172);
    // CreateButton was given no words, so the child "Label" is looked up by name to enlarge its
    // font and attach the translation.
    if (engine::Transform* label = play->transform()->Find("Label"))
        if (auto* text = label->gameObject()->GetComponent<engine::Text>()) {
            text->fontSize = 88;
            LocalizeStringFormatter::Attach(text, "play");
        }
    play->onClick.AddListener([form] { form->StartGame(); });
    // A slow pulse between normal size and 4 percent larger, 0.8 seconds each way. The label is a
    // child and scales along.
    engine::Tween::Scale(play->transform(), 1.04f, 0.8f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

// Distance of a column's centre from the middle. With a width of 180 the column reaches from 350
// to 530, within half of a 1080 wide screen.
constexpr float COLUMN_X = 440;
constexpr float COLUMN_TOP = 500;

// The order in which the buttons are created is their order from top to bottom.
void BuildLeftColumn(FormHome* form, engine::Transform* root) {
    engine::Transform* column = SideColumn(root, "LeftColumn", -COLUMN_X, COLUMN_TOP);
    engine::Button* daily = SideButton(column, "DailyReward", "calendar", "daily_reward", UIStyle::HEADER);
    daily->onClick.AddListener([form] { form->OpenPopupDaily(); });
    // Near the upper right corner of the face, which lies at 75, 95.
    form->dailyRewardNoti = Badge(daily->transform(), {58, 70});
    LocalizeStringFormatter* dailyInfo = nullptr;
    // The bubble is 440 wide, so it reaches from x 100 to 540 and leaves 25 units beside the face.
    // The 23 is the height of the face's centre.
    form->dailyRewardInfor = Bubble(daily->transform(), "DailyRewardInfor", {320, 23}, &dailyInfo);
    form->dailyRewardInforText = dailyInfo;

    // The spin's progress gauge sits under its caption, inside the button's room.
    constexpr float GAUGE_ROOM = 34;
    // The extra 34 units raise the top edge by only half of that, because the holder grows around
    // its middle. Whatever lines up with the face is therefore raised by GAUGE_ROOM / 2 = 17: the
    // badge goes from 70 to 87.
    engine::Button* spin = SideButton(column, "Spin", "spin", "spin", Color(0.62f, 0.38f, 0.9f, 1), GAUGE_ROOM);
    spin->onClick.AddListener([form] { form->OpenPopupSpin(); });
    form->spinGO = spin->gameObject();
    form->spinNoti = Badge(spin->transform(), {58, 70 + GAUGE_ROOM / 2});
    // The y works out as -95 - 17 + 14 = -98. At 28 high the gauge covers -112 to -84, ending
    // exactly at the holder's lower edge and 6 units under the caption tag.
    engine::Image* gaugeBack =
        UIFactory::CreateImage(spin->transform(), "Gauge", {0, -95 - GAUGE_ROOM / 2 + 14}, {150, 28}, PILL, 14);
    gaugeBack->raycastTarget = false;
    engine::Image* fill =
        UIFactory::CreateImage(gaugeBack->transform(), "Fill", {0, 0}, {142, 20}, UIStyle::ACCENT, 10);
    // A filled image shows the share given by fillAmount, from 0 to 1, growing sideways. It is 8
    // units smaller than its back in both directions, which leaves a rim of 4.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    form->spinProgressFill = fill;
    engine::Text* spinText = Caption(gaugeBack->transform(), "Text", {0, 0}, {150, 28}, 22);
    form->spinProgressText = spinText;
    LocalizeStringFormatter* spinInfo = nullptr;
    form->spinInfor = Bubble(spin->transform(), "SpinInfor", {320, 23 + GAUGE_ROOM / 2}, &spinInfo, true);
    // Valid only because Bubble was called with `unlockSpin` true just above; the static_cast
    // itself checks nothing.
    form->spinInforText = static_cast<UnlockSpin_Formatter*>(spinInfo);

    engine::Button* skins = SideButton(column, "Skins", "skin", "skins", Color(0.95f, 0.45f, 0.6f, 1));
    skins->onClick.AddListener([form] { form->OpenPopupSkin(); });
    form->skinNoti = Badge(skins->transform(), {58, 70});

    engine::Button* board = SideButton(column, "Leaderboard", "leaderboard", "leaderboard", UIStyle::SECONDARY);
    board->onClick.AddListener([form] { form->OpenPopupLeaderboard(); });

    engine::Button* tour = SideButton(column, "Tournament", "trophy", "tournament", UIStyle::ACCENT);
    tour->onClick.AddListener([form] { form->OpenPopupTournament(); });
    form->btTournament = tour;
    form->icNotiTour = Badge(tour->transform(), {58, 70});
    // Unlike the other badges this one starts switched on, so it is there as soon as the button is
    // shown.
    form->icNotiTour->SetActive(true);
    form->cgTourStatus = DoneStatus(tour->transform());
    // Hidden until the form shows it through btTournament. The layout closes the gap meanwhile.
    tour->gameObject()->SetActive(false);
}

void BuildRightColumn(FormHome* form, engine::Transform* root) {
    engine::Transform* column = SideColumn(root, "RightColumn", COLUMN_X, COLUMN_TOP);
    engine::Button* shop = SideButton(column, "Shop", "cart", "shop", UIStyle::PRIMARY);
    shop->onClick.AddListener([form] { form->OpenPopupShopTicket(); });

    engine::Button* noAds = SideButton(column, "RemoveAds", "no_ads", "remove_ads", UIStyle::DANGER);
    noAds->onClick.AddListener([form] { form->OpenPopupRemoveAds(); });
    // The form receives the button's object, so it can switch the whole button off and the column
    // moves up.
    form->iapBtn = noAds->gameObject();

    engine::Button* starter = SideButton(column, "StarterPack", "gift", "starter_pack", UIStyle::HEADER);
    starter->onClick.AddListener([form] { form->OpenPopupStarterPack(); });
    form->starterPackBtn = starter->gameObject();

    engine::Button* vip = SideButton(column, "Vip", "crown", "vip", Color(0.85f, 0.65f, 0.1f, 1));
    vip->onClick.AddListener([form] { form->OpenPopupShopAndScrollToVip(VipType::VIP30); });
    form->vipNoti = Badge(vip->transform(), {58, 70});

    engine::Button* challenge =
        SideButton(column, "DailyChallenge", "star", "daily_challenge", Color(0.2f, 0.72f, 0.75f, 1));
    challenge->onClick.AddListener([form] { form->OpenPopupDailyChallenge(); });
    form->dailyChallengeNoti = Badge(challenge->transform(), {58, 70});
    LocalizeStringFormatter* challengeInfo = nullptr;
    // Negative x, because this column stands at the right edge and the bubble has to open towards
    // the middle, from -540 to -100.
    form->dailyChallengeInfor = Bubble(challenge->transform(), "DailyChallengeInfor", {-320, 23}, &challengeInfo);
    form->dailyChallengeInforText = challengeInfo;

    engine::Button* treasure =
        SideButton(column, "EndlessTreasure", "diamond", "endless_treasure", Color(0.2f, 0.6f, 0.9f, 1));
    treasure->onClick.AddListener([form] {
        UIFeedback::PopupClick();
        UIFeedback::Vibrate();
        // This popup is reached through the interface and not through a method of the form. With
        // no implementation registered, the tap gives its feedback and nothing opens.
        if (IHomePopups* popups = Seam<IHomePopups>::Get()) popups->Show(*form, IHomePopups::Kind::EndlessTreasure);
    });
    form->buttonEndlessTreasure = treasure->gameObject();
    treasure->gameObject()->SetActive(false);

    // Shown only while they run: the race (on even days) and the limited offer, side by side over the
    // level; the two skip-ads countdowns under the top bar.
    engine::Button* race = SideButton(root, "Race", "flag", "race", UIStyle::ACCENT);
    // A child of the screen and not of a column, so no layout places it. It shares its height with
    // the limited offer, which stands as far to the left as this one does to the right.
    ToEdge(race, 0, GameUI::BANNER_SPACE + 590, 180);
    race->onClick.AddListener([form] { form->OpenPopupRace(); });
    form->btRace = race;
    form->icNotiRace = Badge(race->transform(), {58, 70});
    form->icNotiRace->SetActive(true);
    form->cgRaceStatus = DoneStatus(race->transform());
    race->gameObject()->SetActive(false);

    engine::Button* offer = SideButton(root, "LimitedOffer", "fire", "limited_offer", UIStyle::DANGER, 34);
    ToEdge(offer, 0, GameUI::BANNER_SPACE + 590, -180);
    offer->onClick.AddListener([form] { form->OpenPopupLimitedOffer(); });
    form->limitedOfferBtn = offer->gameObject();
    // Fits into the 34 extra units asked for above: centred at -95 it covers -112 to -78, from the
    // holder's lower edge up to the caption tag.
    form->limitedOfferTimeCount = Caption(offer->transform(), "Time", {0, -95}, {190, 34}, 26);
    offer->gameObject()->SetActive(false);

    engine::Image* skip = UIFactory::CreateImage(root, "SkipAdsHolder", {0, 0}, {300, 70}, PILL, 35);
    ToEdge(skip, 1, 152, -300);
    Glyph(skip->transform(), "no_ads", 36, {-110, 0}, UIStyle::ACCENT);
    form->skipAdsTimeCount = Caption(skip->transform(), "Time", {30, 0}, {200, 60}, 34);
    form->skipAdsHolder = skip->gameObject();
    skip->gameObject()->SetActive(false);
    engine::Image* skipOffer = UIFactory::CreateImage(root, "SkipAdsOfferHolder", {0, 0}, {300, 70}, PILL, 35);
    ToEdge(skipOffer, 1, 152, 300);
    // This pill can be tapped, unlike the one on the left, which only displays its countdown. The
    // Button sits on the pill's image itself, so the whole pill reacts.
    auto* skipButton = skipOffer->gameObject()->AddComponent<engine::Button>();
    skipButton->onClick.AddListener([form] { form->OpenPopupSkipAds(); });
    Glyph(skipOffer->transform(), "video", 36, {-110, 0}, UIStyle::ACCENT);
    form->skipAdsOfferTimeCount = Caption(skipOffer->transform(), "Time", {30, 0}, {200, 60}, 34);
    form->skipAdsOfferHolder = skipOffer->gameObject();
    skipOffer->gameObject()->SetActive(false);
}

void BuildPopups(FormHome* form, engine::Transform* root) {
    engine::RectTransform* layer = UIFactory::CreateRect(root, "Popups", {0, 0}, {1080, 1920});
    // The layer fills the screen, so popups that stretch to their parent cover all of it. This
    // replaces the size given on creation.
    layer->Stretch();
    engine::Transform* p = layer->transform();
    // Set before Build runs, because Build is handed only the form and must be able to find the
    // container there.
    form->popupContainer = p;
    // Without a registered implementation these popups are simply absent and the screen is built
    // all the same.
    if (IHomePopups* popups = Seam<IHomePopups>::Get()) popups->Build(*form);
    form->popupSetting = PopupSetting::Create(p);
    form->popupTicketReward = PopupTicketRewards::Create(p);
    // When nothing provides the shared popups, the form's popupShopTicket and popupSkipAds stay
    // unset, so code that opens them has to allow for that.
    if (IScreenPopups* shared = Seam<IScreenPopups>::Get()) {
        form->popupShopTicket = shared->CreatePopupShopTicket(p);
        form->popupSkipAds = shared->CreatePopupSkipAds(p);
    }
    // Above every other popup: it can open over any of them.
    form->popupNoInternet = PopupNoInternet::Create(p);
}

}  // namespace

// The scene's UIManager is placed by the scene build, which points its formHome at this screen.
void BuildHomeScene() {
    engine::Canvas* canvas = UIFactory::CreateCanvas("HomeCanvas", 0);
    engine::GameObject* screen = engine::GameObject::Create("FormHome", canvas->transform());
    // ToEdge and SideColumn anchor to this rect, so it has to match the canvas for their offsets
    // to count from the screen's edges.
    engine::EnsureRectTransform(screen)->Stretch();
    // Added before the builders because they fill its fields; a hook that AddComponent itself runs
    // would find those fields still empty.
    auto* form = screen->AddComponent<FormHome>();
    engine::Transform* root = screen->transform();
    BuildTopBar(form, root);
    BuildCentre(form, root);
    BuildLeftColumn(form, root);
    BuildRightColumn(form, root);
    // Has to stay last, so that open popups cover the buttons and columns.
    BuildPopups(form, root);
}
