#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

// The level chest after a won level from the third on: its bar of won levels gains one each showing,
// and a full bar opens the box and hands over to the chest prize popup. Both lead on to the next level.
class PopupLevelChest : public engine::Component {
public:
    // The first chest fills in 3 wins, every later one in 5.
    static constexpr int FIRST_TARGET = 3;
    static constexpr int TARGET = 5;
    static constexpr float FILL_SECONDS = 0.5f;
    static constexpr float PRIZE_DELAY = 0.5f;

    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::Transform> ticketFill;  // horizontal scale = the filled share
    engine::Ref<engine::Text> ticketText;
    bool isTicket = false;
    engine::Ref<engine::GameObject> boxTicket;
    engine::Ref<engine::GameObject> openBoxTicket;
    engine::Ref<engine::GameObject> continueBtn;
    bool isSkin = false;  // never set
    // Scene parts no operation uses.
    std::vector<int> allTicketTargets;
    std::vector<int> allSkinTargets;
    engine::Ref<engine::Transform> skinFill;
    engine::Ref<engine::Text> skinText;
    engine::Ref<engine::GameObject> skinChestHolder;
    engine::Ref<engine::GameObject> boxSkin;
    engine::Ref<engine::GameObject> openBoxSkin;

    void OnEnable() override;
    void SetupTicketTarget();
    void CheckChestRewards();
    void Continue();
    // A plate skin or a screw look from index 1 on is still locked.
    bool CheckSkinTarget();

    // The popup under the game screen's popups, hidden.
    static PopupLevelChest* Create(engine::Transform* parent);

private:
    void ShowProgress(int count, int target);
};
