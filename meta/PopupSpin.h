#pragma once

#include <vector>

#include "foundation/RewardTypes.h"
#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Transform;
}  // namespace engine

// The lucky wheel: a free spin after enough wins, then the offer wheel whose bought spin pays more.
// Sector i is under the pointer when the wheel stands at 60 × i degrees; sector 2 of the free wheel
// holds a cosmetic the player does not own yet.
class PopupSpin : public HomeLeastPopup {
public:
    static constexpr int SECTORS = 6;
    static constexpr int SKIN_SECTOR = 2;
    static constexpr float SPIN_SECONDS = 2;

    engine::Ref<engine::GameObject> spinNormal, spinIAP;
    engine::Ref<engine::Transform> spinTf, spinIAPTf;
    engine::Ref<engine::Button> spinBtn, iapSpinBtn, iapBuyBtn;
    int rewardID = 0;
    engine::Ref<engine::GameObject> screwSkinGO;
    engine::Ref<engine::Image> screwSkinImg;
    bool isScrewSkin = false;
    int screwSkinId = 0;
    bool screwChecked = false;
    engine::Ref<engine::GameObject> baseplateSkinGo;
    engine::Ref<engine::Image> baseplayeSkinImg;
    bool isBaseplateSkin = false;
    int baseplateSkinId = 0;
    bool baseplateChecked = false;
    engine::Ref<engine::GameObject> bgSkinGO;
    engine::Ref<engine::Image> backgroundImg, patternImg;
    bool isBgSkin = false;
    int bgSkinId = 0;
    bool backgroundChecked = false;
    std::vector<RewardUnit> freeWheel, offerWheel;

    // The bought spin's grant without the popup: one more spin waiting in the record.
    static void GrantOffer();

    void OnEnable() override;
    // Draws the cosmetic of the skin sector.
    void SetupSkinSector();
    bool SkinSectorOffersSomething() const { return isScrewSkin || isBaseplateSkin || isBgSkin; }
    void Spin();
    // The sector of a free spin: the first spin of a record lands on 0; an empty skin sector is never won.
    int ChooseFreeSector();
    void BuyIAP();
    void SuccessIAP();
    void SpinIAP();
    void RefreshOfferButtons();
    static PopupSpin* Create(engine::Transform* parent);

private:
    void GrantFree(int sector);
    void GrantOfferSector(int sector);
    void Rotate(engine::Transform* wheel, int sector, bool bought);
    bool TryKind(int kind);
};
