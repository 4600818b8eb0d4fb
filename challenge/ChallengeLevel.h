#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
struct Prefab;
}  // namespace engine
class ChallengeHole;
class ChallengeScrew;

// The root of a challenge board: its holes, the dealt screws and the running match count.
class ChallengeLevel : public engine::Component {
public:
    static constexpr engine::Vector3 BOARD_POSITION{0, 1.2f, 0};
    static constexpr float MIN_HALF_HEIGHT = 12;
    static constexpr float MAX_HALF_HEIGHT = 100;
    // Deals that come out already solved are dealt again, at most this often.
    static constexpr int MAX_DEALS = 32;

    int targetCount = 0;  // screws resting on a hole of their colour
    int target = 0;       // screws on the board (holes - 1)
    std::vector<engine::Ref<ChallengeScrew>> allScrews;
    float widthCount = 0;  // the picture's width in world units, for the camera fit
    std::string challengeName;
    std::vector<engine::Ref<ChallengeHole>> allChallengeHoles;
    // Working lists of the deal: colour indices and tints still to deal.
    std::vector<int> allIndex;
    std::vector<engine::Color> allColors;

    // Places the board, deals, counts the screws dealt onto their colour and fits the camera.
    void CheckAllScrews(const engine::Prefab& screwTemplate);
    // The colours of holes 1 to n - 1, shuffled onto holes 0 to n - 2; the last hole stays empty.
    void SetupScrews(const engine::Prefab& screwTemplate);
    void SetupCamera();
    void UpdateTarget(int targetAdd);

    // Every screw rests on a hole of its colour.
    bool IsSolved() const;
    // Some screw is travelling to another hole or dropping into one.
    bool IsMoving() const;

private:
    struct Deal {
        int id;
        engine::Color color;
    };
    std::vector<Deal> DrawDeal();
};
