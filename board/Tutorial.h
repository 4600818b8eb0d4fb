#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

class Hole;
class Level;
struct BoardData;

// Teaches the move on the board that carries it: a bouncing arrow points at a screw to lift (which
// flashes in the tutorial colour), then at a free hole ringed to receive it, back at a screw when the
// player drops it again, and goes for good after the first move.
class Tutorial : public engine::Component {
public:
    // Above the pointed piece, in table units (drawn BOARD_SCALE larger): the tip just clears a screw.
    static constexpr float ARROW_RISE = 0.5f;

    engine::Ref<Level> level;
    bool isPullUp = true;
    engine::Ref<engine::GameObject> arrowTutorial;
    engine::Ref<engine::GameObject> currentArrow;
    engine::Ref<engine::GameObject> strokeHole;
    engine::Ref<engine::GameObject> currenStroke;

    void Start() override;
    void Update() override;

    Hole* FindHoleHasScrew() const;
    Hole* FindHoleHasNotScrew() const;
    void tutPullUp(engine::Vector3 position);
    void tutPullDown(engine::Vector3 position);

    // Whether the board file asks for the move tutorial (tutorial kind "move").
    static bool WantsMoveTutorial(const BoardData& board);
    // Adds the tutorial, with its arrow and ring templates, to a board just set up.
    static Tutorial* AttachTo(Level& level);

    std::unique_ptr<engine::Component> Clone() const override;

private:
    void PointAtScrew();
    static void DestroyObject(engine::Ref<engine::GameObject>& object);
    engine::GameObject* MakeFrom(const engine::Ref<engine::GameObject>& templ, engine::Vector3 position);
};
