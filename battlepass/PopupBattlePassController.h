#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Routine;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine
namespace BaseGame {
class PopupController;
}
class BattlePassCellUI;
class PopupClaimBattlePass;
struct BattlePassSaveModel;

// The season screen: the current tier and its progress, the three currency counters, the countdown (or
// "End"), one row per tier with the bonus bank last, the free and master badges, a header that sticks to
// the top while the list scrolls, the master-pass offer and the end-of-season claim panel.
class PopupBattlePassController : public engine::Component {
public:
    // The popup that started last; rows, the bank and the claim panel read it.
    static inline engine::Ref<PopupBattlePassController> Instance;

    engine::Ref<BaseGame::PopupController> popupController;
    engine::Ref<engine::Text> lblTime;
    engine::Ref<engine::Text> lblLevel;
    engine::Ref<engine::GameObject> vipActiveObj;
    engine::Ref<engine::GameObject> iapObj;
    std::vector<engine::Ref<BattlePassCellUI>> listBattlePassCell;
    engine::Ref<engine::GameObject> bonusBankCell;
    engine::Ref<engine::GameObject> fx_buyVip;
    engine::Ref<engine::GameObject> notifiClaimFree;
    engine::Ref<engine::Text> lblNumbFree;
    engine::Ref<engine::GameObject> notifiClaimVip;
    engine::Ref<engine::Text> lblNumbVip;
    engine::Ref<engine::Text> lblTicket;
    engine::Ref<engine::Text> lblSilverTicket;
    engine::Ref<engine::Text> lblGold;
    engine::Ref<engine::Transform> ticketTrans;
    engine::Ref<engine::Transform> silverTicketTrans;
    engine::Ref<engine::Transform> goldTicketTrans;
    engine::Ref<engine::GameObject> popupBuyMasterPass;
    engine::Ref<engine::Text> lblTime2;
    engine::Ref<engine::GameObject> popupClaimEndSeason;
    engine::Ref<engine::Text> lblTimeStart;
    engine::Ref<engine::GameObject> waitingStartObj;
    engine::Ref<engine::Text> lblProgress;
    engine::Ref<engine::Image> imgProgress;
    engine::Ref<engine::CanvasGroup> imgChest;
    engine::Ref<engine::Transform> headerTop;
    engine::Ref<engine::Transform> headerOnScroll;
    engine::Ref<engine::Transform> headerPass;
    engine::Ref<engine::Transform> startHeaderTrans;
    engine::Ref<engine::GameObject> bgHeaderImg;
    engine::Ref<engine::ScrollRect> shopScrollRect;
    engine::Ref<engine::RectTransform> contentPanel;
    // The offer's buy button and the tablet layout's season name.
    engine::Ref<engine::GameObject> btnBuyMasterPass;
    engine::Ref<engine::Text> lblSeasonName;

    bool isInit = false;
    float timeCounter = 1;
    // The scroll's last target (normalized vertical position), for the tests.
    float lastScrollTarget = 0;

    void Start() override;
    void Update() override;

    void ReloadData();
    engine::Routine IEStart();
    engine::Routine IECounterEnd();
    engine::Routine IECounterStart();
    static std::string ForMatTimeCounterSeason(int seconds);
    void ReloadNotifi();
    void BuyVipPass();
    void CloseBuyMasterPass();
    // The buy button of the offer: the master pass through the store.
    void PurchaseMasterPass();
    // The master pass has been granted (saved by the manager): the markers swap 0.1 s later, then
    // every row and the badges reload.
    void BuyVipPassComplete();
    void VipPassActived();
    void InfoAction();
    void CloseAction();
    void SnapTo(engine::RectTransform* target);
    engine::Routine ScrollToItemWithIndex(engine::RectTransform* targetItem);
    // v of the scroll to a row: 1.12 - min(t, 1), 1.12 when t < 0; a content no taller than the view
    // (t not a number) stays at the top.
    static float ScrollTarget(float itemHeight, float itemY, float contentHeight, float viewportHeight);

    // The popup's content on a kind's root.
    static void Build(engine::GameObject& root, BaseGame::PopupController* controller, bool tablet);

private:
    void ShowCounters();
    void ShowHeader(const BattlePassSaveModel& state);
    void ShowMasterMarkers(bool owned);
    void StickyHeader();
    void OpenPanel(engine::GameObject* panel);
};
