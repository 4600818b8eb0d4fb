/*
 * Builds the home screen's popups and carries out the screen's requests on them, behind the
 * IHomePopups interface. Build fills the popup fields of FormHome, and the later calls find their
 * popup through those same fields, so a call made before Build, or for a popup that is gone,
 * mostly falls through a null check. Tournament and race popups follow another path: they are
 * shown and ended through their static instance and can be created again during a visit.
 */
#include "app/HomePopupsLink.h"

#include "battlepass/HomeBattlePassUI.h"
#include "challenge/PopupDailyChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/Seam.h"
#include "foundation/VipInfo.h"
#include "meta/ButtonEndlessTreasure.h"
#include "meta/IAPManager.h"
#include "meta/PanelFastJoinEvent.h"
#include "meta/PanelLiveScore.h"
#include "meta/PopupBracketCount.h"
#include "meta/PopupDaily.h"
#include "meta/PopupDailySkin.h"
#include "meta/PopupEndlessTreasure.h"
#include "meta/PopupLeaderboard.h"
#include "meta/PopupLimitedOffer.h"
#include "meta/PopupRace.h"
#include "meta/PopupRaceRegist.h"
#include "meta/PopupRemoveAds.h"
#include "meta/PopupSale.h"
#include "meta/PopupShopBG.h"
#include "meta/PopupSkin.h"
#include "meta/PopupSkinTarget.h"
#include "meta/PopupSpin.h"
#include "meta/PopupSpinRewards.h"
#include "meta/PopupStarterPack.h"
#include "meta/PopupTournament.h"
#include "meta/PopupTournamentRegist.h"
#include "meta/PopupTriggerPack.h"
#include "meta/ScrewSkinCard.h"
#include "screens/common/GameUI.h"
#include "screens/home/FormHome.h"
#include "screens/home/IHomePopups.h"

namespace {

// Accepts an empty reference, so callers need no check of their own.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// An event's popup: the live instance, else the home screen's template, else a new one made from it
// (a finished event's popup is destroyed, so the next event of the visit gets a fresh one).
template <class Popup>
void ShowLive(FormHome& home, engine::Ref<Popup>& homeTemplate) {
    Popup* live = Popup::instance.get();
    if (!live) live = homeTemplate.get();
    // Needs the container as parent; without one nothing is created or shown. The new popup is
    // written back through the reference into the FormHome field, so the next call can find it
    // there.
    if (!live && home.popupContainer) {
        homeTemplate = Popup::Create(home.popupContainer.get());
        live = homeTemplate.get();
    }
    if (live) live->Show();
}

template <class Popup>
void EndLive() {
    // Works on the static instance and not on a FormHome field, which is why ending an event needs
    // no home screen. Close comes first, while the object still exists. With no instance there is
    // nothing to end.
    if (Popup* live = Popup::instance.get()) {
        live->Close();
        engine::Destroy(live->gameObject());
    }
}

// Takes the open and close methods as member pointers, so tournament and race share one null check
// and one choice.
template <class Regist>
void SetJoin(const engine::Ref<Regist>& regist, bool open, void (Regist::*openJoin)(), void (Regist::*closeJoin)()) {
    if (regist) (regist.get()->*(open ? openJoin : closeJoin))();
}

// The home screen's popups of meta/ and challenge/, reached through FormHome's popup fields.
class HomePopupsLink : public IHomePopups {
public:
    // The order matters in places: some popups are read or passed on right after they are created,
    // and the sibling order under the container decides what is drawn on top.
    void Build(FormHome& home) override {
        engine::Transform* p = home.popupContainer.get();
        home.popupSkin = PopupSkin::Create(p);
        home.popupDaily = PopupDaily::Create(p);
        home.popupDailyChallenge = PopupDailyChallenge::Create(p);
        home.popupDailySkin = PopupDailySkin::Create(p);
        home.popupSkinTarget = PopupSkinTarget::Create(p);
        home.popupStarterPack = PopupStarterPack::Create(p);
        home.popupTriggerPack = PopupTriggerPack::Create(p);
        home.popupLimitedOffer = PopupLimitedOffer::Create(p);
        // The form's countdown field refers to the offer popup's own body text. The popup is
        // dereferenced without a check, so it has to be created before this line.
        home.limitedOfferPopTimeCount = home.popupLimitedOffer->bodyText;
        home.popupSpin = PopupSpin::Create(p);
        home.popupSpinRewards = PopupSpinRewards::Create(p);
        home.popupLeaderboard = PopupLeaderboard::Create(p);
        home.popupRemoveAds = PopupRemoveAds::Create(p);
        home.popupSaleVip = PopupSale::Create(p);
        // Receives the skin popup, so popupSkin must already be filled.
        home.popupShopBg = PopupShopBG::Create(p, home.popupSkin.get());
        home.popupTournament = PopupTournament::Create(p);
        home.popupTournamentRegist = PopupTournamentRegist::Create(p);
        home.popupRace = PopupRace::Create(p);
        home.popupRaceRegist = PopupRaceRegist::Create(p);
        home.popupEndlessTreasure = PopupEndlessTreasure::Create(p);
        PopupBracketCount::Create(p);
        // The event panels sit on the screen itself, under every popup.
        PanelLiveScore::Create(p)->transform()->SetAsFirstSibling();
        // Also moved to the front of the child list, so it ends up before PanelLiveScore, which
        // was put there one step earlier.
        PanelFastJoinEvent::Create(p)->transform()->SetAsFirstSibling();
        if (engine::GameObject* button = home.buttonEndlessTreasure.get()) {
            // The button already belongs to the home screen; only the countdown component and its
            // text are added to it here.
            auto* countdown = button->AddComponent<ButtonEndlessTreasure>();
            countdown->txtTimeCD =
                GameUI::Number(button->transform(), "Time", "", 26, {0, -95}, {190, 34}, engine::UIStyle::TEXT_LIGHT);
        }
        IAPManager::Ensure();
        // A bought spin that has not spun yet (the game closed in between) waits on the offer wheel.
        engine::Ref<FormHome> form(&home);
        // The reference is captured instead of the plain form because a second passes before the
        // call, and the form is tested again then. For example, with spinIAPCount at 1 and the
        // spin popup inactive the offer wheel opens; if the popup is already active it is left
        // alone, so the wheel the player is looking at does not change.
        engine::Tween::DelayedCall(&home, 1.0f, [form] {
            const DataManager::Data* data = DataManager::Record();
            if (form && data && data->spinIAPCount > 0 && form->popupSpin &&
                !form->popupSpin->gameObject()->activeSelf())
                form->OpenPopupSpinIAP();
        });
        // The battle pass's button, third in the left column (under the daily reward and the spin).
        if (engine::Transform* column = home.transform()->Find("LeftColumn")) {
            // Skipped when the screen has no child named LeftColumn. The index counts from 0, so 2
            // is the third place.
            HomeBattlePassUI* pass = HomeBattlePassUI::Create(column, home.transform());
            pass->btnBattlePass->transform()->SetSiblingIndex(2);
        }
    }

    void Show(FormHome& home, Kind kind) override {
        // A null result, from an empty field or an unlisted kind, makes this a silent no-op, and
        // Hide behaves the same way.
        if (HomeLeastPopup* popup = Find(home, kind)) popup->Show();
    }

    void Hide(FormHome& home, Kind kind) override {
        if (HomeLeastPopup* popup = Find(home, kind)) popup->Hide();
    }

    void SetDailyCheckAfterClose(FormHome& home) override {
        if (home.popupDaily) home.popupDaily->checkAfterClose = true;
    }

    void SetupTriggerPack(FormHome& home, VipType vipType) override {
        PopupTriggerPack* pack = home.popupTriggerPack.get();
        if (!pack) return;
        switch (vipType) {
            case VipType::VIP3: pack->Setup3(); break;
            case VipType::VIP7: pack->Setup7(); break;
            case VipType::VIP30: pack->Setup30(); break;
            // Leaves the pack with whatever setup it had before.
            case VipType::NONE: break;
        }
    }

    void SetupScrewSkinTab(FormHome& home) override {
        if (home.popupSkin) home.popupSkin->SetupScrewSkinTab();
    }

    bool HasUnlockableSkin(FormHome& home) override {
        if (!home.popupSkin) return false;
        // Stops at the first card whose status is 1. Empty card references are skipped, and an
        // empty list gives false.
        for (auto& card : home.popupSkin->allScrewSkinCards)
            if (card && card->status == 1) return true;
        return false;
    }

    void SetupSkinTarget(FormHome& home, int screwID, int levelTarget, const std::string& targetText) override {
        if (home.popupSkinTarget) home.popupSkinTarget->Setup(screwID, levelTarget, targetText);
    }

    void SetupDailySkin(FormHome& home, int screwID) override {
        if (home.popupDailySkin) home.popupDailySkin->Setup(screwID);
    }

    void InitLeaderboard(FormHome& home) override {
        if (home.popupLeaderboard) home.popupLeaderboard->Init();
    }

    std::vector<int> DailyChallengeTargets(FormHome& home) override {
        // An absent popup gives an empty list, so callers must be ready for no targets.
        return home.popupDailyChallenge ? home.popupDailyChallenge->allProgressTarget : std::vector<int>{};
    }

    void ShowSpin(FormHome& home, bool bought) override {
        PopupSpin* spin = home.popupSpin.get();
        if (!spin) return;
        // The two wheels share one popup. Exactly one is meant to be active, so both are set on
        // each call, before Show, and nothing is carried over from the previous opening.
        SetActive(spin->spinIAP, bought);
        SetActive(spin->spinNormal, !bought);
        spin->Show();
    }

    void ShowTournament(FormHome& home) override { ShowLive(home, home.popupTournament); }
    void ShowRace(FormHome& home) override { ShowLive(home, home.popupRace); }

    void SetJoinTournament(FormHome& home, bool open) override {
        // A true value for open runs OpenJoinTournament and false runs CloseJoinTournament, on the
        // registration popup and not on the tournament popup itself.
        SetJoin(home.popupTournamentRegist, open, &PopupTournamentRegist::OpenJoinTournament,
                &PopupTournamentRegist::CloseJoinTournament);
    }
    void SetJoinRace(FormHome& home, bool open) override {
        SetJoin(home.popupRaceRegist, open, &PopupRaceRegist::OpenJoinRace, &PopupRaceRegist::CloseJoinRace);
    }

    void EndTournament() override { EndLive<PopupTournament>(); }
    void EndRace() override { EndLive<PopupRace>(); }

private:
    // Maps a kind to the matching FormHome field as the common base type, which lets Show and Hide
    // treat the popups alike. A new kind needs a case here, or it ends at the null return and
    // nothing opens.
    static HomeLeastPopup* Find(FormHome& home, Kind kind) {
        switch (kind) {
            case Kind::Daily: return home.popupDaily.get();
            case Kind::LimitedOffer: return home.popupLimitedOffer.get();
            case Kind::StarterPack: return home.popupStarterPack.get();
            case Kind::TriggerPack: return home.popupTriggerPack.get();
            case Kind::Skin: return home.popupSkin.get();
            case Kind::SkinTarget: return home.popupSkinTarget.get();
            case Kind::DailySkin: return home.popupDailySkin.get();
            case Kind::Leaderboard: return home.popupLeaderboard.get();
            case Kind::ShopBG: return home.popupShopBg.get();
            case Kind::RemoveAds: return home.popupRemoveAds.get();
            case Kind::SaleVip: return home.popupSaleVip.get();
            case Kind::DailyChallenge: return home.popupDailyChallenge.get();
            case Kind::SpinRewards: return home.popupSpinRewards.get();
            case Kind::TournamentRegist: return home.popupTournamentRegist.get();
            case Kind::RaceRegist: return home.popupRaceRegist.get();
            case Kind::EndlessTreasure: return home.popupEndlessTreasure.get();
        }
        return nullptr;
    }
};

}  // namespace

void PlugHomePopups() {
    // The seam keeps working with this object after the function returns, so it is static. It has
    // no fields of its own; its state lives in the FormHome passed to each call.
    static HomePopupsLink link;
    Seam<IHomePopups>::Plug(&link);
}
