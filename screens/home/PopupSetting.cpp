#include "screens/home/PopupSetting.h"

#include "engine/core/Transform.h"
#include "engine/ui/UIStyle.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::UIStyle;

using namespace HomeLeastPopupKit;

PopupSetting* PopupSetting::Create(engine::Transform* parent) {
    auto* popup = Build<PopupSetting>(parent, "PopupSetting", "settings", "settings_body", "settings");
    Row(popup->panel.get(), "Music", -80, "music", "music", "", UIStyle::SECONDARY);
    Row(popup->panel.get(), "Sound", -230, "sound", "sound", "", UIStyle::SECONDARY);
    Row(popup->panel.get(), "Vibration", -380, "vibrate", "vibration", "", UIStyle::SECONDARY);
    return popup;
}
