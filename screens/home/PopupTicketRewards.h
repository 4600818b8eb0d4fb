#pragma once

#include <string>
#include <vector>

#include "screens/home/HomeLeastPopup.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// A pair of ticket and silver-ticket amounts from two tables by reward id. Its close returns to the
// popup that opened it, or flies the pending tickets and silver tickets to the home counters. It grants
// nothing itself.
class PopupTicketRewards : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> ticketGO;
    engine::Ref<engine::Image> ticketImg;
    engine::Ref<engine::Text> ticketReward;
    std::vector<std::string> allTicketSpr{"icon/ticket", "icon/ticket", "icon/ticket"};
    std::vector<int> allTicketRewards{5, 10, 0};
    engine::Ref<engine::GameObject> silverTicketGO;
    engine::Ref<engine::Image> silverTicketImg;
    engine::Ref<engine::Text> silverTicketReward;
    std::vector<std::string> allSilverTicketSpr{"icon/ticket", "icon/ticket", "icon/ticket"};
    std::vector<int> allSilverTicketRewards{0, 2, 3};
    engine::Ref<engine::GameObject> prevGO;  // shown again when this one closes

    void SetupPopup(int id);
    void Close() override;

    static PopupTicketRewards* Create(engine::Transform* parent);
};
