#pragma once

#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// What the board hands to the game screen (FormGame). The game screen implements it and registers
// itself; while no game screen is registered the gate counts as open and the hand-offs do nothing,
// except that the level flow goes on to the next step by itself (LevelManager).
class IFormGame {
public:
    virtual ~IFormGame() = default;

    virtual bool IsBlockPlay() const = 0;           // FormGame::isBlockPlay
    virtual void SetBlockPlay(bool blocked) = 0;
    virtual void PauseGame() = 0;
    // Resumes the level countdown (FormGame::ResumeGame).
    virtual void ResumeGame() {}
    virtual void OpenPopupWin() = 0;
    virtual void OpenPopupWinEasy() = 0;
    virtual void OpenPopupLose() = 0;
    virtual void OpenPopupLoseByBomb(engine::GameObject* bomb) = 0;
    virtual void SetupTicketStatus() = 0;
    virtual void CheckRemainSkipAdsTime() = 0;
    // Steps 2 to 4 of the extra-hole offer: RequireOnce, the booster popup set up for booster 3, then
    // the popup or, when directAd, the popup's rewarded-ad purchase.
    virtual void OpenExtraHoleOffer(bool directAd) = 0;
    virtual void RemoveScrew() = 0;
    virtual int GetTimePlayHard() = 0;

    // The registered game screen, or null.
    static IFormGame* Current();
    static void Register(engine::Component* formGame);
    static void Unregister(engine::Component* formGame);
    // FormGame::isBlockPlay, false without a game screen.
    static bool BlockPlay();

private:
    static inline engine::Ref<engine::Component> current;
};
