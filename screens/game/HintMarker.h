#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}  // namespace engine
class Hole;

// The hint drawn on the board: a pulsing ring on the screw to lift, a ring on the hole to take and a
// dotted arrow between them. It stays until either hole changes; when the player has made the hinted
// move the praise text plays.
class HintMarker : public engine::Component {
public:
    static constexpr int ORDER = 60;  // above plates and screws
    static constexpr float DOT_GAP = 0.45f;
    static constexpr float CLEAR_END = 0.6f;  // the arrow keeps this far from both holes

    // Draws the move from one hole's screw into another hole.
    void Show(Hole* from, Hole* to);
    void Hide();
    bool Showing() const;
    Hole* From() const { return from_.get(); }
    Hole* To() const { return to_.get(); }

    void Update() override;

    // The marker kept in `marker`, made on first use.
    static HintMarker* Ensure(engine::Ref<HintMarker>& marker);

private:
    void Clear();

    engine::Ref<Hole> from_;
    engine::Ref<Hole> to_;
    std::vector<engine::Ref<engine::GameObject>> parts_;
};
