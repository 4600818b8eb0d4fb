/*
 * Advances the chest bar by one step on each showing and decides what comes next. Enabling the
 * popup runs SetupTicketTarget, which works out the step from the player's record, stores the new
 * count and starts the fill animation. When the animation ends, CheckChestRewards reads isTicket:
 * a bar that is not full brings up the continue button, a full one swaps the closed box for the
 * open one and, after a delay, opens the chest prize popup. Since the count moves on with each
 * enabling, the popup should be shown once per win.
 */
#include "screens/game/PopupLevelChest.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/UIManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGame.h"
#include "screens/game/PopupChestPrize.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

void PopupLevelChest::OnEnable() {
    GameUI::PlayShow(gameObject());
    SetupTicketTarget();
}

void PopupLevelChest::ShowProgress(int count, int target) {
    if (ticketText) ticketText->SetText(std::to_string(count) + "/" + std::to_string(target));
}

void PopupLevelChest::SetupTicketTarget() {
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    isTicket = false;
    if (boxTicket) boxTicket->SetActive(true);
    if (openBoxTicket) openBoxTicket->SetActive(false);
    if (continueBtn) continueBtn->SetActive(false);
    const int target = data->levelChestCountId == 0 ? FIRST_TARGET : TARGET;
    // Older records may hold a count at or past the target (or below zero): the bar shows its last step.
    int shown = data->ticketChestCount;
    if (shown >= target) shown = target - 1;
    if (shown < 0) shown = 0;
    ShowProgress(shown, target);
    if (ticketFill) {
        // The cast comes before the division, which would otherwise be done in integers and give 0
        // for every step short of full.
        ticketFill->SetLocalScale({static_cast<float>(shown) / target, 1, 1});
        engine::Ref<PopupLevelChest> self(this);
        // The bar starts at the old share and grows to the new one, while the text changes only at
        // the end: with 1 of 3 stored it reads 1/3 during the fill, then 2/3. The popup may be
        // gone by then, hence the check on self.
        engine::Tween::ScaleX(ticketFill.get(), static_cast<float>(shown + 1) / target, FILL_SECONDS)
            .OnComplete([self, shown, target] {
                if (!self) return;
                self->ShowProgress(shown + 1, target);
                self->CheckChestRewards();
            });
    }
    // The count is stored at once, without waiting for the animation. The step that fills the bar
    // is not stored here: with 2 of 3 the record stays at 2 and isTicket is set, which the
    // callback above reads when the fill ends.
    if (shown + 1 < target)
        data->ticketChestCount = shown + 1;
    else
        isTicket = true;
}

void PopupLevelChest::CheckChestRewards() {
    if (!isTicket && !isSkin) {
        if (continueBtn) continueBtn->SetActive(true);
        return;
    }
    if (boxTicket) boxTicket->SetActive(false);
    if (openBoxTicket) openBoxTicket->SetActive(true);
    // The form is looked up when the delay is over, not captured now, so a screen that has gone by
    // then is simply skipped. SetupAuto picks the prize before the popup is opened.
    engine::Tween::DelayedCall(this, PRIZE_DELAY, [] {
        FormGame* form = FormGame::Current();
        if (!form || !form->popupChestPrize) return;
        form->popupChestPrize->SetupAuto();
        form->OpenPopupChestPrize();
    });
}

// The chest count needs no update here, as SetupTicketTarget has already stored it.
void PopupLevelChest::Continue() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    UIManager::GoToScene(static_cast<int>(Scene::Game));
}

bool PopupLevelChest::CheckSkinTarget() {
    return !PopupChestPrize::LockedBaseplates().empty() || !PopupChestPrize::LockedScrews().empty();
}

namespace {

// A chest drawn from icons: a gift box, or the box opened with its glow.
engine::GameObject* Chest(engine::Transform* parent, const std::string& name, bool open) {
    // Both chests share one place and size, so that hiding one and showing the other looks like
    // the box opening.
    engine::RectTransform* holder = UIFactory::CreateRect(parent, name, {0, 170}, {320, 320});
    if (open) {
        engine::Image* glow =
            UIFactory::CreateImage(holder->transform(), "Glow", {0, 0}, {320, 320}, Color(1, 0.88f, 0.45f, 0.6f));
        glow->SetSprite("soft_circle");
        glow->raycastTarget = false;
        GameUI::Icon(holder->transform(), "Sparkle", "star", {-110, 100}, 60, UIStyle::ACCENT);
        GameUI::Icon(holder->transform(), "Sparkle2", "star", {115, 80}, 44, UIStyle::ACCENT);
    } else {
        engine::Image* disc =
            UIFactory::CreateImage(holder->transform(), "Disc", {0, 0}, {260, 260}, Color(0.99f, 0.84f, 0.62f, 1), 130);
        disc->raycastTarget = false;
    }
    GameUI::Icon(holder->transform(), "Box", open ? "unlock" : "gift", {0, 0}, 150,
                 open ? UIStyle::ACCENT : UIStyle::HEADER);
    return holder->gameObject();
}

}  // namespace

PopupLevelChest* PopupLevelChest::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupLevelChest", {860, 900}, "level_chest");
    auto* popup = frame.root->AddComponent<PopupLevelChest>();
    popup->popupGO = frame.root;
    engine::Transform* panel = frame.panel->transform();
    popup->boxTicket = Chest(panel, "BoxTicket", false);
    popup->openBoxTicket = Chest(panel, "OpenBoxTicket", true);

    GameUI::Label(panel, "Desc", "level_chest_desc", UIStyle::BODY_SIZE, {0, -40}, {760, 90}, UIStyle::TEXT_DARK,
                  false);
    engine::Image* track = GameUI::Pill(panel, "Bar", {0, -150}, {620, 70}, GameUI::HUD_DARK);
    engine::RectTransform* fill = UIFactory::CreateRect(track->transform(), "Fill", {0, 0}, {600, 52});
    // Anchor and pivot lie on the left edge, so scaling x makes the bar grow to the right. At 600
    // wide and 10 in, it leaves 10 free at each end of the 620 track.
    fill->Place({0, 0.5f}, {0, 0.5f}, {10, 0}, {600, 52});
    engine::Image* fillFace = UIFactory::CreateImage(fill->transform(), "Face", {0, 0}, {600, 52}, UIStyle::ACCENT, 26);
    engine::RectTransform::Of(fillFace->transform())->Stretch();
    fillFace->raycastTarget = false;
    popup->ticketFill = fill->transform();
    popup->ticketText = GameUI::Number(track->transform(), "Count", "0/3", 44, {0, 0}, {300, 64}, UIStyle::TEXT_LIGHT);

    engine::Button* next =
        GameUI::Button(panel, "Continue", "continue", {0, -320}, {520, 150}, UIStyle::PRIMARY, "play");
    GameUI::OnClick(next, engine::Ref<PopupLevelChest>(popup), &PopupLevelChest::Continue);
    popup->continueBtn = next->gameObject();
    // Stays hidden until CheckChestRewards finds that the bar is not full.
    next->gameObject()->SetActive(false);
    frame.root->SetActive(false);
    return popup;
}
