/*
 * Plays the sequence in which a level's collected points fly into the pass card and are banked.
 * Build lays out the card, the claim plate inside it and the anchors; Start launches ShowRoutine,
 * which runs the rest as timed steps. The routine reads the pending count once and uses that
 * number for the labels, the icons and the final BankWoods call, so what is shown and what is
 * banked agree. Banking comes before the level-up check, and that check before SaveData. Two flags
 * guard the outside: banked_ answers IsFinished, and canOpenPass_ holds back taps on the card.
 */
#include "battlepass/BattlePassEndGameUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battlepass/BattlePassLook.h"
#include "battlepass/BattlePassManager.h"
#include "battlepass/ItemClickToMoveUI.h"
#include "battlepass/PopupSystemBattlePass.h"
#include "engine/i18n/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/UITween.h"
#include "foundation/SoundManager.h"
#include "screens/common/GameUI.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace {

// Pads to two digits: 7 becomes "07", while 123 stays "123". The buffer has room for a 32-bit int
// with its sign.
std::string D2(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

void Show(engine::Transform* t, bool shown) {
    if (t) t->gameObject()->SetActive(shown);
}

// Runs three scale steps one after another and ends at scale 1, so repeated pulses leave no
// lasting size change.
void Pulse(engine::Transform* t, float up, float upTime, float down, float downTime, float backTime) {
    engine::Tween::NewSequence(t)
        .Append(engine::Tween::Scale(t, up, upTime))
        .Append(engine::Tween::Scale(t, down, downTime))
        .Append(engine::Tween::Scale(t, 1.0f, backTime));
}

}  // namespace

// Instance is set here as well as in Start, so Peek can find the panel before its routine has
// begun.
void BattlePassEndGameUI::Awake() { Instance = this; }

void BattlePassEndGameUI::Start() {
    Instance = this;
    StartCoroutine(ShowRoutine());
}

// Running total of points delivered once icon number `icon` (from 0) has landed, not that icon's
// own share. With 25 pending there are 10 icons and a step of 2.5: icon 0 gives 2 (2.5 to even),
// icon 1 gives 5, icon 2 gives 8 (7.5 to even) and icon 9 gives 25. With 4 pending there are 4
// icons worth one point each. Rounding the total rather than each share keeps errors from adding
// up.
int BattlePassEndGameUI::FlownAfter(int pending, int icon) {
    const int icons = std::min(pending, MAX_ICONS);
    if (icons <= 0) return 0;
    const float step = static_cast<float>(pending) / static_cast<float>(icons);
    return static_cast<int>(std::nearbyint(step * static_cast<float>(icon + 1)));  // halves to even
}

// The casts keep the division fractional: 7 of 10 fills 0.7, where integer division would give 0.
void BattlePassEndGameUI::SetProgress(int points, int request) {
    if (lblProgress) lblProgress->SetText(std::to_string(points) + "/" + std::to_string(request));
    // A tier that asks nothing shows full.
    if (imgProgress)
        imgProgress->SetFillAmount(request > 0 ? static_cast<float>(points) / static_cast<float>(request) : 1.0f);
}

engine::Routine BattlePassEndGameUI::ShowRoutine() {
    // Build places the card at its resting height, so it is moved to the start anchor before the
    // first wait to have a distance to slide.
    if (battlePassInfo && pointStart) battlePassInfo->SetPosition(pointStart->position());
    Show(woodsClaim.get(), false);
    Show(woodsMove.get(), false);
    canOpenPass_ = false;
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(0.25f);

    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) co_return;
    // Snapshot of the pending points. Drops that arrive while the icons fly change numbWoodsClaim
    // but not this value, and BankWoods later takes off exactly this much.
    const int pending = pass->numbWoodsClaim;
    if (lblNumbWoods) lblNumbWoods->SetText(std::to_string(pending));
    // No tier for the current passID means the track is finished, so the label shows the Max text
    // and a full bar instead of a fraction.
    const BattlePassModel* found = pass->FindTier(pass->State().passID);
    const int request = found ? found->requestValue : 0;
    if (lblLevel) lblLevel->SetText(D2(pass->State().passID));
    if (found) {
        SetProgress(pass->State().numbPoint, request);
    } else {
        if (lblProgress) lblProgress->SetText(engine::Localization::Get("battle_pass_max"));
        if (imgProgress) imgProgress->SetFillAmount(1);
    }
    if (battlePassInfo && pointEnd) {
        engine::Transform* info = battlePassInfo.get();
        // The claim plate appears once the card has arrived. Its canvas group starts at alpha 0
        // from Build, so it fades in while ScaleTransAnim pops its scale up.
        engine::Tween::Move(info, pointEnd->position(), 0.3f).OnComplete([this] {
            if (!woodsClaim) return;
            Show(woodsClaim.get(), true);
            if (auto* group = woodsClaim->gameObject()->GetComponent<engine::CanvasGroup>())
                engine::UITween::Fade(group, 1, 0.3f);
            ScaleTransAnim(woodsClaim.get());
        });
    }
    // Covers the 0.3 s slide and the 0.3 s pop-in that follows. The flying icons are children of
    // the claim plate, so it has to be visible and at full scale before the first one leaves.
    co_await engine::WaitForSeconds(1);

    const int icons = std::min(pending, MAX_ICONS);
    finishedFly_ = false;
    flownRemains.clear();
    const int start = pass->State().numbPoint;
    for (int i = 0; i < icons; ++i) {
        if (woodsMove) {
            // woodsMove is a hidden template: each icon is a copy under the same parent, activated
            // here, while the template stays inactive.
            engine::GameObject* copy = engine::Instantiate(*woodsMove->gameObject(), woodsMove->parent());
            engine::Transform* icon = copy->transform();
            icon->SetPosition(woodsMove->position());
            icon->SetLocalScale({1, 1, 1});
            copy->SetActive(true);
            if (!sprWoods.empty())
                if (auto* image = copy->GetComponent<engine::Image>()) image->SetSprite(sprWoods[i % sprWoods.size()]);
            SoundManager::Play(SOUND_TYPE::SCREW_INSERT);
            Pulse(icon, 1.05f, 0.1f, 0.95f, 0.05f, 0.05f);
            // Values for this icon's landing, fixed now because the callbacks run later. With 3
            // points in the tier and 25 pending, icon 0 has s = 2, so the bar will read 5 and the
            // label 23. The min and max keep the bar from passing the full sum and the label from
            // going below zero.
            const int s = FlownAfter(pending, i);
            const int counter = std::min(start + s, start + pending);
            const int remain = std::max(0, pending - s);
            const engine::Vector3 from = woodsMove->position();
            engine::Ref<engine::Transform> iconRef(icon);
            // The flight has two legs: a short hop up and to the side, which updates the remaining
            // count, then a 0.1 s pause and the move into the bar's plate. The plate's position is
            // read when the second leg is built, so it matches where the card is by then. The icon
            // is held through a Ref and tested again, as it may be gone by the time a callback
            // runs.
            engine::Tween::Move(icon, from + engine::Vector3{1, 1, 0}, 0.075f).OnComplete([this, iconRef, remain, counter, request] {
                if (lblNumbWoods) lblNumbWoods->SetText(std::to_string(remain));
                flownRemains.push_back(remain);
                if (!iconRef || !woodsOnPass) return;
                engine::Tween::NewSequence(iconRef.get())
                    .AppendInterval(0.1f)
                    .Append(engine::Tween::Move(iconRef.get(), woodsOnPass->position(), 0.15f))
                    .OnComplete([this, iconRef, remain, counter, request] {
                        SetProgress(counter, request);
                        engine::Transform* target = woodsOnPass.get();
                        // Icons leave about 0.15 s apart while this pulse takes 0.175 s, so the
                        // previous pulse can still be running. Killing it keeps two sequences from
                        // scaling the same plate.
                        engine::Tween::Kill(target);
                        engine::Tween::NewSequence(target)
                            .Append(engine::Tween::Scale(target, 1.05f, 0.05f))
                            .Append(engine::Tween::Scale(target, 0.95f, 0.075f))
                            .Append(engine::Tween::Scale(target, 1.0f, 0.05f))
                            .OnComplete([this, remain] { finishedFly_ = remain <= 0; });
                        if (iconRef) {
                            iconRef->gameObject()->SetActive(false);
                            engine::Destroy(iconRef->gameObject(), 3);
                        }
                        SoundManager::Play(SOUND_TYPE::SCREW_REMOVE);
                    });
            });
        }
        co_await engine::WaitForSeconds(0.15f);
    }
    // Waits for the last landing, but for 20 frames at most. With no icons, or when a missing
    // reference stops the flight, the flag stays false and the routine still goes on to bank.
    for (int frame = 0; frame < 20 && !finishedFly_; ++frame) co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(0.15f);

    // Banks what this panel showed; points the board added meanwhile stay pending.
    pass->BankWoods(pending);
    // Set straight after BankWoods with no wait between, so CheckEndgameClaimPoint can't see
    // banked points and an unfinished panel together.
    banked_ = true;
    // request still belongs to the tier shown at the start, so a completed tier can briefly read
    // 12/10 before the level-up step replaces it.
    SetProgress(pass->State().numbPoint, request);
    if (lblNumbWoods) lblNumbWoods->SetText("0");
    co_await engine::WaitForSeconds(0.15f);

    if (woodsClaim) {
        engine::Transform* claim = woodsClaim.get();
        engine::Tween::NewSequence(claim)
            .Append(engine::Tween::Scale(claim, 1.05f, 0.2f))
            .Append(engine::Tween::Scale(claim, 0.0f, 0.05f))
            .OnComplete([claim] { claim->gameObject()->SetActive(false); });
    }
    co_await engine::WaitForEndOfFrame();

    // Runs after banking so that the check sees the new points. passID is looked up again below,
    // because the tier found at the start may no longer be the current one.
    const bool levelUp = pass->CheckBattlePassPoint();
    co_await engine::WaitForSeconds(0.15f);
    if (levelUp) {
        Show(notifiLvUp.get(), true);
        SoundManager::Play(SOUND_TYPE::GAME_WIN);
        co_await engine::WaitForSeconds(0.15f);
        // The new tier's own requirement, or Max once every tier is done.
        if (const BattlePassModel* now = pass->FindTier(pass->State().passID)) {
            SetProgress(pass->State().numbPoint, now->requestValue);
        } else {
            if (lblProgress) lblProgress->SetText(engine::Localization::Get("battle_pass_max"));
            if (imgProgress) imgProgress->SetFillAmount(1);
        }
        if (lblLevel) lblLevel->SetText(D2(pass->State().passID));
        co_await engine::WaitForSeconds(0.25f);
        PopupSystemBattlePass::OpenByAspect();
    }
    // Saves after both the banking and the level check, so one write holds the points and the tier
    // they led to. Taps on the card are accepted from here on.
    pass->SaveData();
    canOpenPass_ = true;
    co_await engine::WaitForSeconds(0.45f);

    if (bgObj) {
        engine::GameObject* bg = bgObj.get();
        if (auto* group = bg->GetComponent<engine::CanvasGroup>())
            engine::UITween::Fade(group, 0, 0.3f).OnComplete([bg] { bg->SetActive(false); });
        else
            bg->SetActive(false);
    }
    if (battlePassInfo && pointStart) {
        engine::Transform* info = battlePassInfo.get();
        // Only the card is switched off after sliding out; the component stays, and IsFinished
        // keeps returning true.
        engine::Tween::Move(info, pointStart->position(), 0.4f).OnComplete([info] {
            info->gameObject()->SetActive(false);
        });
    }
}

// Ignores a tap until the routine has saved, and also while the card is being dragged, so moving
// the card doesn't open the popup. Opening it clears the level-up mark.
void BattlePassEndGameUI::BattlePassAction() {
    if (!canOpenPass_) return;
    if (battlePassInfo)
        if (auto* drag = battlePassInfo->gameObject()->GetComponent<ItemClickToMoveUI>(); drag && drag->isMoving) return;
    Show(notifiLvUp.get(), false);
    PopupSystemBattlePass::OpenByAspect();
}

void BattlePassEndGameUI::ScaleTransAnim(engine::Transform* target) { BattlePassLook::PopIn(target); }

void BattlePassEndGameUI::HideAndDestroy() {
    // The panel sits on its popup's root: the whole popup goes.
    engine::GameObject* go = gameObject();
    go->SetActive(false);
    engine::Destroy(go);
}

void BattlePassEndGameUI::Build(engine::GameObject& root) {
    auto* ui = root.AddComponent<BattlePassEndGameUI>();
    engine::Transform* r = root.transform();
    engine::Image* dim = UIFactory::CreateDim(r, "Bg");
    // Nearly transparent and not a raycast target, so the layer neither darkens the popup below
    // nor takes its taps.
    dim->color = Color(0, 0, 0, 0.001f);
    dim->raycastTarget = false;
    dim->gameObject()->AddComponent<engine::CanvasGroup>();
    ui->bgObj = dim->gameObject();

    ui->pointStart = BattlePassLook::Anchor(r, "PointStart", {0, 1300})->transform();
    ui->pointEnd = BattlePassLook::Anchor(r, "PointEnd", {0, 690})->transform();
    ui->pointEnd2 = BattlePassLook::Anchor(r, "PointEnd2", {0, 690})->transform();

    engine::Image* card = UIFactory::CreateImage(r, "BattlePassInfo", {0, 690}, {760, 230}, Color(0.2f, 0.22f, 0.4f, 1), 48);
    card->bottomTint = Color(0.75f, 0.75f, 0.9f, 1);
    card->borderColor = BattlePassLook::MASTER;
    card->borderWidth = 6;
    card->shadowColor = UIStyle::PANEL_SHADOW;
    card->shadowOffset = {0, -10};
    ui->battlePassInfo = card->transform();
    card->gameObject()->AddComponent<ItemClickToMoveUI>();
    auto* button = card->gameObject()->AddComponent<engine::Button>();
    ui->btnBattlePass = button;
    GameUI::OnClick(button, engine::Ref<BattlePassEndGameUI>(ui), &BattlePassEndGameUI::BattlePassAction);
    engine::Transform* c = card->transform();

    GameUI::Label(c, "Title", "battle_pass_title", 40, {60, 70}, {520, 56}, UIStyle::TEXT_LIGHT);
    engine::Image* tier = BattlePassLook::Disc(c, "Tier", "", {-290, 0}, 130, BattlePassLook::NAVY);
    ui->lblLevel = GameUI::Number(tier->transform(), "Level", "00", 56, {0, 2}, {120, 70}, UIStyle::TEXT_LIGHT);
    ui->imgProgress = BattlePassLook::Bar(c, "Bar", {60, -10}, {480, 58}, BattlePassLook::WOOD);
    ui->lblProgress = GameUI::Number(c, "Progress", "0/0", 34, {60, -10}, {460, 50}, UIStyle::TEXT_LIGHT);
    ui->woodsOnPass = BattlePassLook::Plate(c, "WoodsOnPass", {-170, -10}, 90)->transform();

    engine::Image* claim = UIFactory::CreateImage(c, "WoodsClaim", {60, -80}, {230, 64}, Color(0.1f, 0.12f, 0.22f, 0.8f), 32);
    claim->raycastTarget = false;
    auto* claimGroup = claim->gameObject()->AddComponent<engine::CanvasGroup>();
    claimGroup->alpha = 0;
    BattlePassLook::Plate(claim->transform(), "Icon", {-70, 0}, 70);
    ui->lblNumbWoods = GameUI::Number(claim->transform(), "NumbWoods", "0", 38, {40, 0}, {130, 56}, UIStyle::TEXT_LIGHT);
    ui->woodsClaim = claim->transform();
    // Sits inside the claim plate, so the copies made from it share that plate's fade and scale.
    ui->woodsMove = BattlePassLook::Plate(claim->transform(), "WoodsMove", {-70, 0}, 70)->transform();
    ui->woodsMove->gameObject()->SetActive(false);
    // The routine picks sprites by index modulo this list's size, so one entry serves every icon
    // and an empty list leaves the template's sprite.
    ui->sprWoods = {"wood"};

    engine::Image* up = BattlePassLook::Disc(c, "NotifiLvUp", "up", {-230, 70}, 60, UIStyle::PRIMARY);
    ui->notifiLvUp = up->transform();
    up->gameObject()->SetActive(false);
}
