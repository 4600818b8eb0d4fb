#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "foundation/Singleton.h"

namespace engine {
class Transform;
}
class LocalizeStringFormatter;

// One-line translated toasts that remove themselves after 1.5 s: TextAlert::Ins()->PushAlert("term").
class TextAlert : public Singleton<TextAlert> {
public:
    static constexpr float LIFETIME = 1.5f;
    static constexpr float RISE = 40;  // canvas units a toast rises over its life

    // One message: an object with a Text and a LocalizeStringFormatter on its root.
    engine::Prefab txtMessAlert;
    engine::Ref<engine::Transform> transContainer;
    engine::Ref<LocalizeStringFormatter> localizeText;

    void Awake() override;
    void PushAlert(const std::string& alertTerm);
};
