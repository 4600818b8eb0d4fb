/*
 * Runs the battle-pass popup: header, tier rows, countdown, master-pass purchase and end-of-season
 * panel. IEStart builds the whole view from the manager's state over several frames, and
 * ReloadData or a finished countdown runs it again. Update then refreshes the currency counters
 * and the sticky header, but only once isInit is set. Purchases grant the pass through the manager
 * first and update the visuals afterwards. On closing, the popup tells the home button to refresh
 * itself.
 */
#include "battlepass/PopupBattlePassController.h"

#include <cmath>
#include <cstdio>

#include "battlepass/BattlePassBankUI.h"
#include "battlepass/BattlePassCellUI.h"
#include "battlepass/BattlePassLook.h"
#include "battlepass/BattlePassManager.h"
#include "battlepass/HomeBattlePassUI.h"
#include "battlepass/PopupSystemBattlePassInfo.h"
#include "engine/i18n/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "foundation/DataManager.h"
#include "foundation/SoundManager.h"
#include "platform/IPurchases.h"
#include "platform/PlatformServices.h"
#include "screens/common/UIFeedback.h"
#include "screens/popup/InGamePopupController.h"
#include "screens/popup/PopupController.h"

namespace {

constexpr float DAY = 86400;

// Pads to at least two digits: 7 becomes "07", while 123 stays "123".
std::string D2(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void PopupBattlePassController::Start() {
    Instance = this;
    StartCoroutine(IEStart());
}

void PopupBattlePassController::ReloadData() {
    // A half-finished IEStart or a running countdown would otherwise go on writing to the same
    // rows and labels as the new run.
    StopAllCoroutines();
    StartCoroutine(IEStart());
}

void PopupBattlePassController::ShowCounters() {
    const DataManager::Data* data = DataManager::Record();
    // Without a data record the labels keep their last text.
    if (!data) return;
    SetText(lblTicket, std::to_string(data->ticket));
    SetText(lblSilverTicket, std::to_string(data->silverTicket));
    SetText(lblGold, std::to_string(data->goldenScrew));
}

// The owned marker and the purchase offer exclude each other.
void PopupBattlePassController::ShowMasterMarkers(bool owned) {
    SetShown(vipActiveObj, owned);
    SetShown(iapObj, !owned);
}

void PopupBattlePassController::ShowHeader(const BattlePassSaveModel& state) {
    BattlePassManager* pass = BattlePassManager::Peek();
    ShowMasterMarkers(state.buyVipPass == 1);
    SetText(lblLevel, D2(state.passID));
    // A missing tier means there is nothing left to progress to, so the header shows the maximum
    // text and a full bar. With passID 3, 4 points and a requestValue of 10 it shows "03", "4/10"
    // and a bar at 0.4.
    const BattlePassModel* tier = pass ? pass->FindTier(state.passID) : nullptr;
    if (tier) {
        SetText(lblProgress, std::to_string(state.numbPoint) + "/" + std::to_string(tier->requestValue));
        if (imgProgress)
            imgProgress->SetFillAmount(tier->requestValue > 0 ? static_cast<float>(state.numbPoint) /
                                                                    static_cast<float>(tier->requestValue)
                                                              : 1.0f);
    } else {
        SetText(lblProgress, engine::Localization::Get("battle_pass_max"));
        if (imgProgress) imgProgress->SetFillAmount(1);
    }
}

void PopupBattlePassController::OpenPanel(engine::GameObject* panel) {
    if (!panel) return;
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    panel->SetActive(true);
    if (!group) return;
    // The panel takes no input until its fade ends, so a tap made during those 0.3 seconds cannot
    // press one of its buttons. A panel without a canvas group is simply shown.
    group->interactable = false;
    engine::CanvasGroup* g = group;
    engine::UITween::Fade(group, 1, 0.3f).OnComplete([g] { g->interactable = true; });
}

// Both panels are hidden first, so a reload also closes one left open; the last steps decide
// whether to open one again. The frame waits between the stages spread the work and let new sizes
// settle before they are used.
engine::Routine PopupBattlePassController::IEStart() {
    SetShown(popupClaimEndSeason, false);
    SetShown(popupBuyMasterPass, false);
    co_await engine::WaitForEndOfFrame();

    // The two panels' cards (their dims stay full-screen) by the screen's shape.
    const float aspect = BattlePassLook::ScreenAspect();
    // Each card is found by its child name "Panel"; a missing layer or child is skipped. The
    // second number of each pair is passed to PanelScale for that card.
    for (auto [layer, wide] : {std::pair{popupClaimEndSeason.get(), 0.7f}, std::pair{popupBuyMasterPass.get(), 0.8f}})
        if (engine::Transform* card = layer ? layer->transform()->Find("Panel") : nullptr) {
            const float s = BattlePassLook::PanelScale(aspect, wide);
            card->SetLocalScale({s, s, 1});
        }
    ShowCounters();
    co_await engine::WaitForEndOfFrame();

    BattlePassManager* pass = BattlePassManager::Get();
    // Leaving here keeps isInit unset on a first run, so Update stays idle.
    if (!pass) co_return;
    const BattlePassSaveModel& state = pass->State();
    if (lblSeasonName) lblSeasonName->SetText(pass->Season().name);
    // At most one countdown is started per run, because both of them write lblTime2.
    if (state.status == 0) {
        SetShown(waitingStartObj, false);
        StartCoroutine(IECounterEnd());
    } else if (state.status == 1) {
        SetShown(waitingStartObj, true);
        StartCoroutine(IECounterStart());
    } else {
        SetShown(waitingStartObj, false);
        SetText(lblTime, engine::Localization::Get("battle_pass_end"));
        SetText(lblTime2, engine::Localization::Get("battle_pass_end"));
    }
    co_await engine::WaitForEndOfFrame();

    ShowHeader(state);
    co_await engine::WaitForEndOfFrame();

    if (contentPanel) engine::LayoutRebuilder::Rebuild(contentPanel.get());
    const auto& tiers = pass->Season().listBattlePassModel;
    for (size_t i = 0; i < tiers.size(); ++i) {
        // The popup may hold fewer rows than the season has tiers, so the list grows on demand.
        // The first row supplies the parent, which is why an empty list ends the loop.
        if (i >= listBattlePassCell.size()) {
            if (listBattlePassCell.empty() || !listBattlePassCell.front()) break;
            // A new row like the first one, under the same list.
            engine::Transform* parent = listBattlePassCell.front()->transform()->parent();
            listBattlePassCell.push_back(BattlePassCellUI::Create(parent));
            // A new row is added at the end of the parent, so the bank row is moved behind it
            // again to stay last.
            if (bonusBankCell) bonusBankCell->transform()->SetAsLastSibling();
        }
        // One row is filled per frame, so a long season does not stall a single frame.
        if (listBattlePassCell[i]) listBattlePassCell[i]->SetBattlePassData(tiers[i], true);
        co_await engine::WaitForEndOfFrame();
    }

    // The first tiers are visible without scrolling. Beyond them the row whose tier id equals
    // passID is the target, and when no row matches, the bank row at the end is.
    if (state.passID > 1) {
        engine::RectTransform* target = nullptr;
        for (size_t i = 0; i < listBattlePassCell.size() && i < tiers.size(); ++i)
            if (listBattlePassCell[i] && listBattlePassCell[i]->battlePassModel.id == state.passID)
                target = engine::EnsureRectTransform(listBattlePassCell[i]->gameObject());
        if (!target && bonusBankCell) target = engine::EnsureRectTransform(bonusBankCell.get());
        if (target) StartCoroutine(ScrollToItemWithIndex(target));
    }

    if (state.buyVipPass == 0 && state.status == 0) {
        // The offer opens by itself once; the stored flag keeps later visits from opening it
        // again, also after a restart.
        if (engine::PlayerPrefs::GetInt(BattlePassManager::SHOW_PASS_BUY, 0) == 0) {
            BuyVipPass();
            engine::PlayerPrefs::SetInt(BattlePassManager::SHOW_PASS_BUY, 1);
            engine::PlayerPrefs::Save();
        }
    } else if (state.status == 2 && !BattlePassManager::ClaimShown()) {
        // Nothing left on either track and no unpaid bank of a master owner: the new season starts.
        if (!pass->HasUnclaimedRewards()) {
            pass->StartNewSeason();
            // ReloadData stops this coroutine and starts a fresh one, so the routine must return
            // at once and leave the remaining steps to the new run.
            ReloadData();
            co_return;
        }
        OpenPanel(popupClaimEndSeason.get());
    }

    ReloadNotifi();
    if (bonusBankCell)
        if (auto* bank = bonusBankCell->GetComponent<BattlePassBankUI>()) bank->ReloadData();
    // Set last, so on the first run Update does not touch the header or counters until everything
    // is built.
    isInit = true;
}

void PopupBattlePassController::ReloadNotifi() {
    BattlePassManager* pass = BattlePassManager::Peek();
    if (!pass) return;
    const int free = pass->CheckNotifiCanClaimFree();
    SetText(lblNumbFree, D2(free));
    SetShown(notifiClaimFree, free > 0);
    const int vip = pass->CheckNotifiCanClaimVip();
    SetText(lblNumbVip, D2(vip));
    SetShown(notifiClaimVip, vip > 0);
}

// Counters are re-read about twice a second, so amounts changed elsewhere appear without a call to
// this class.
void PopupBattlePassController::Update() {
    if (!isInit) return;
    StickyHeader();
    if (timeCounter < 0.5f) {
        timeCounter += engine::Time::deltaTime;
    } else {
        timeCounter = 0;
        ShowCounters();
    }
}

void PopupBattlePassController::StickyHeader() {
    if (!headerTop || !headerOnScroll || !headerPass || !startHeaderTrans) return;
    // The chest's alpha is the header's remaining distance to the top anchor as a share of its
    // starting distance. With the anchor at 1000 and the start at 800, a header at 900 gives 0.5
    // and one at 1000 gives 0. A span of zero would divide by zero and gives 1 instead.
    const float top = headerTop->position().y;
    const float span = top - startHeaderTrans->position().y;
    if (imgChest)
        imgChest->alpha = span != 0 ? std::clamp((top - headerPass->position().y) / span, 0.0f, 1.0f) : 1.0f;
    // The test uses the header's slot in the scroll content, not the header itself: once stuck,
    // the header stays at the top and could not tell when to come loose.
    const bool stick = headerOnScroll->position().y >= top;
    headerPass->SetParent(stick ? headerTop.get() : headerOnScroll.get(), false);
    SetShown(bgHeaderImg, stick);
    // After the change of parent, the local scale and position are reset so that the header sits
    // exactly on its new anchor.
    headerPass->SetLocalScale({1, 1, 1});
    headerPass->SetLocalPosition({0, 0, 0});
}

// The format follows the size of the value: 45 gives "45", 125 gives "00:02:05", 3725 gives
// "01:02:05" and 90000 gives "1d1h". The countdowns pass only values of zero or more.
std::string PopupBattlePassController::ForMatTimeCounterSeason(int seconds) {
    char buffer[32];
    if (seconds < 60)
        std::snprintf(buffer, sizeof buffer, "%02d", seconds);
    else if (seconds < 3600)
        std::snprintf(buffer, sizeof buffer, "00:%02d:%02d", seconds / 60, seconds % 60);
    else if (seconds < 86400)
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%dd%dh", seconds / 86400, seconds % 86400 / 3600);
    return buffer;
}

engine::Routine PopupBattlePassController::IECounterEnd() {
    co_await engine::WaitForEndOfFrame();
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) co_return;
    // The break days are subtracted because this counts to the end of play, not to the next
    // season.
    double remain = pass->GetTimeRemain() + static_cast<double>(pass->Season().timeBreak * -24.0f * 60.0f * 60.0f);
    while (remain > 0) {
        const std::string text = ForMatTimeCounterSeason(static_cast<int>(remain));
        SetText(lblTime, text);
        SetText(lblTime2, text);
        co_await engine::WaitForSeconds(1);
        remain -= 1;
    }
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(1);
    // IEStart reads the status, so the manager has to check the season before it is started again.
    pass->CheckBattlePassSeason();
    co_await engine::WaitForEndOfFrame();
    StartCoroutine(IEStart());
}

engine::Routine PopupBattlePassController::IECounterStart() {
    co_await engine::WaitForEndOfFrame();
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass) co_return;
    double remain = pass->GetTimeRemain();
    // An hourly step matches the days-and-hours text used above one day; from one day down it
    // ticks every second.
    const float step = remain > DAY ? 3600.0f : 1.0f;
    while (remain > 0) {
        const std::string text = ForMatTimeCounterSeason(static_cast<int>(remain));
        SetText(lblTimeStart, text);
        SetText(lblTime2, text);
        co_await engine::WaitForSeconds(step);
        remain -= step;
    }
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(1);
    pass->CheckBattlePassSeason();
    co_await engine::WaitForEndOfFrame();
    StartCoroutine(IEStart());
}

void PopupBattlePassController::BuyVipPass() {
    BattlePassManager* pass = BattlePassManager::Get();
    // An owner never sees the offer. IEStart calls this method too, so the automatic offer also
    // clicks and vibrates.
    if (!pass || pass->State().buyVipPass == 1) return;
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    OpenPanel(popupBuyMasterPass.get());
}

void PopupBattlePassController::CloseBuyMasterPass() {
    UIFeedback::Click();
    UIFeedback::Vibrate();
    SetShown(popupBuyMasterPass, false);
}

void PopupBattlePassController::PurchaseMasterPass() {
    BattlePassManager* pass = BattlePassManager::Get();
    if (!pass || pass->State().buyVipPass == 1) return;
    UIFeedback::Click();
    // The store may answer after the popup is gone, so the callback holds a Ref and tests it
    // before use.
    engine::Ref<PopupBattlePassController> self(this);
    platform::PlatformServices::Purchases().Purchase(
        BattlePassManager::MASTER_PASS_PRODUCT,
        [self](const platform::PurchaseResult& result) {
            if (result.status != platform::PurchaseStatus::Success) {
                engine::Log::Info("Battle pass: the master pass was not bought (" + result.message + ")");
                return;
            }
            if (self) self->BuyVipPassComplete();
        },
        pass->SeasonKey());
}

void PopupBattlePassController::VipPassActived() {
    SetShown(popupBuyMasterPass, false);
    // Granted and saved at once (a store delivery does the same before it is confirmed).
    if (BattlePassManager* pass = BattlePassManager::Get()) pass->GrantMasterPass();
    if (fx_buyVip) {
        // The effect plays once: it is destroyed after five seconds, and the reference is dropped
        // at once so that a later call skips it.
        fx_buyVip->SetActive(true);
        engine::Destroy(fx_buyVip.get(), 5);
        fx_buyVip = nullptr;
    }
    SoundManager::Play(SOUND_TYPE::GAME_WIN);
    ShowMasterMarkers(true);
}

// Granting before the delay keeps the purchase even if the popup closes within that 0.1 second.
// VipPassActived grants again, so GrantMasterPass has to tolerate a repeated call.
void PopupBattlePassController::BuyVipPassComplete() {
    // The grant is saved already; only the visuals wait.
    if (BattlePassManager* pass = BattlePassManager::Get()) pass->GrantMasterPass();
    engine::Ref<PopupBattlePassController> self(this);
    engine::Tween::DelayedCall(this, 0.1f, [self] {
        if (!self) return;
        self->VipPassActived();
        // Rows and badges are refreshed after the grant because both depend on who owns the master
        // pass.
        for (const auto& cell : self->listBattlePassCell)
            if (cell) cell->ReloadUI();
        self->ReloadNotifi();
    }, true);
}

void PopupBattlePassController::InfoAction() {
    UIFeedback::PopupClick();
    UIFeedback::Vibrate();
    auto* info = ZumoPlugins::InGamePopupController::CreateNewInstance<PopupSystemBattlePassInfo>();
    if (!info) return;
    if (auto* controller = info->GetComponent<BaseGame::PopupController>())
        controller->ShowPopup();
    else
        info->gameObject()->SetActive(true);
}

void PopupBattlePassController::CloseAction() {
    UIFeedback::Vibrate();
    if (popupController)
        popupController->ClosePopup();
    else
        gameObject()->SetActive(false);
    // Comes after the close, since for an ended season the home button's ReloadNotifi may open the
    // pass again.
    if (HomeBattlePassUI* home = HomeBattlePassUI::Instance.get()) home->ReloadNotifi();
}

void PopupBattlePassController::SnapTo(engine::RectTransform* target) { StartCoroutine(ScrollToItemWithIndex(target)); }

// Turns a row's place into a scroll position where 1 is the top. For a row 200 high at y -1100,
// content of 3000 and a viewport of 1000, room is 2000, t is (-100 + 1100) / 2000 = 0.5 and the
// result is 0.62. The extra 0.12 keeps the row somewhat below the top edge.
float PopupBattlePassController::ScrollTarget(float itemHeight, float itemY, float contentHeight, float viewportHeight) {
    const float room = contentHeight - viewportHeight;
    const float t = (-0.5f * itemHeight - itemY) / room;
    // Content that fits the viewport has no room to scroll and stays at the top; this also catches
    // the division by zero.
    if (!std::isfinite(t) || room <= 0) return 1;
    return t < 0 ? 1.12f : 1.12f - std::min(t, 1.0f);
}

engine::Routine PopupBattlePassController::ScrollToItemWithIndex(engine::RectTransform* targetItem) {
    engine::Ref<engine::RectTransform> item(targetItem);
    // Rows may have just been added, so three frames pass before their positions are read. The row
    // or the scroll view can vanish meanwhile, hence the checks after the wait.
    for (int i = 0; i < 3; ++i) co_await engine::WaitForEndOfFrame();
    if (!item || !shopScrollRect || !contentPanel) co_return;
    engine::RectTransform* view = shopScrollRect->viewRect();
    const float v = ScrollTarget(item->sizeDelta().y, item->anchoredPosition().y, contentPanel->sizeDelta().y,
                                 view ? view->sizeDelta().y : 0);
    // Keeps the unclamped value, which can reach 1.12; the tween below gets it limited to 0 to 1.
    lastScrollTarget = v;
    engine::ScrollRect* scroll = shopScrollRect.get();
    // Stops an earlier scroll, so that two tweens do not pull the view to different places.
    engine::Tween::Kill(scroll);
    // The scroll view keeps its content inside its edges: a target above the top shows the top.
    const float from = scroll->verticalNormalizedPosition();
    engine::Tween::Value<float>(scroll, from, std::clamp(v, 0.0f, 1.0f), 0.3f,
                                [scroll](float value) { scroll->SetVerticalNormalizedPosition(value); });
}
