#pragma once

#include "foundation/GameUnit.h"
#include "foundation/SimplePool.h"

namespace engine {
class GameObject;
}

class Hole;

// The badge over an extra hole that must be paid for before use.
class AdsHole : public GameUnit {
public:
    engine::Ref<Hole> hole;
    engine::Ref<engine::GameObject> adsGO;
    engine::Ref<engine::GameObject> addGO;
    engine::Ref<engine::GameObject> ticketGO;
    engine::Ref<engine::GameObject> shareGO;

    void Awake() override;
    void OnInit(Hole* owner);
    void CheckAdsBtn();
    void SetupTicket(bool isTicket);
    void SetupShare();
    void SetupTicketInfinity();
    std::unique_ptr<engine::Component> Clone() const override;
};
