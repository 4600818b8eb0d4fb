/*
 * Bakes the day-cell sprites and assembles the calendar popup's object tree in code. Create makes
 * an inactive root, adds the popup component to it, and then hangs the frame, milestone bar, day
 * grid and action buttons below it. The builders share the popup object: those after the frame
 * store in its fields the images, texts and objects they make, and clicks are wired through
 * engine::Ref handles to the popup or to a cell. The frame has to come first because it returns
 * the panel that the others use as parent.
 */
#include "challenge/PopupDailyChallenge.h"

#include <algorithm>
#include <cmath>

#include "challenge/ChallengeBtn.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteBaker.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/popup/PopupController.h"

using engine::Color;
using engine::SpriteBaker;
using engine::Transform;
using engine::UIFactory;
using engine::UIStyle;
using engine::Vector2;

namespace {

// Pitch minus size leaves an 8-unit gap both ways: 126 - 118 across and 108 - 100 down. Seven
// columns take 7 * 126 = 882 of the panel's 1000 units. BakeCell repeats the 118:100 shape as half
// extents 0.59 and 0.5, so a new cell shape has to be entered there too.
constexpr float CELL_W = 118, CELL_H = 100;
constexpr float PITCH_X = 126, PITCH_Y = 108;
// Centre height of the first row of days; the weekday names sit 70 above it and the other rows are
// counted down from it.
constexpr float GRID_TOP = 180;
constexpr float BAR_WIDTH = 700;

// Signed distance from p to the edge of a rounded box centred on the origin: negative inside, zero
// on the edge, positive outside. For the cell shape, half (0.59, 0.5) and radius 0.16, the centre
// gives q = (-0.43, -0.34), so the result is -0.34 - 0.16 = -0.5, the distance to the top or
// bottom edge.
float RoundedBox(Vector2 p, Vector2 half, float radius) {
    Vector2 q(std::abs(p.x) - half.x + radius, std::abs(p.y) - half.y + radius);
    Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distance from p to the stretch between a and b. The projection t is clamped to 0..1 so points
// beyond an end measure to that end, which gives strokes round caps; the 1e-6 floor avoids
// dividing by zero when a equals b.
float Segment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float t = std::clamp(Vector2::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-6f), 0.0f, 1.0f);
    return (p - (a + ab * t)).magnitude();
}

// A day cell's face: a rounded tile lit from the top, with a rim; the won look carries a tick.
void BakeCell(const std::string& name, Color face, Color rim, bool tick) {
    // A sprite name is baked once; later popups reuse it. Changed colours under a name that is
    // already registered therefore have no effect.
    if (engine::Sprites::Has(name)) return;
    SpriteBaker::Options options;
    options.min = Vector2(-0.59f, -0.5f);
    options.max = Vector2(0.59f, 0.5f);
    options.pad = 0.04f;
    options.pixelsPerUnit = {120, 60};
    engine::Sprites::Register(
        name, SpriteBaker::Bake(
                  name, [](Vector2 p) { return RoundedBox(p, {0.59f, 0.5f}, 0.16f); },
                  [face, rim, tick](Vector2 p, float d) {
                      // The weight runs from 0 at the bottom (p.y = -0.5) to 1 at the top, where
                      // the face is 8% brighter. The channels are capped at 1, since 0.97 * 1.08
                      // would already give about 1.05.
                      Color c = SpriteBaker::Mix(face, Color(std::min(1.0f, face.r * 1.08f), std::min(1.0f, face.g * 1.08f),
                                                             std::min(1.0f, face.b * 1.08f), face.a),
                                                 std::clamp(0.5f + p.y, 0.0f, 1.0f));
                      // d is negative inside the tile, so the rim colour is full within 0.03 of
                      // the edge and has faded out by 0.06 inwards.
                      c = SpriteBaker::Mix(c, rim, SpriteBaker::SmoothStep(-0.06f, -0.03f, d));
                      if (tick) {
                          // The tick is two strokes that meet at (0.32, -0.38), in the lower right
                          // corner so that the day number in the middle stays readable. Taking the
                          // smaller distance joins them into one shape, white up to 0.03 from the
                          // line and gone at 0.05.
                          float mark = std::min(Segment(p, {0.22f, -0.28f}, {0.32f, -0.38f}),
                                                Segment(p, {0.32f, -0.38f}, {0.5f, -0.16f}));
                          c = SpriteBaker::Mix(c, Color(1, 1, 1, 1), 1 - SpriteBaker::SmoothStep(0.03f, 0.05f, mark));
                      }
                      return c;
                  },
                  options));
}

void RegisterCellLooks() {
    BakeCell("challenge_cell_open", Color(1, 0.97f, 0.9f, 1), Color(0.86f, 0.76f, 0.6f, 1), false);
    BakeCell("challenge_cell_later", Color(0.86f, 0.86f, 0.88f, 1), Color(0.74f, 0.74f, 0.78f, 1), false);
    BakeCell("challenge_cell_chosen", Color(1, 0.72f, 0.25f, 1), Color(0.86f, 0.46f, 0.12f, 1), false);
    BakeCell("challenge_cell_done", Color(0.47f, 0.8f, 0.4f, 1), Color(0.3f, 0.6f, 0.26f, 1), true);
}

// The frame of the home popups: a dim, the panel with its ribbon and close button, the show animation.
engine::Image* BuildCalendarFrame(PopupDailyChallenge& popup, engine::GameObject* root) {
    engine::EnsureRectTransform(root)->Stretch();
    UIFactory::CreateDim(root->transform(), "Dim");
    engine::Image* panel = UIFactory::CreatePanel(root->transform(), "Panel", {0, 100}, {1000, 1340});
    Transform* p = panel->transform();
    engine::Image* header = UIFactory::CreateImage(p, "Header", {0, 670}, {720, 140}, UIStyle::HEADER, 60);
    header->shadowColor = UIStyle::PANEL_SHADOW;
    header->borderColor = UIStyle::Darker(UIStyle::HEADER);
    header->borderWidth = 6;
    GameUI::Label(header->transform(), "Title", "daily_challenge_title", UIStyle::TITLE_SIZE, {0, 4}, {640, 110},
                  UIStyle::TEXT_LIGHT);
    engine::Ref<PopupDailyChallenge> self(&popup);
    GameUI::OnClick(UIFactory::CreateIconButton(p, "Close", "close", {450, 650}, 120, UIStyle::DANGER), self,
                    &PopupDailyChallenge::Close);
    auto* anim = panel->gameObject()->AddComponent<engine::UIAnimator>();
    BaseGame::PopupController::AddDefaultStates(anim);
    // The controller sits on the root while the animator sits on the panel, so the show animation
    // is tied to the panel and not to the dim behind it. The two are linked by hand here.
    auto* controller = root->AddComponent<BaseGame::PopupController>();
    controller->_anim = anim;
    controller->curPopupType = BaseGame::PopupController::PoopupType::PopupFullScene;
    return panel;
}

// Makes a hint bubble that starts hidden and takes no pointer input, so it cannot block the
// buttons under it. The caller keeps the returned object in order to show it later.
engine::GameObject* Bubble(Transform* parent, const std::string& name, Vector2 position, const std::string& term) {
    engine::Image* bubble = UIFactory::CreateImage(parent, name, position, {560, 150}, GameUI::HUD_DARK, 30);
    bubble->raycastTarget = false;
    GameUI::Label(bubble->transform(), "Text", term, 32, {0, 0}, {520, 130}, UIStyle::TEXT_LIGHT, false);
    bubble->gameObject()->SetActive(false);
    return bubble->gameObject();
}

void BuildMilestones(PopupDailyChallenge& popup, Transform* panel) {
    engine::Ref<PopupDailyChallenge> self(&popup);
    engine::RectTransform* row = UIFactory::CreateRect(panel, "Milestones", {-40, 390}, {BAR_WIDTH, 200});
    engine::Image* track = UIFactory::CreateImage(row->transform(), "Track", {0, 0}, {BAR_WIDTH, 36},
                                                  Color(0.2f, 0.22f, 0.33f, 0.25f), 18);
    track->raycastTarget = false;
    engine::Image* fill = UIFactory::CreateImage(track->transform(), "Fill", {-BAR_WIDTH / 2, 0}, {BAR_WIDTH, 36},
                                                 UIStyle::PRIMARY, 18);
    // With the pivot on the left edge, the bar keeps its left end in place when its width changes.
    // The position is set again afterwards because it now refers to that left end: -350 is where
    // the 700-wide track begins.
    fill->rectTransform()->SetPivot({0, 0.5f});
    fill->rectTransform()->SetAnchoredPosition({-BAR_WIDTH / 2, 0});
    fill->raycastTarget = false;
    popup.fillProgress = fill;
    for (int k = 0; k < PopupDailyChallenge::MILESTONE_COUNT; ++k) {
        // Milestones stand a fifth of the bar apart: k = 0 is at -350 + 140 = -210 and k = 4 at
        // 350, the right end. The 0.2 is not derived from MILESTONE_COUNT, so a different count
        // needs a new factor here.
        const float x = -BAR_WIDTH / 2 + BAR_WIDTH * 0.2f * static_cast<float>(k + 1);
        const bool last = k == PopupDailyChallenge::MILESTONE_COUNT - 1;
        engine::Button* gift = UIFactory::CreateIconButton(row->transform(), "Gift" + std::to_string(k), "gift", {x, 0},
                                                           last ? 100.0f : 84.0f, last ? UIStyle::HEADER : UIStyle::ACCENT);
        // The last gift is larger, has its own colour and opens the second description bubble's
        // handler instead of the shared one.
        GameUI::OnClick(gift, self, last ? &PopupDailyChallenge::OpenDesGift2 : &PopupDailyChallenge::OpenDesGift);
        // Gifts and ticks are appended in the same pass, so index k in allTargetGos,
        // allTargetTicks and allProgressTarget means the same milestone.
        popup.allTargetGos.emplace_back(gift->gameObject());
        engine::Image* tick = UIFactory::CreateImage(row->transform(), "Tick" + std::to_string(k), {x, 0}, {80, 80},
                                                     UIStyle::PRIMARY, 40);
        tick->borderColor = Color(1, 1, 1, 0.9f);
        tick->borderWidth = 5;
        tick->raycastTarget = false;
        GameUI::Icon(tick->transform(), "Icon", "check", {0, 0}, 46, UIStyle::TEXT_LIGHT);
        tick->gameObject()->SetActive(false);
        popup.allTargetTicks.emplace_back(tick->gameObject());
        // allProgressTarget has to be filled before the build and hold at least MILESTONE_COUNT
        // values, because its numbers are turned into labels here.
        const std::string target = std::to_string(popup.allProgressTarget[static_cast<size_t>(k)]);
        GameUI::Number(row->transform(), "Target" + std::to_string(k), target, 34, {x, -72}, {90, 44}, UIStyle::TEXT_DARK);
    }
    engine::Image* skinDisc = UIFactory::CreateImage(panel, "MonthSkin", {420, 390}, {130, 130},
                                                     Color(1, 0.86f, 0.45f, 0.6f), 65);
    skinDisc->raycastTarget = false;
    engine::Image* skin = UIFactory::CreateImage(skinDisc->transform(), "Skin", {0, 0}, {100, 100});
    skin->preserveAspect = true;
    skin->raycastTarget = false;
    popup.skinImage = skin;
    popup.descGift = Bubble(panel, "DescGift", {-60, 260}, "challenge_gift_desc");
    popup.descGift2 = Bubble(panel, "DescGift2", {200, 260}, "challenge_gift_desc2");
}

void BuildGrid(PopupDailyChallenge& popup, Transform* panel) {
    for (int c = 0; c < 7; ++c)
        GameUI::Label(panel, "Weekday" + std::to_string(c), "weekday_" + std::to_string(c), 32,
                      {(static_cast<float>(c) - 3) * PITCH_X, GRID_TOP + 70}, {PITCH_X, 50}, UIStyle::TEXT_DARK);
    // The grid is centred on the panel's origin, so cell positions and the weekday labels, which
    // hang directly on the panel, use the same coordinates.
    engine::RectTransform* grid = UIFactory::CreateRect(panel, "Grid", {0, 0}, {7 * PITCH_X, 6 * PITCH_Y});
    for (int i = 0; i < PopupDailyChallenge::CELL_COUNT; ++i) {
        // Column is i % 7 and row is i / 7, with column 3 in the middle. Cell 10 is column 3, row
        // 1, which puts it at x = 0, y = 180 - 108 = 72. A sixth row lies at -360 with its lower
        // edge at -410, still above the top of the action buttons at -435.
        const float x = (static_cast<float>(i % 7) - 3) * PITCH_X;
        const float y = GRID_TOP - static_cast<float>(i / 7) * PITCH_Y;
        engine::Button* button = UIFactory::CreateButton(grid->transform(), "Cell" + std::to_string(i), "", {x, y},
                                                         {CELL_W, CELL_H}, UIStyle::PANEL);
        engine::GameObject* go = button->gameObject();
        auto* cell = go->AddComponent<ChallengeBtn>();
        // The number given here is the cell's place in the grid, counted from 0 at the top left,
        // and not a day of the month.
        cell->levelID = i;
        cell->btn = button;
        cell->spriteImg = go->GetComponent<engine::Image>();
        if (cell->spriteImg) {
            // White replaces the panel colour the button was created with, so that it does not
            // tint the baked face.
            cell->spriteImg->color = Color::white();
            cell->spriteImg->SetSprite(popup.notDoneSpr);
        }
        // The text is looked up by the child name "Label"; without such a child dayText stays
        // null, so users of it have to allow for that.
        engine::Transform* label = go->transform()->Find("Label");
        cell->dayText = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
        if (cell->dayText) {
            cell->dayText->color = UIStyle::TEXT_DARK;
            cell->dayText->fontSize = 42;
        }
        // The badge reaches 46 + 15 = 61 across and 38 + 15 = 53 up from the centre, so it pokes
        // slightly over the cell's corner at (59, 50).
        engine::Image* badge = UIFactory::CreateImage(go->transform(), "Noti", {46, 38}, {30, 30}, UIStyle::DANGER, 15);
        badge->raycastTarget = false;
        badge->gameObject()->SetActive(false);
        cell->noti = badge->gameObject();
        // A click goes to the cell's own ChooseDaily, so the handler knows which day was pressed
        // without an index being passed.
        engine::Ref<ChallengeBtn> ref(cell);
        GameUI::OnClick(button, ref, &ChallengeBtn::ChooseDaily);
        // Appended in grid order, so a position in this list equals the cell's levelID set above.
        popup.allChallengeBtns.emplace_back(cell);
    }
}

void BuildActions(PopupDailyChallenge& popup, Transform* panel) {
    engine::Ref<PopupDailyChallenge> self(&popup);
    // Play, the done pill and the ticket/ad pair share this one spot. Only Play is left active by
    // the build; whoever shows another of them has to hide the rest, or they overlap.
    const float y = -510;
    engine::Button* play = GameUI::Button(panel, "Play", "play", {0, y}, {560, 150}, UIStyle::PRIMARY, "play");
    GameUI::OnClick(play, self, &PopupDailyChallenge::PlayDailyChallenge);
    popup.playBtn = play->gameObject();

    engine::Image* done = GameUI::Pill(panel, "Done", {0, y}, {560, 130}, UIStyle::Darker(UIStyle::PRIMARY, 0.9f));
    GameUI::Icon(done->transform(), "Icon", "check", {-200, 0}, 60, UIStyle::TEXT_LIGHT);
    GameUI::Label(done->transform(), "Text", "challenge_day_done", 46, {40, 0}, {420, 100}, UIStyle::TEXT_LIGHT);
    popup.doneBtn = done->gameObject();
    done->gameObject()->SetActive(false);

    // The pair hangs on one holder so both buttons are switched together. At -220 and 220 with a
    // width of 400 they leave a gap of 40 between them.
    engine::RectTransform* step = UIFactory::CreateRect(panel, "StepHolder", {0, y}, {900, 160});
    engine::Button* ticket = GameUI::Button(step->transform(), "Ticket", "challenge_unlock_ticket", {-220, 0}, {400, 150},
                                            UIStyle::ACCENT, "ticket");
    GameUI::OnClick(ticket, self, &PopupDailyChallenge::TicketPlayDaily);
    engine::Button* ads = GameUI::Button(step->transform(), "Ads", "watch_ad", {220, 0}, {400, 150}, UIStyle::SECONDARY,
                                         "video");
    GameUI::OnClick(ads, self, &PopupDailyChallenge::AdsPlayDaily);
    popup.stepHolder = step->gameObject();
    step->gameObject()->SetActive(false);
}

}  // namespace

PopupDailyChallenge* PopupDailyChallenge::Create(Transform* parent) {
    // The looks are registered before anything is built, because BuildGrid already hands a sprite
    // to the cells.
    RegisterCellLooks();
    engine::GameObject* root = engine::GameObject::Create("PopupDailyChallenge", parent);
    root->SetActive(false);  // the set-up runs the first time the calendar is shown
    // Added while the root is inactive, so the fields that the builders below fill in are ready
    // before the popup is first shown. The root is still inactive on return and the caller
    // activates it.
    auto* popup = root->AddComponent<PopupDailyChallenge>();
    engine::Image* panel = BuildCalendarFrame(*popup, root);
    popup->popupGO = root;
    popup->panel = panel->transform();
    Transform* p = panel->transform();

    engine::Text* month = GameUI::Label(p, "MonthYear", "month_1", 54, {0, 540}, {760, 80}, UIStyle::TEXT_DARK, true, "");
    popup->monthYearText = month;
    BuildMilestones(*popup, p);
    BuildGrid(*popup, p);
    BuildActions(*popup, p);
    return popup;
}
