/*
 * Runs two prize wheels in one popup: a free one and one for bought spins. Each time the popup is
 * enabled, a skin the player does not own is picked for the free wheel's skin sector. A spin first
 * draws the sector, then credits the prize and saves, and only then turns the wheel, so the turn
 * merely shows a result that is already settled. When it stops, the rewards popup, filled during
 * the grant, opens and this one hides. Purchases only raise a saved count of spins, which the
 * offer wheel uses up one by one.
 */
#include "meta/PopupSpin.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/SoundManager.h"
#include "meta/IAPManager.h"
#include "meta/OfferData.h"
#include "meta/OfferKit.h"
#include "meta/PopupSpinRewards.h"
#include "screens/common/GameUI.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"
#include "services/BackendManager.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

namespace {

PopupSpinRewards* Rewards() {
    FormHome* home = Home();
    return home ? home->popupSpinRewards.get() : nullptr;
}

// Lists the indexes still to be unlocked. Entries past the end of the saved flags count as locked,
// so content added to the config later can still be won: flags {true, false} with size 4 give 1, 2
// and 3.
std::vector<int> Locked(const std::vector<bool>& unlocked, size_t size) {
    std::vector<int> out;
    for (size_t i = 0; i < size; ++i)
        if (i >= unlocked.size() || !unlocked[i]) out.push_back(static_cast<int>(i));
    return out;
}

// Reports earned currency under the given placement. Other reward types match none of the tests
// and send nothing.
void Earn(RewardType type, const std::string& placement, int amount) {
    BackendManager* backend = BackendManager::Peek();
    if (!backend) return;
    if (type == RewardType::TICKET) backend->ticket_earn(placement, amount);
    if (type == RewardType::SILVER_TICKET) backend->silver_ticket_earn(placement, amount);
    if (type == RewardType::GOLDEN_SCREW) backend->golden_screw_earn(placement, amount);
}

// Adds a currency prize to the record and prepares the rewards popup.
void AddCurrency(const RewardUnit& prize, const std::string& placement) {
    // Without a record nothing is credited, and the rewards popup is not filled with a prize the
    // player did not get.
    DataManager::Data* data = DataManager::Record();
    PopupSpinRewards* rewards = Rewards();
    if (!data) return;
    switch (prize.rewardType) {
        case RewardType::TICKET:
            data->ticket = DataManager::SaturatingAdd(data->ticket, prize.quantity);
            if (rewards) rewards->SetupTicket(prize.quantity);
            break;
        case RewardType::SILVER_TICKET:
            data->silverTicket = DataManager::SaturatingAdd(data->silverTicket, prize.quantity);
            if (rewards) rewards->SetupSilverTicket(prize.quantity);
            break;
        case RewardType::GOLDEN_SCREW:
            data->goldenScrew = DataManager::SaturatingAdd(data->goldenScrew, prize.quantity);
            if (rewards) rewards->SetupGoldenScrew(prize.quantity);
            break;
        default: return;
    }
    Earn(prize.rewardType, placement, prize.quantity);
}

// The stored level counts from zero, so level 4 is reported as "5"; without a record the text is
// "1".
std::string LevelText() {
    const DataManager::Data* data = DataManager::Record();
    return std::to_string(data ? data->level + 1 : 1);
}

}  // namespace

// Uses no popup instance, because BuyIAP's callback also calls it after the popup is destroyed.
void PopupSpin::GrantOffer() {
    if (DataManager::Data* data = DataManager::Record())
        data->spinIAPCount = DataManager::SaturatingAdd(data->spinIAPCount, 1);
}

void PopupSpin::OnEnable() {
    SetupSkinSector();
    RefreshOfferButtons();
}

// The offer wheel sells a spin, or spins one already bought.
void PopupSpin::RefreshOfferButtons() {
    const DataManager::Data* data = DataManager::Record();
    // The two buttons share one position, so exactly one of them may show: the spin button with a
    // count above zero, the buy button otherwise or without a record.
    const bool bought = data && data->spinIAPCount > 0;
    if (iapSpinBtn) {
        iapSpinBtn->gameObject()->SetActive(bought);
        iapSpinBtn->interactable = bought;
    }
    if (iapBuyBtn) {
        iapBuyBtn->gameObject()->SetActive(!bought);
        iapBuyBtn->interactable = !bought;
    }
}

// Tries to put a locked item of one kind into the skin sector: 0 is a screw look, 1 a baseplate,
// anything else a background. Returns false when nothing of that kind is left, with the pictures
// and the offered kind unchanged, so the caller can go on to the next kind.
bool PopupSpin::TryKind(int kind) {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return false;
    std::vector<int> candidates;
    if (kind == 0) {
        screwChecked = true;
        candidates = Locked(data->screwUnlockStatus, config->screwTypeData.allScrewTypes.size());
    } else if (kind == 1) {
        baseplateChecked = true;
        candidates = Locked(data->baseplateUnlockStatus, config->allBaseplateSprs.size());
    } else {
        backgroundChecked = true;
        const auto& bgs = config->bgDataScript.allBgSkins;
        // Only backgrounds obtained through ads can be won; those with another purchase method are
        // passed over even when locked.
        for (size_t i = 0; i < bgs.size(); ++i)
            if (bgs[i].purchaseMethod == BgPurchaseMethod::ADS &&
                (i >= data->backgroundSkinUnlockStatus.size() || !data->backgroundSkinUnlockStatus[i]))
                candidates.push_back(static_cast<int>(i));
    }
    if (candidates.empty()) return false;
    // The draw is over positions in the candidate list, not over item ids: with candidates {2, 5,
    // 7}, a draw of 1 picks item 5. The empty list was ruled out above, so there is at least one
    // position.
    const int pick = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // Exactly one of the three flags is true after a success. GrantFree reads them to know which
    // kind to unlock, so they must match the picture shown.
    isScrewSkin = kind == 0;
    isBaseplateSkin = kind == 1;
    isBgSkin = kind == 2;
    if (screwSkinGO) screwSkinGO->SetActive(kind == 0);
    if (baseplateSkinGo) baseplateSkinGo->SetActive(kind == 1);
    if (bgSkinGO) bgSkinGO->SetActive(kind == 2);
    if (kind == 0) {
        screwSkinId = pick;
        if (screwSkinImg)
            screwSkinImg->SetSprite(config->screwTypeData.allScrewTypes[static_cast<size_t>(pick)].screwSpr);
    } else if (kind == 1) {
        baseplateSkinId = pick;
        if (baseplayeSkinImg) baseplayeSkinImg->SetSprite(config->allBaseplateSprs[static_cast<size_t>(pick)]);
    } else {
        bgSkinId = pick;
        const BgSkinData& bg = config->bgDataScript.allBgSkins[static_cast<size_t>(pick)];
        if (backgroundImg) {
            backgroundImg->SetSprite(bg.bgSpr);
            backgroundImg->color = bg.colorBG;
        }
        if (patternImg) {
            // A background without a pattern hides the layer; otherwise the pattern of an earlier
            // pick would remain visible over it.
            patternImg->gameObject()->SetActive(!bg.bgPatternSpr.empty());
            if (!bg.bgPatternSpr.empty()) patternImg->SetSprite(bg.bgPatternSpr);
        }
    }
    return true;
}

void PopupSpin::SetupSkinSector() {
    // Each showing tries every kind afresh: what was owned on an earlier showing may differ now.
    screwChecked = baseplateChecked = backgroundChecked = false;
    // The random start gives variety, and the wrap covers the rest: a start of 2 tries 2, 0, 1.
    // The first kind with something locked wins.
    const int first = engine::Random::Range(0, 3);
    for (int step = 0; step < 3; ++step) {
        const int kind = (first + step) % 3;
        const bool tried = kind == 0 ? screwChecked : kind == 1 ? baseplateChecked : backgroundChecked;
        if (tried) break;
        if (TryKind(kind)) return;
    }
    // Nothing is left to win in any kind. With all flags false GrantFree would unlock nothing, and
    // the screw picture stays on so that the sector is not blank.
    isScrewSkin = isBaseplateSkin = isBgSkin = false;
    if (screwSkinGO) screwSkinGO->SetActive(true);
    if (baseplateSkinGo) baseplateSkinGo->SetActive(false);
    if (bgSkinGO) bgSkinGO->SetActive(false);
}

// Draws the sector of a free spin. The very first spin does not draw: it gives sector 0 and clears
// its flag, so this happens once per record.
int PopupSpin::ChooseFreeSector() {
    DataManager::Data* data = DataManager::Record();
    if (data && data->isFirstSpin) {
        data->isFirstSpin = false;
        return 0;
    }
    int sector = engine::Random::Range(0, SECTORS);
    // An empty skin sector would give no prize, so the draw is repeated among sectors 1, 3 and 5.
    // A second draw of 2, for example, gives sector 5.
    if (sector == SKIN_SECTOR && !SkinSectorOffersSomething()) {
        const int others[] = {1, 3, 5};
        sector = others[engine::Random::Range(0, 3)];
    }
    return sector;
}

void PopupSpin::Spin() {
    // Switched off before anything is granted, so a second tap during the turn cannot start
    // another spin.
    if (spinBtn) spinBtn->interactable = false;
    if (BackendManager* backend = BackendManager::Peek()) backend->spin(LevelText());
    rewardID = ChooseFreeSector();
    // The sector must be fixed before this call, and the same value goes to Rotate, so that the
    // wheel stops on the prize that was given.
    GrantFree(rewardID);
    // Saved before the turn starts, so the prize does not depend on the animation reaching its
    // end.
    if (DataManager* data = DataManager::Get()) data->SaveData();
    Rotate(spinTf.get(), rewardID, false);
}

void PopupSpin::GrantFree(int sector) {
    DataManager::Data* data = DataManager::Record();
    GameConfig* config = GameConfig::Get();
    if (!data || !config) return;
    // A free spin uses up the whole progress. The home screen's bar, text and notice are reset
    // along with it, or they would still announce a spin that is gone.
    data->lastSpinProgress = 0;
    data->currentSpinProgress = 0;
    if (FormHome* home = Home()) {
        if (home->spinProgressFill) home->spinProgressFill->fillAmount = 0;
        if (home->spinProgressText) home->spinProgressText->SetText("0/" + std::to_string(config->spinTarget));
        if (home->spinNoti) home->spinNoti->SetActive(false);
    }
    BackendManager* backend = BackendManager::Peek();
    PopupSpinRewards* rewards = Rewards();
    if (sector != SKIN_SECTOR) {
        AddCurrency(freeWheel[static_cast<size_t>(sector)], "spin");
        return;
    }
    // The new look becomes the current one only if Unlock succeeds. As at most one flag is true, a
    // failed Unlock does not fall through to another kind.
    if (isScrewSkin && OfferKit::Unlock(data->screwUnlockStatus, screwSkinId,
                                        config->screwTypeData.allScrewTypes.size(), "screw look")) {
        data->currentScrew = screwSkinId;
        if (rewards)
            rewards->SetupScrew(config->screwTypeData.allScrewTypes[static_cast<size_t>(screwSkinId)].screwSpr);
        // Reported ids count from one: index 4 is sent as "screw_5". Baseplates and backgrounds
        // follow the same pattern.
        if (backend) backend->shop("screw_" + std::to_string(screwSkinId + 1), "screw", "spin");
    } else if (isBaseplateSkin && OfferKit::Unlock(data->baseplateUnlockStatus, baseplateSkinId,
                                                   config->allBaseplateSprs.size(), "baseplate")) {
        data->currentBaseplate = baseplateSkinId;
        if (rewards) rewards->SetupBaseplate(config->allBaseplateSprs[static_cast<size_t>(baseplateSkinId)]);
        if (backend) backend->shop("baseplate_" + std::to_string(baseplateSkinId + 1), "baseplate", "spin");
    } else if (isBgSkin && OfferKit::Unlock(data->backgroundSkinUnlockStatus, bgSkinId,
                                            config->bgDataScript.allBgSkins.size(), "background")) {
        // A won background is unlocked and shown in the rewards popup, but unlike the other two
        // kinds it is not made current here.
        if (rewards) rewards->SetupBackground(config->bgDataScript.allBgSkins[static_cast<size_t>(bgSkinId)]);
        if (backend) backend->shop("bg_" + std::to_string(bgSkinId + 1), "bg", "spin");
    }
}

// Turns a wheel to a sector already chosen and opens the rewards popup afterwards. It grants
// nothing itself.
void PopupSpin::Rotate(engine::Transform* wheel, int sector, bool bought) {
    SoundManager::Play(SOUND_TYPE::SPIN);
    engine::Ref<PopupSpin> self(this);
    auto finish = [self, bought] {
        if (!self) return;
        // Half a second lets the player see where the wheel stopped. The popup is tested at both
        // stages, since it may be destroyed during the turn or during this pause.
        engine::Tween::DelayedCall(self.get(), 0.5f, [self, bought] {
            if (!self) return;
            // Set before the rewards popup opens, so it already knows whether the spin was a
            // bought one.
            if (PopupSpinRewards* rewards = Rewards()) rewards->isRewardIAP = bought;
            if (FormHome* home = Home()) home->OpenPopupSpinRewards();
            self->Hide();
        });
    };
    // With no wheel to turn, the ending still runs, so the player gets to see the prize.
    if (!wheel) return finish();
    // 2880 degrees are eight full turns, and each sector adds 60: sector 2 ends at 3000, which is
    // 120 degrees past the start position. The rotate mode keeps the full turns instead of taking
    // the short way.
    engine::Tween::LocalRotateZ(wheel, 2880.0f + 60.0f * static_cast<float>(sector), SPIN_SECONDS,
                                engine::RotateMode::FastBeyond360)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete(finish);
}

void PopupSpin::BuyIAP() {
    engine::Ref<PopupSpin> self(this);
    IAPManager::Ensure()->Buy("spin_offer", [self] {
        // The paid spin is counted in either case; only a popup that still exists has buttons to
        // refresh.
        if (self)
            self->SuccessIAP();
        else
            GrantOffer();
    });
}

void PopupSpin::SuccessIAP() {
    GrantOffer();
    // Must follow GrantOffer, because the buttons are chosen from the count it has just raised.
    RefreshOfferButtons();
    if (GameManager* game = GameManager::Get()) game->isSpinIAP = true;
}

void PopupSpin::SpinIAP() {
    DataManager::Data* data = DataManager::Record();
    if (!data || data->spinIAPCount <= 0) return;
    // The spin is paid for before the draw, and the save further down stores the lower count
    // together with the prize.
    data->spinIAPCount -= 1;
    if (!gameObject()->activeInHierarchy()) {
        if (FormHome* home = Home()) home->OpenPopupSpinIAP();
    }
    // Comes after the popup may have been opened, as OnEnable refreshes the buttons and would
    // switch this one on again while bought spins remain.
    if (iapSpinBtn) iapSpinBtn->interactable = false;
    if (BackendManager* backend = BackendManager::Peek()) backend->spin_iap(LevelText());
    rewardID = engine::Random::Range(0, SECTORS);
    GrantOfferSector(rewardID);
    if (DataManager* manager = DataManager::Get()) manager->SaveData();
    engine::Ref<PopupSpin> self(this);
    // A copy, so the delayed turn goes to the sector granted here whatever rewardID holds by then.
    const int sector = rewardID;
    engine::Tween::DelayedCall(this, 0.5f, [self, sector] {
        if (self) self->Rotate(self->spinIAPTf.get(), sector, true);
    });
}

// The offer wheel pays currency only: AddCurrency leaves the record alone for any other reward
// type.
void PopupSpin::GrantOfferSector(int sector) { AddCurrency(offerWheel[static_cast<size_t>(sector)], "spin_iap"); }

namespace {

// A wheel of six sectors with their prizes; the pointer sits on top.
engine::Transform* Wheel(engine::Transform* parent, const std::vector<RewardUnit>& prizes, engine::Color rim,
                         PopupSpin* spin) {
    // The prize list needs at least SECTORS entries, as the loop below reads one for each sector
    // without checking the size.
    engine::Image* back = engine::UIFactory::CreateImage(parent, "Wheel", {0, -60}, {600, 600}, rim, 300);
    back->raycastTarget = false;
    // Only this inner holder turns. The rim behind it and the pointer, a child of the parent, stay
    // still.
    engine::RectTransform* turning = engine::UIFactory::CreateRect(back->transform(), "Turning", {0, 0}, {560, 560});
    const engine::Color faces[] = {{1, 0.95f, 0.8f, 1}, {0.85f, 0.93f, 1, 1}};
    for (int i = 0; i < PopupSpin::SECTORS; ++i) {
        // Sector i sits where a turn of 60 × i degrees brings it under the pointer.
        const float angle = -60.0f * static_cast<float>(i) * 3.14159265f / 180.0f;
        // Sector 0 lies at the top and the next ones follow clockwise on a radius of 200: sector 1
        // is at about (173, 100). A positive turn runs counterclockwise, so 60 degrees bring it to
        // the top, matching the angle used in Rotate.
        const engine::Vector2 at{200.0f * std::sin(-angle), 200.0f * std::cos(angle)};
        engine::Image* slot = engine::UIFactory::CreateImage(turning->transform(), "Sector" + std::to_string(i), at,
                                                             {150, 150}, faces[i % 2], 75);
        slot->raycastTarget = false;
        const RewardUnit& prize = prizes[static_cast<size_t>(i)];
        // A prize of type NONE marks the skin sector. Its three pictures lie on top of each other,
        // and TryKind shows one of them at a time.
        if (prize.rewardType == RewardType::NONE && spin) {
            spin->screwSkinGO =
                engine::UIFactory::CreateImage(slot->transform(), "Screw", {0, 0}, {100, 100})->gameObject();
            spin->screwSkinImg = spin->screwSkinGO->GetComponent<engine::Image>();
            spin->baseplateSkinGo =
                engine::UIFactory::CreateImage(slot->transform(), "Baseplate", {0, 0}, {110, 80})->gameObject();
            spin->baseplayeSkinImg = spin->baseplateSkinGo->GetComponent<engine::Image>();
            spin->bgSkinGO = engine::UIFactory::CreateImage(slot->transform(), "Background", {0, 0}, {110, 110},
                                                            engine::Color::white(), 20)
                                 ->gameObject();
            spin->backgroundImg = spin->bgSkinGO->GetComponent<engine::Image>();
            // The pattern is a child of the background picture, so it disappears with it; at 35
            // percent opacity the background shows through.
            spin->patternImg = engine::UIFactory::CreateImage(spin->bgSkinGO->transform(), "Pattern", {0, 0},
                                                              {110, 110}, engine::Color(1, 1, 1, 0.35f), 20);
            for (auto* image : {spin->screwSkinImg.get(), spin->baseplayeSkinImg.get(), spin->backgroundImg.get(),
                                spin->patternImg.get()})
                image->raycastTarget = false;
            // The skin sector has no fixed prize, so it gets neither a currency icon nor an
            // amount.
            continue;
        }
        GameUI::Icon(slot->transform(), "Icon", OfferKit::IconOf(prize.rewardType), {0, 18}, 56,
                     OfferKit::ColorOf(prize.rewardType));
        GameUI::Number(slot->transform(), "Amount", "x" + std::to_string(prize.quantity), 32, {0, -40}, {140, 44},
                       UIStyle::TEXT_DARK);
    }
    GameUI::Icon(parent, "Pointer", "down", {0, 270}, 80, UIStyle::DANGER);
    // The caller keeps the turning holder, since this is what Rotate has to move.
    return turning->transform();
}

}  // namespace

PopupSpin* PopupSpin::Create(engine::Transform* parent) {
    auto* popup = Build<PopupSpin>(parent, "PopupSpin", "spin_title", "spin_body", "spin");
    engine::Transform* p = popup->panel.get();
    // The badge is hidden and the body text moved up to make room for the wheel in the middle of
    // the panel.
    if (engine::Transform* badge = p->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = p->Find("Body")) engine::RectTransform::Of(body)->SetAnchoredPosition({0, 400});
    const OfferData& data = OfferData::Get();
    // The popup keeps its own lists, and both the drawing and the grants read them, so a sector
    // pays what it displays.
    popup->freeWheel = data.freeWheel;
    popup->offerWheel = data.offerWheel;
    engine::Ref<PopupSpin> self(popup);

    engine::RectTransform* normal = engine::UIFactory::CreateRect(p, "SpinNormal", {0, 0}, {900, 1120});
    popup->spinNormal = normal->gameObject();
    // Passing the popup lets the wheel store the skin pictures in it. The offer wheel below gets
    // null, so it cannot replace them.
    popup->spinTf = Wheel(normal->transform(), popup->freeWheel, UIStyle::HEADER, popup);
    popup->spinBtn = GameUI::Button(normal->transform(), "Spin", "spin_free", {0, -460}, {440, 140}, UIStyle::PRIMARY);
    GameUI::OnClick(popup->spinBtn.get(), self, &PopupSpin::Spin);

    engine::RectTransform* iap = engine::UIFactory::CreateRect(p, "SpinIAP", {0, 0}, {900, 1120});
    popup->spinIAP = iap->gameObject();
    popup->spinIAPTf = Wheel(iap->transform(), popup->offerWheel, engine::Color(0.62f, 0.38f, 0.9f, 1), nullptr);
    popup->iapBuyBtn = OfferKit::PriceButton(iap->transform(), "Buy", "spin_offer", {0, -460}, {440, 140});
    GameUI::OnClick(popup->iapBuyBtn.get(), self, &PopupSpin::BuyIAP);
    popup->iapSpinBtn =
        GameUI::Button(iap->transform(), "SpinBought", "spin_free", {0, -460}, {440, 140}, UIStyle::PRIMARY);
    GameUI::OnClick(popup->iapSpinBtn.get(), self, &PopupSpin::SpinIAP);
    // The popup starts with the free wheel showing; the offer wheel stays hidden until it is asked
    // for.
    iap->gameObject()->SetActive(false);
    return popup;
}
