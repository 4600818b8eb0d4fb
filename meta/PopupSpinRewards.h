#pragma once

#include <string>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
struct BgSkinData;

// Shows what a spin won and flies it to the home counters when closed; after a free spin it offers the
// offer wheel.
class PopupSpinRewards : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> ticketGO, silverTicketGO, goldenScrewGO, screwGO, baseplateGO, backgroundGO;
    engine::Ref<engine::Text> ticketQuantity, silverTicketQuantity, goldenScrewQuantity;
    engine::Ref<engine::Image> screwImg, baseplateImg, backgroundImg, backgroundPatternImg;
    bool isTicket = false, isSilverTicket = false, isGoldenScrew = false;
    bool isRewardIAP = false;

    void SetupTicket(int quantity);
    void SetupSilverTicket(int quantity);
    void SetupGoldenScrew(int quantity);
    void SetupScrew(const std::string& sprite);
    void SetupBaseplate(const std::string& sprite);
    void SetupBackground(const BgSkinData& background);
    void ResetRewards();
    void Close() override;
    static PopupSpinRewards* Create(engine::Transform* parent);
};
