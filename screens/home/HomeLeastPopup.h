#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class LocalizeStringFormatter;

// A home popup: a dim backdrop and a cream panel with a header ribbon and a close button, shown by
// activating its object (with its show animation) and hidden by deactivating its panel `popupGO`.
class HomeLeastPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::Transform> panel;
    engine::Ref<LocalizeStringFormatter> bodyText;

    void Show();
    // Click sound, haptic pulse, hide.
    virtual void Close();
    // Hides without sound.
    void Hide();

    // Builds the frame under parent (inactive) and adds the popup component T to its root.
    template <class T>
    static T* Build(engine::Transform* parent, const std::string& name, const std::string& titleTerm,
                    const std::string& bodyTerm, const std::string& icon);

protected:
    static engine::GameObject* BuildFrame(engine::Transform* parent, const std::string& name,
                                          const std::string& titleTerm, const std::string& bodyTerm,
                                          const std::string& icon, HomeLeastPopup* (*add)(engine::GameObject&));
    // A wide candy button on the panel with a translated label.
    engine::GameObject* AddActionButton(const std::string& name, const std::string& labelTerm, float y,
                                        unsigned colorIndex = 0);
};

template <class T>
T* HomeLeastPopup::Build(engine::Transform* parent, const std::string& name, const std::string& titleTerm,
                         const std::string& bodyTerm, const std::string& icon) {
    engine::GameObject* root = BuildFrame(parent, name, titleTerm, bodyTerm, icon,
                                          [](engine::GameObject& go) -> HomeLeastPopup* { return go.AddComponent<T>(); });
    return root->GetComponent<T>();
}
