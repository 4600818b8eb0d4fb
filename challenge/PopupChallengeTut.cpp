/*
 * Builds and shows a small picture lesson over the challenge: two rows of coloured tiles, one
 * before and one after a move, then a closing line of text. Create lays everything out once and
 * leaves it inactive; switching the object on runs OnEnable, which plays the opening. The button
 * leads to Close, which hands the game back to the form and hides the popup again.
 */
#include "challenge/PopupChallengeTut.h"

#include "challenge/FormChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace {

// One step of the tutorial's little picture: a coloured tile with its socket, and the screw on it (if any).
void Tile(engine::Transform* parent, const std::string& name, float x, Color tile, const Color* screw, bool lifted) {
    engine::Image* face = UIFactory::CreateImage(parent, name, {x, 0}, {150, 150}, tile, 28);
    face->borderColor = UIStyle::Darker(tile, 0.75f);
    face->borderWidth = 6;
    face->raycastTarget = false;
    engine::Image* socket = UIFactory::CreateImage(face->transform(), "Socket", {0, 0}, {70, 70}, Color(0.08f, 0.09f, 0.12f, 1), 35);
    socket->raycastTarget = false;
    // A null screw leaves the bare socket; the colour comes by pointer so that it can be absent.
    if (!screw) return;
    // Lifted, the 116-high screw covers -12 to 104 while the socket spans -35 to 35, so a strip of
    // the socket shows below it.
    engine::Image* head = UIFactory::CreateImage(face->transform(), "Screw", {0, lifted ? 46.0f : 0.0f}, {116, 116}, *screw);
    head->SetSprite("screw");
    head->preserveAspect = true;
    head->raycastTarget = false;
}

}  // namespace

void PopupChallengeTut::OnEnable() { GameUI::PlayShow(gameObject()); }

void PopupChallengeTut::Close() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    // With no current form there is no game to resume, but the popup still hides.
    if (FormChallenge* form = FormChallenge::Current()) form->ResumeGame();
    if (popupGO) popupGO->SetActive(false);
}

// Returns the popup inactive, so the caller has to switch on popupGO to show it.
PopupChallengeTut* PopupChallengeTut::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupChallengeTut", {900, 1120}, "challenge_tut_title");
    frame.root->SetActive(false);  // hidden before its component, which then wakes when first shown
    auto* popup = frame.root->AddComponent<PopupChallengeTut>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();

    const Color red(0.93f, 0.36f, 0.36f, 1), blue(0.32f, 0.58f, 0.95f, 1);
    engine::RectTransform* first = UIFactory::CreateRect(panel, "Lift", {0, 330}, {700, 180});
    // Before the move: the red screw is lifted off the blue tile, and the red tile on the right is
    // empty.
    Tile(first->transform(), "Red", -170, red, &blue, false);
    Tile(first->transform(), "Blue", 0, blue, &red, true);
    Tile(first->transform(), "Empty", 170, red, nullptr, false);
    GameUI::Icon(first->transform(), "Tap", "up", {0, 130}, 54, UIStyle::ACCENT);
    GameUI::Label(panel, "Step1", "challenge_tut_1", 40, {0, 200}, {780, 70}, UIStyle::TEXT_DARK, false);

    engine::RectTransform* second = UIFactory::CreateRect(panel, "Move", {0, 20}, {700, 180});
    // After the move: the blue tile is bare and the red screw sits on the red tile. The arrow at x
    // 85 is halfway between their centres, 0 and 170.
    Tile(second->transform(), "Red", -170, red, &blue, false);
    Tile(second->transform(), "Blue", 0, blue, nullptr, false);
    Tile(second->transform(), "Full", 170, red, &red, false);
    GameUI::Icon(second->transform(), "Arrow", "right", {85, 110}, 54, UIStyle::ACCENT);
    GameUI::Label(panel, "Step2", "challenge_tut_2", 40, {0, -110}, {780, 70}, UIStyle::TEXT_DARK, false);

    GameUI::Icon(panel, "Star", "star", {0, -215}, 70, UIStyle::ACCENT);
    GameUI::Label(panel, "Step3", "challenge_tut_3", 40, {0, -300}, {780, 110}, UIStyle::TEXT_DARK, false);

    engine::Ref<PopupChallengeTut> self(popup);
    GameUI::OnClick(GameUI::Button(panel, "Close", "challenge_tut_ok", {0, -460}, {520, 140}, UIStyle::PRIMARY, "check"),
                    self, &PopupChallengeTut::Close);
    return popup;
}
