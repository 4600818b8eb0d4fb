#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Transform;
}  // namespace engine

// Popups the level flow opens whose own behaviour is not built yet: a titled panel with its one way
// on, enough for the flow to go on.
class GameLeastPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> popupGO;
    engine::Ref<engine::GameObject> prevGO;  // shown again when the popup closes

    void OnEnable() override;
    virtual void Close();

protected:
    // Builds the frame with one button; the popup component is added to the frame's root.
    template <class T>
    static T* Build(engine::Transform* parent, const std::string& name, const std::string& titleTerm,
                    const std::string& bodyTerm, const std::string& icon, const std::string& buttonTerm) {
        return static_cast<T*>(BuildFrame(parent, name, titleTerm, bodyTerm, icon, buttonTerm,
                                          [](engine::GameObject* root) -> GameLeastPopup* {
                                              return root->AddComponent<T>();
                                          }));
    }
    // Clears both board gates and plays the count-down (the usual close of a level popup).
    static void ReleaseBoard();

private:
    // The frame of Build; `attach` adds the popup component to the frame's root.
    static GameLeastPopup* BuildFrame(engine::Transform* parent, const std::string& name,
                                      const std::string& titleTerm, const std::string& bodyTerm,
                                      const std::string& icon, const std::string& buttonTerm,
                                      const std::function<GameLeastPopup*(engine::GameObject* root)>& attach);
};
