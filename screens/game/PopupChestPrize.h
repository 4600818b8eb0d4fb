#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// The prize of a full level chest, in a fixed rotation by the number of chests opened: silver tickets,
// tickets, a plate or screw skin, golden screws, a background. Claim leads on to the next level.
class PopupChestPrize : public engine::Component {
public:
    static constexpr const char* PLACEMENT = "level_chest";

    engine::Ref<engine::GameObject> ticketGO;
    engine::Ref<engine::Text> ticketQuantity;
    int ticketReward = 5;
    std::vector<int> ticketRewards{5, 10, 15};  // by ticketChestId (second entry point only)
    engine::Ref<engine::GameObject> silverTicketGO;
    engine::Ref<engine::Text> silverTicketQuantity;
    int silverTicketReward = 3;
    engine::Ref<engine::GameObject> goldenScrewGO;
    engine::Ref<engine::Text> goldenScrewQuantity;
    int goldenScrewReward = 20;
    engine::Ref<engine::GameObject> bgGO;
    engine::Ref<engine::Image> backgroundImg;
    engine::Ref<engine::Image> backgroundPatternImg;
    engine::Ref<engine::GameObject> baseplateGO;
    engine::Ref<engine::Image> basePlateImg;
    engine::Ref<engine::GameObject> screwGO;
    engine::Ref<engine::Image> screwImg;
    engine::Ref<engine::GameObject> continueGO;  // set in the scene, unused

    void OnEnable() override;
    void SetupAuto();
    void Setup(bool isTicket, bool isSkin);
    void Claim();

    void SetupSilverTicket();
    void SetupTicket();
    void SetupGoldenScrew();
    void SetupGameSkin();
    void SetupBaseplate();
    void SetupScrew();
    void SetupBackground();

    // The still locked indices from 1 on that the skin tables can show (an unlock list longer than its
    // table has entries nothing can draw).
    static std::vector<int> LockedBaseplates();
    static std::vector<int> LockedScrews();
    // Only backgrounds bought with ads.
    static std::vector<int> LockedBackgrounds();

    // The popup under the game screen's popups, hidden.
    static PopupChestPrize* Create(engine::Transform* parent);

private:
    // Hides every prize row (each grant shows its own).
    void HideAll();
    // A skin of the other kind, or silver tickets when neither kind has one left.
    void SetupOtherSkin(bool baseplateTried);
    void GrantFallback();
    void Save();
};
