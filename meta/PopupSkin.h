#pragma once

#include <string>
#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
class BackgroundCard;
class BaseplateCard;
class ScrewCard;
class ScrewSkinCard;

// The skin shop: four tabs of cards (screw skins, baseplates, screw looks, backgrounds). Skins unlock by
// level; the other three are drawn at random for 1000 coins or a rewarded ad.
class PopupSkin : public HomeLeastPopup {
public:
    static constexpr int DRAW_PRICE = 1000;

    engine::Ref<engine::Text> coinText;
    int baseCoin = 0;
    engine::Ref<engine::GameObject> roleMenuTabOn, roleMenuTabOff, baseplateMenuTabOn, baseplateMenuTabOff,
        screwMenuTabOn, screwMenuTabOff, bgMenuTabOn, bgMenuTabOff;
    int currentTab = 0;
    engine::Ref<engine::GameObject> roleContentHolder, baseplateContentHolder, screwContentHolder, bgContentHolder;
    std::vector<engine::Ref<ScrewSkinCard>> allScrewSkinCards;
    std::vector<engine::Ref<BaseplateCard>> allBaseplateCards;
    std::vector<engine::Ref<ScrewCard>> allScrewCards;
    std::vector<engine::Ref<BackgroundCard>> allBackgroundCards;
    engine::Ref<ScrewSkinCard> currentScrewSkinCard;
    engine::Ref<BaseplateCard> currentBaseplateCard;
    engine::Ref<ScrewCard> currentScrewCard;
    engine::Ref<BackgroundCard> currentBgCard;
    std::vector<int> allSkinTargets;
    engine::Ref<engine::GameObject> buttonAdsClaimGO, buttonClaimGO;

    void OnEnable() override;
    void SetupScrewSkinTab();
    void SetupBaseplateTab();
    void SetupScrewTab();
    void SetupBackgroundTab();
    void OpenRoleContent();
    void OpenBaseplateContent();
    void OpenScrewContent();
    void OpenBackgroundContent();
    void ResetMenuTab();
    void Claim();
    void ClaimAds();
    void UnlockRandomBaseplate(const std::string& paymentMethod);
    void UnlockRandomScrew(const std::string& paymentMethod);
    void UnlockRandomBg();
    // What a tab can still draw (1 baseplates, 2 screw looks, 3 ADS backgrounds), by index.
    std::vector<int> Candidates(int tab) const;
    void Close() override;
    static PopupSkin* Create(engine::Transform* parent);

private:
    void OpenTab(int tab);
    void SetDrawButtons(bool shown);
};
