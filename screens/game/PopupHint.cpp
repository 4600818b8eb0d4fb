/*
 * Shows the board's suggested move: it marks the two holes on the board, darkens the screen around
 * them and tells the player what to do. Create builds the widgets and leaves the popup hidden;
 * enabling it then blocks play and calls ShowHint. ShowHint asks BoardHint for a move, hands its
 * holes to the marker and lets PlaceSpotlight fit the opening and the text panel to them. Close
 * lifts the block and resumes the game, but leaves the marker as it is.
 */
#include "screens/game/PopupHint.h"

#include <algorithm>
#include <optional>

#include "board/BoardHint.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Level.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/CutOut.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/PopupEffect.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"
#include "screens/game/HintMarker.h"

namespace {

constexpr engine::Vector2 PANEL_SIZE{860, 470};

// A world point in the units of the canvas, from its bottom-left corner.
engine::Vector2 ToCanvas(engine::Canvas* canvas, engine::Vector3 world) {
    // With no main camera the point falls on the canvas corner. The y axis is flipped before
    // ScreenToCanvas: on a screen 1920 high, y 500 is passed on as 1420.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {0, 0};
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return canvas->ScreenToCanvas({screen.x, static_cast<float>(engine::Renderer::screenHeight()) - screen.y});
}

}  // namespace

// Close is the counterpart that clears blockPlay, so hiding the popup without it would leave play
// blocked.
void PopupHint::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = true;
    if (hintImg) hintImg->SetNativeSize();
    ShowHint();
}

bool PopupHint::ShowHint() {
    Level* level = Level::Instance.get();
    const std::optional<BoardHint::Move> move = level ? BoardHint::NextMove(level) : std::nullopt;
    HintMarker* drawing = HintMarker::Ensure(marker);
    // A missing level, no move and a hole that FindHole does not return all end in the same branch
    // below.
    Hole* from = move ? BoardHint::FindHole(*level, move->fromHole) : nullptr;
    Hole* to = move ? BoardHint::FindHole(*level, move->toHole) : nullptr;
    if (!from || !to) {
        drawing->Hide();
        if (hintText) hintText->SetAllParam("", "hint_none");
        PlaceSpotlight(false);
        return false;
    }
    // Show must come before PlaceSpotlight, which reads the two holes back from the marker.
    drawing->Show(from, to);
    if (hintText) hintText->SetAllParam("", "hint_move");
    PlaceSpotlight(true);
    return true;
}

void PopupHint::PlaceSpotlight(bool shown) {
    engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    if (!spotlight || !dim || !canvas) return;
    const engine::Vector2 size = canvas->canvasSize();
    // Without a move the box stays a single point in the middle of the canvas, so the opening has
    // no size.
    engine::Vector2 lo(size.x / 2, size.y / 2), hi = lo;
    if (shown && marker && marker->From() && marker->To()) {
        lo = {1e9f, 1e9f};
        hi = {-1e9f, -1e9f};
        for (Hole* hole : {marker->From(), marker->To()}) {
            const engine::Vector3 p = hole->transform()->position();
            // The four corners around each hole are projected and the box grows to hold them. The
            // margin is in world units, so the opening follows the camera's scale.
            for (float dx : {-SPOT_MARGIN, SPOT_MARGIN})
                for (float dy : {-SPOT_MARGIN, SPOT_MARGIN}) {
                    const engine::Vector2 c = ToCanvas(canvas, {p.x + dx, p.y + dy, 0});
                    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
                    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
                }
        }
    }
    const engine::Vector2 centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2);
    spotlight->Place({0, 0}, {0.5f, 0.5f}, centre, {hi.x - lo.x, hi.y - lo.y});
    // The dim is a child of the spotlight and moves with it, so it is shifted back to keep
    // covering the canvas. On a 1080 by 1920 canvas with the centre at (300, 500) the offset is
    // (240, 460), which lands on the middle, (540, 960).
    dim->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {size.x / 2 - centre.x, size.y / 2 - centre.y}, size);
    // The panel keeps clear of the spotlight: at the top of the screen when the move is low, else low.
    if (panel) {
        const float bottom = -size.y / 2 + GameUI::BANNER_SPACE + GameUI::BOOSTER_SLOT.y + PANEL_SIZE.y / 2 + 20;
        // On a canvas 1920 high this is 960 - 235 - 140 = 585, which leaves 140 above the panel.
        // With no move the centre sits exactly at half height, so the test below picks the low
        // place.
        const float top = size.y / 2 - PANEL_SIZE.y / 2 - 140;
        panel->SetAnchoredPosition({0, centre.y < size.y / 2 ? top : bottom});
    }
}

void PopupHint::Close() {
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
    if (FormGame* form = FormGame::Current()) {
        form->isBlockPlay = false;
        form->ResumeGame();
    }
    if (popupGO) popupGO->SetActive(false);
    UIFeedback::Click();
    UIFeedback::Vibrate();
}

PopupHint* PopupHint::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupHint", PANEL_SIZE, "booster_hint");
    auto* popup = frame.root->AddComponent<PopupHint>();
    popup->popupGO = frame.root;
    engine::Transform* root = frame.root->transform();
    // The frame's dim gives way to one with a spotlight on the move.
    if (engine::Transform* plain = root->Find("Dim")) plain->gameObject()->SetActive(false);
    engine::RectTransform* spot = engine::UIFactory::CreateRect(root, "Spotlight", {0, 0}, {0, 0});
    spot->transform()->SetSiblingIndex(1);
    auto* rim = spot->gameObject()->AddComponent<engine::Image>();
    rim->color = engine::Color(1, 1, 1, 0);
    rim->cornerRadius = 60;
    rim->raycastTarget = false;
    popup->spotlight = spot;
    engine::RectTransform* cut = engine::UIFactory::CreateRect(spot->transform(), "Dim", {0, 0}, {0, 0});
    auto* shade = cut->gameObject()->AddComponent<CutOut>();
    shade->color = engine::UIStyle::DIM;
    popup->dim = cut;

    engine::Transform* panel = frame.panel->transform();
    popup->panel = engine::RectTransform::Of(panel);
    if (auto* effect = frame.panel->gameObject()->AddComponent<PopupEffect>()) {
        effect->popupTf = panel;
        effect->scaleTarget = 1;
    }
    engine::Image* bulb =
        engine::UIFactory::CreateImage(panel, "HintImg", {-300, 10}, {128, 128}, engine::UIStyle::ACCENT);
    bulb->SetSprite("icon/hint");
    bulb->raycastTarget = false;
    popup->hintImg = bulb;
    // The label's formatter is kept, not its text, so that ShowHint can switch the line by its
    // key.
    popup->hintText = GameUI::Label(panel, "HintText", "hint_move", engine::UIStyle::BODY_SIZE, {80, 10}, {560, 170},
                                    engine::UIStyle::TEXT_DARK, false)
                          ->gameObject()
                          ->GetComponent<LocalizeStringFormatter>();
    engine::Ref<PopupHint> self(popup);
    GameUI::Button(panel, "Close", "ok", {0, -150}, {400, 130}, engine::UIStyle::PRIMARY)->onClick.AddListener([self] {
        if (self) self->Close();
    });
    frame.root->SetActive(false);
    return popup;
}
