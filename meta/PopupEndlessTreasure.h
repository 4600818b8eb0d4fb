#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/EndlessTreasureDataScriptable.h"
#include "screens/home/HomeLeastPopup.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine
class TreasureEndless;

// The endless treasure: a chain of six cards walking the treasure list without end; only the front card
// can be claimed, then the others move up and a new one joins at the back.
class PopupEndlessTreasure : public HomeLeastPopup {
public:
    static inline engine::Ref<PopupEndlessTreasure> instance;
    static constexpr int SLOTS = 6;

    engine::Ref<engine::Transform> transGenTreasure;
    std::vector<engine::Ref<TreasureEndless>> cards;
    std::vector<std::function<void()>> btTest;  // moves the cards added by GenNewTreasure up (a test hook)
    int idGen = 0;

    // Where slot i sits in the popup.
    static engine::Vector2 SlotPosition(int slot);
    static PopupEndlessTreasure* Create(engine::Transform* parent);
    // An offer treasure bought in an earlier run: its pack's rewards, and the chain moves on.
    static void GrantOffer(const std::string& idPack);

    void Awake() override;
    void Start() override;
    void GenStartTreasure();
    void ActiveGenTreasure();
    void GenNewTreasure();
    int GetIdTreasure();
    void ActiveClick();
    // The front card's claim: its rewards, and the chain's next treasure taken and saved at once (a quit
    // during the card's animation keeps the claim and never offers it again).
    void OnFrontClaimed(const TreasureData& treasure);

private:
    const std::vector<TreasureData>& List() const;
    int nextTreasure_ = -1;  // the treasure of the card that joins after the running claim
};
