#pragma once

#include <vector>

#include "meta/ScrewSkinCard.h"
#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Transform;
}  // namespace engine

class PopupSkin : public HomeLeastPopup {
public:
    std::vector<engine::Ref<ScrewSkinCard>> allScrewSkinCards;
    void SetupScrewSkinTab();
    void Close() override;
    static PopupSkin* Create(engine::Transform* parent);
};
