#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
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
                    const std::string& bodyTerm, const std::string& icon, const std::string& buttonTerm);
    // Clears both board gates and plays the count-down (the usual close of a level popup).
    static void ReleaseBoard();
};

// The start-booster panel of step 2; its close starts the count-down.
class PopupStartBooster : public GameLeastPopup {
public:
    void Close() override;
    static PopupStartBooster* Create(engine::Transform* parent);
};

// The level chest after a won level; its continue loads the next level.
class PopupLevelChest : public GameLeastPopup {
public:
    void Close() override;
    static PopupLevelChest* Create(engine::Transform* parent);
};

class PopupChestPrize : public GameLeastPopup {
public:
    static PopupChestPrize* Create(engine::Transform* parent);
};

class PopupRating : public GameLeastPopup {
public:
    void Close() override;
    static PopupRating* Create(engine::Transform* parent);
};

// The skip-ads offer of the game screen.
class PopupSkipAds : public GameLeastPopup {
public:
    void Close() override;
    static PopupSkipAds* Create(engine::Transform* parent);
};
