#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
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

// The daily login reward (its claims belong to the daily-reward subsystem).
class PopupDaily : public HomeLeastPopup {
public:
    bool checkAfterClose = false;
    std::vector<engine::Ref<engine::Image>> dayCards;
    // Marks the card that the next claim gives.
    void OnEnable() override;
    void Close() override;
    static PopupDaily* Create(engine::Transform* parent);
};

// Tells the player that a feature needs a connection.
class PopupNoInternet : public HomeLeastPopup {
public:
    void Close() override;
    static PopupNoInternet* Create(engine::Transform* parent);
};

// The VIP pass offer with one panel per pass length.
class PopupTriggerPack : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> popGo3;
    engine::Ref<engine::GameObject> popGo7;
    engine::Ref<engine::GameObject> popGo30;
    void Setup3();
    void Setup7();
    void Setup30();
    static PopupTriggerPack* Create(engine::Transform* parent);

private:
    void ShowOnly(engine::GameObject* panelToShow);
};

class PopupLimitedOffer : public HomeLeastPopup {
public:
    std::vector<engine::Ref<engine::GameObject>> offerTaken;  // one mark per offer
    void OnEnable() override;
    void SetupPopup();
    static PopupLimitedOffer* Create(engine::Transform* parent);
};

class PopupStarterPack : public HomeLeastPopup {
public:
    static PopupStarterPack* Create(engine::Transform* parent);
};

// The month calendar of the daily challenge.
class PopupDailyChallenge : public HomeLeastPopup {
public:
    // The month's milestone win counts, one per entry of allDailyChallengeRewardStatus.
    std::vector<int> allProgressTarget{3, 7, 14, 21, 28};
    void Close() override;
    static PopupDailyChallenge* Create(engine::Transform* parent);
};

// One screw skin of the skin shop: 0 locked, 1 unlockable, 2 unlocked, 3 chosen.
class ScrewSkinCard : public engine::Component {
public:
    int screwID = 0;
    int status = 0;
};

class PopupSkin : public HomeLeastPopup {
public:
    std::vector<engine::Ref<ScrewSkinCard>> allScrewSkinCards;
    void SetupScrewSkinTab();
    void Close() override;
    static PopupSkin* Create(engine::Transform* parent);
};

class PopupDailySkin : public HomeLeastPopup {
public:
    int screwID = 0;
    void Setup(int screwID);
    static PopupDailySkin* Create(engine::Transform* parent);
};

class PopupSkinTarget : public HomeLeastPopup {
public:
    void Setup(int screwID, int levelTarget, const std::string& targetText);
    static PopupSkinTarget* Create(engine::Transform* parent);
};

class PopupSpin : public HomeLeastPopup {
public:
    engine::Ref<engine::GameObject> spinNormal;
    engine::Ref<engine::GameObject> spinIAP;
    static PopupSpin* Create(engine::Transform* parent);
};

class PopupSpinRewards : public HomeLeastPopup {
public:
    static PopupSpinRewards* Create(engine::Transform* parent);
};

class PopupLeaderboard : public HomeLeastPopup {
public:
    void Init();
    static PopupLeaderboard* Create(engine::Transform* parent);
};

class PopupRemoveAds : public HomeLeastPopup {
public:
    static PopupRemoveAds* Create(engine::Transform* parent);
};

class PopupSale : public HomeLeastPopup {
public:
    static PopupSale* Create(engine::Transform* parent);
};

class PopupShopBG : public HomeLeastPopup {
public:
    static PopupShopBG* Create(engine::Transform* parent);
};

class PopupSetting : public HomeLeastPopup {
public:
    static PopupSetting* Create(engine::Transform* parent);
};

// The live-event popups; the home screen uses the live instance or makes one from the template.
class PopupTournament : public HomeLeastPopup {
public:
    static inline engine::Ref<PopupTournament> instance;
    bool isContinue = false;
    void Awake() override;
    void Close() override;
    static PopupTournament* Create(engine::Transform* parent);
};

class PopupRace : public HomeLeastPopup {
public:
    static inline engine::Ref<PopupRace> instance;
    void Awake() override;
    void Close() override;
    static PopupRace* Create(engine::Transform* parent);
};

// The registration panels of the two events, shown and hidden through their canvas group.
class PopupTournamentRegist : public HomeLeastPopup {
public:
    void OpenJoinTournament();
    void CloseJoinTournament();
    static PopupTournamentRegist* Create(engine::Transform* parent);
};

class PopupRaceRegist : public HomeLeastPopup {
public:
    void OpenJoinRace();
    void CloseJoinRace();
    static PopupRaceRegist* Create(engine::Transform* parent);
};

// Marks the endless-treasure button.
class ButtonEndlessTreasure : public engine::Component {};
