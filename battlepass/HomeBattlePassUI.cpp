/*
 * Drives the home screen's battle-pass button with coroutines. Start publishes Instance and
 * launches StartRoutine, which banks pending points, waits for the configuration, fills the button
 * and picks a display by season status. A countdown that runs out has the manager check the season
 * and launches StartRoutine again, so the button follows a season change while the player stays on
 * the screen. The pass popup calls ReloadNotifi when it closes, which stops the running coroutines
 * and picks the display anew.
 */
#include "battlepass/HomeBattlePassUI.h"

#include "battlepass/BattlePassLook.h"
#include "battlepass/BattlePassManager.h"
#include "battlepass/PopupBattlePassController.h"
#include "battlepass/PopupSystemBattlePass.h"
#include "engine/i18n/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/UserConfigManager.h"
#include "screens/common/GameUI.h"
#include "screens/common/UIFeedback.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

void HomeBattlePassUI::Start() {
    Instance = this;
    StartCoroutine(StartRoutine());
}

std::string HomeBattlePassUI::ForMatTimeCounterSeason(int seconds) {
    return PopupBattlePassController::ForMatTimeCounterSeason(seconds);
}

// The bar shows completed tiers over all tiers: passID 5 of 20 gives 0.25. When no tier matches
// passID, or there are no tiers, the bar is full.
void HomeBattlePassUI::ShowProgressAndBadge() {
    BattlePassManager* pass = BattlePassManager::Peek();
    if (!pass) return;
    const BattlePassSaveModel& state = pass->State();
    if (imgProgress) {
        const int tiers = pass->TierCount();
        imgProgress->SetFillAmount(pass->FindTier(state.passID) && tiers > 0
                                       ? static_cast<float>(state.passID) / static_cast<float>(tiers)
                                       : 1.0f);
    }
    const int claimable = pass->CheckNotifiCanClaimItem();
    if (lblNumPrize) lblNumPrize->SetText(std::to_string(claimable));
    if (notifiObj) notifiObj->SetActive(claimable > 0);
}

// Status 0 and 1 each start their own countdown; any other status shows the fixed end text and
// needs no timer. StartRoutine passes false, so the pass is reopened only from ReloadNotifi.
void HomeBattlePassUI::StartCountdownByStatus(bool reopenAtEnd) {
    BattlePassManager* pass = BattlePassManager::Peek();
    if (!pass) return;
    switch (pass->State().status) {
        case 0: StartCoroutine(SeasonEndCountdown()); break;
        case 1: StartCoroutine(NextSeasonCountdown()); break;
        default:
            if (lblTime) lblTime->SetText(engine::Localization::Get("battle_pass_end"));
            // Back into the pass to settle the ended season, once per visit: a player who closes it again
            // is not held in it.
            if (reopenAtEnd && !reopenedAtEnd_ && !BattlePassManager::ClaimShown()) {
                // Set before the popup opens, because closing that popup calls ReloadNotifi and
                // comes back through this branch.
                reopenedAtEnd_ = true;
                BattlePassAction();
            }
            break;
    }
}

// Banking comes before the wait for the configuration, so pending points are saved even if the
// configuration is late or turns the pass off.
engine::Routine HomeBattlePassUI::StartRoutine() {
    co_await engine::WaitForEndOfFrame();
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) co_return;
    // Points a level left pending (the player left before the end-of-level panel banked them).
    if (pass->numbWoodsClaim > 0) {
        pass->BankWoods(pass->numbWoodsClaim);
        pass->CheckBattlePassPoint();
        pass->SaveData();
        // Cleared after saving because this routine runs again after each countdown and would
        // otherwise bank the same points twice.
        pass->numbWoodsClaim = 0;
    }
    co_await engine::WaitForEndOfFrame();
    // Polls four times a second, since the configuration object may not exist yet or may still be
    // loading.
    while (true) {
        UserConfigManager* config = UserConfigManager::Peek();
        if (config && config->isGetData) break;
        co_await engine::WaitForSeconds(0.25f);
    }
    // With the pass off, the routine ends here and no countdown starts.
    if (!pass->BattlePassConfigEnable()) {
        if (btnBattlePass) btnBattlePass->SetActive(false);
        co_return;
    }
    if (btnBattlePass) btnBattlePass->SetActive(true);
    ShowProgressAndBadge();
    StartCountdownByStatus(false);
}

void HomeBattlePassUI::ReloadNotifi() {
    ShowProgressAndBadge();
    // Ends the countdown already running, so that two of them never write the time label together.
    StopAllCoroutines();
    if (btnBattlePass) btnBattlePass->SetActive(true);
    StartCountdownByStatus(true);
}

void HomeBattlePassUI::BattlePassAction() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    PopupSystemBattlePass::OpenByAspect();
}

engine::Routine HomeBattlePassUI::SeasonEndCountdown() {
    co_await engine::WaitForEndOfFrame();
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) co_return;
    // GetTimeRemain covers the break days too, so they are taken off to count to the end of play.
    // With 500000 seconds left and timeBreak 2, 500000 - 172800 = 327200 seconds remain, shown as
    // "3d18h".
    double remain = pass->GetTimeRemain() + static_cast<double>(pass->Season().timeBreak * -24.0f * 60.0f * 60.0f);
    while (remain > 0) {
        if (lblTime) lblTime->SetText(ForMatTimeCounterSeason(static_cast<int>(remain)));
        co_await engine::WaitForSeconds(1);
        remain -= 1;
    }
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(1);
    // The season is checked before StartRoutine runs, because StartRoutine chooses its display
    // from the resulting status.
    pass->CheckBattlePassSeason();
    co_await engine::WaitForEndOfFrame();
    StartCoroutine(StartRoutine());
}

engine::Routine HomeBattlePassUI::NextSeasonCountdown() {
    co_await engine::WaitForEndOfFrame();
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) co_return;
    // Here the break days stay in, since the target is the start of the next season.
    double remain = pass->GetTimeRemain();
    // Above a day the text shows only days and hours, so one update an hour is enough: 90000
    // seconds reads "1d1h". At 86400 or less the step is one second. The step is chosen once, when
    // the countdown starts.
    const float step = remain > 86400 ? 3600.0f : 1.0f;
    while (remain > 0) {
        if (lblTime) lblTime->SetText(ForMatTimeCounterSeason(static_cast<int>(remain)));
        co_await engine::WaitForSeconds(step);
        remain -= step;
    }
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(1);
    pass->CheckBattlePassSeason();
    co_await engine::WaitForEndOfFrame();
    StartCoroutine(StartRoutine());
}

HomeBattlePassUI* HomeBattlePassUI::Create(engine::Transform* parent, engine::Transform* host) {
    constexpr float HOLDER_H = 224;
    const Color face = Color(0.86f, 0.5f, 0.2f, 1);
    engine::RectTransform* holder = UIFactory::CreateRect(parent, "BattlePass", {0, 0}, {170, HOLDER_H});
    // Vertical positions are measured down from the holder's top edge. The face is centred 10
    // units above the lip and is slightly shorter, which leaves a strip of the darker lip visible
    // below it.
    const float top = HOLDER_H / 2;
    engine::Image* lip = UIFactory::CreateImage(holder->transform(), "Lip", {0, top - 82}, {150, 150},
                                                UIStyle::Darker(face), 42);
    lip->shadowColor = UIStyle::PANEL_SHADOW;
    lip->raycastTarget = false;
    engine::Image* faceImage = UIFactory::CreateImage(holder->transform(), "Face", {0, top - 72}, {150, 144}, face, 42);
    faceImage->borderColor = Color(1, 1, 1, 0.55f);
    faceImage->borderWidth = 4;
    BattlePassLook::Plate(faceImage->transform(), "Plate", {0, 14}, 110);
    // The component runs while the button is hidden (a hidden side button leaves no gap in its column).
    auto* ui = engine::GameObject::Create("HomeBattlePassUI", host)->AddComponent<HomeBattlePassUI>();
    ui->btnBattlePass = holder->gameObject();
    auto* button = holder->gameObject()->AddComponent<engine::Button>();
    // The handler gets a Ref to the component, which lives on another object than the button.
    GameUI::OnClick(button, engine::Ref<HomeBattlePassUI>(ui), &HomeBattlePassUI::BattlePassAction);
    ui->imgProgress = BattlePassLook::Bar(faceImage->transform(), "Progress", {0, -40}, {130, 30}, GameUI::GOLD_COLOR);
    engine::Image* tag = UIFactory::CreateImage(holder->transform(), "Tag", {0, top - 167}, {168, 46},
                                                Color(0.12f, 0.15f, 0.29f, 0.92f), 23);
    tag->raycastTarget = false;
    ui->lblTime = GameUI::Number(tag->transform(), "Time", "", 28, {0, 1}, {156, 40}, UIStyle::TEXT_LIGHT);
    engine::Text* count = nullptr;
    ui->notifiObj = BattlePassLook::CountBadge(holder->transform(), {58, 70}, &count);
    ui->lblNumPrize = count;
    // Hidden until the configuration says the pass is on.
    holder->gameObject()->SetActive(false);
    return ui;
}
