#include "meta/PopupSkinTarget.h"

#include <string>

#include "screens/common/LocalizeStringFormatter.h"

void PopupSkinTarget::Setup(int /*screwID*/, int levelTarget, const std::string& targetText) {
    if (bodyText) bodyText->SetAllParam(levelTarget > 0 ? std::to_string(levelTarget) : "", targetText);
}

PopupSkinTarget* PopupSkinTarget::Create(engine::Transform* parent) {
    return Build<PopupSkinTarget>(parent, "PopupSkinTarget", "skin_locked_title", "unlock_at_level_x", "lock");
}
