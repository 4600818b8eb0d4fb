#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "BoardFixture.h"
#include "board/GamePlay.h"
#include "board/Hole.h"
#include "board/Iron.h"
#include "board/Level.h"
#include "board/Screw.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Color;
using Look = std::function<bool(Color)>;

const Color RED(0.86f, 0.22f, 0.2f), GREEN(0.25f, 0.7f, 0.3f), BLUE(0.2f, 0.4f, 0.9f);

// A plate shows its own colour, shaded by its wood: the colour scaled by the pixel's brightness.
Look PlateOf(Color c) {
    return [c](Color p) {
        const float k = (p.r + p.g + p.b) / (c.r + c.g + c.b);
        return k > 0.6f && k < 1.15f && std::fabs(p.r - c.r * k) < 0.08f && std::fabs(p.g - c.g * k) < 0.08f &&
               std::fabs(p.b - c.b * k) < 0.08f;
    };
}
bool Metal(Color p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 0.12f && p.r + p.g + p.b > 1.6f; }
bool Icy(Color p) { return p.b > p.r + 0.06f && p.b > 0.8f; }
bool Gold(Color p) { return p.r > 0.85f && p.g > 0.6f && p.b < 0.5f; }
bool BadgeGreen(Color p) { return p.g > p.r + 0.25f && p.g > p.b + 0.2f; }
bool Dark(Color p) { return p.r + p.g + p.b < 0.35f; }

}  // namespace

// The board drawn mid-play: a lifted screw, a plate swinging on its last screw, an ice screw, a locked
// hole and an extra hole each show in their own colours where they are.
class BoardLookTest : public BoardFixture {
protected:
    // Share of the pixels within `radius` world units of `world` that have the look.
    float Share(const engine::OffscreenTarget& target, engine::Vector2 world, float radius, const Look& look) const {
        engine::Camera* camera = engine::Camera::main();
        engine::Vector3 c = camera->WorldToScreenPoint({world.x, world.y, 0});
        const int r = static_cast<int>(radius * camera->pixelsPerUnit());
        int all = 0, matching = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                if (dx * dx + dy * dy > r * r) continue;
                ++all;
                matching += look(target.ColorAt(static_cast<int>(c.x) + dx, static_cast<int>(c.y) + dy)) ? 1 : 0;
            }
        return all ? static_cast<float>(matching) / static_cast<float>(all) : 0;
    }
    engine::Vector2 HoleAtId(int id) const {
        engine::Vector3 p = FindHole(id)->transform()->position();
        return {p.x, p.y};
    }
};

TEST_F(BoardLookTest, DrawsEveryPieceInPlay) {
    BoardData board = MakeBoard({HoleAt(1, {-4, 6}, true), HoleAt(2, {4, 6}, true), HoleAt(3, {-4, 0}, true, true),
                                 HoleAt(4, {4, 0}, true), HoleAt(5, {0, -6}, false), HoleAt(6, {-5, -6}, true),
                                 HoleAt(7, {5, -6}, false), HoleAt(8, {0, 3}, false)},
                                {Bar(1, {-4, 6}, {4, 6}, 2), Bar(2, {-4, 0}, {4, 0}, 1), Bar(3, {-4, 0}, {-4, 6}, 0)});
    board.irons[0].color = RED;
    board.irons[1].color = GREEN;
    board.irons[2].color = BLUE;
    board.holes[5].hasLock = true;
    board.holes[6].hasAdsHole = true;
    ASSERT_NE(Load(board), nullptr);
    Move(4, 5, 12);  // plate 2 swings on the ice screw
    Tap(2);          // and a screw is lifted
    Frames(20);
    ASSERT_TRUE(GamePlay::instance->isClick);
    engine::OffscreenTarget target(engine::Renderer::screenWidth(), engine::Renderer::screenHeight());
    ASSERT_TRUE(target.ok());
    target.Draw(engine::Renderer::BuildFrame(), engine::Renderer::clearColor());

    struct Case {
        std::string what;
        engine::Vector2 where;
        float radius;
        Look look;
        float share;
    };
    auto iron = [this](int id) {
        engine::Vector3 p = FindIron(id)->transform()->position();
        return engine::Vector2{p.x, p.y};
    };
    // Plate 1 between its screws, plate 3 halfway up, plate 2 wherever its swing has taken it.
    const Case cases[] = {
        {"plate 1", {-1.5f, 6}, 0.5f, PlateOf(RED), 0.6f},
        {"plate 2, swinging", iron(2), 0.4f, PlateOf(GREEN), 0.6f},
        {"plate 3", {-4, 3}, 0.5f, PlateOf(BLUE), 0.6f},
        {"screw at rest", HoleAtId(1), 0.25f, Metal, 0.3f},
        {"screw moved in", HoleAtId(5), 0.25f, Metal, 0.3f},
        {"ice screw", HoleAtId(3), 0.3f, Icy, 0.4f},
        {"lifted screw, raised", HoleAtId(2) + engine::Vector2(0, Screw::LIFT), 0.25f, Metal, 0.3f},
        {"lifted screw's ring", HoleAtId(2) + engine::Vector2(0, Screw::LIFT), 0.55f, Gold, 0.25f},
        {"lock", HoleAtId(6), 0.3f, Gold, 0.1f},
        {"extra hole's badge", HoleAtId(7), 0.3f, BadgeGreen, 0.5f},
        {"empty hole", HoleAtId(8), 0.15f, Dark, 0.6f},
    };
    for (const Case& c : cases) {
        const float share = Share(target, c.where, c.radius, c.look);
        EXPECT_GE(share, c.share) << c.what << " at (" << c.where.x << ", " << c.where.y << ")";
    }
    // The screw moved out of hole 4 is drawn there no more, and the ice hides the metal of its screw.
    EXPECT_LT(Share(target, HoleAtId(4), 0.25f, Metal), 0.05f);
    EXPECT_LT(Share(target, HoleAtId(3), 0.25f, Metal), 0.4f);
}
