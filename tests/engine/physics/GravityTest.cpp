/*
 * Checks how the gravity setting's text is read and how the result moves a body. The first test
 * feeds accepted and refused texts to SetGravityFromSetting and looks at its result, the stored
 * gravity and the log. The second lets a plate fall under a sideways pull and then under a plain
 * number.
 */
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "support/LogCapture.h"

namespace {

using engine::Physics2D;

// The "physics.gravity" setting as the engine start hands it over (the setting's JSON text): the shipped
// form is one number, the vertical pull.
TEST_F(PhysicsTest, TheGravitySettingTakesANumberOrAPairAndKeepsTheGravityOtherwise) {
    struct Case {
        const char* text;
        bool taken;
        Vector2 gravity;
    };
    // Refused texts must leave this value alone. The accepted "-20" gives the same vector, so in
    // that row only the return value and the log tell the outcomes apart.
    const Vector2 before{0, -20};
    for (const Case& c :
         {Case{"-20", true, {0, -20}}, Case{"-9.81", true, {0, -9.81f}}, Case{"[1.5,-9.81]", true, {1.5f, -9.81f}},
          Case{" [ 2 , 0 ] ", true, {2, 0}}, Case{"\"down\"", false, before}, Case{"[1]", false, before},
          Case{"[1,2,3]", false, before}, Case{"{\"y\":-9.81}", false, before}, Case{"true", false, before},
          Case{"1e30", false, before}, Case{"[0,-1001]", false, before}, Case{"-20 x", false, before}}) {
        SCOPED_TRACE(c.text);
        // Gravity is static, so it is put back before each row to keep an earlier row from showing
        // through.
        Physics2D::gravity = before;
        LogCapture log;
        EXPECT_EQ(Physics2D::SetGravityFromSetting(c.text), c.taken);
        EXPECT_EQ(Physics2D::gravity, c.gravity);
        EXPECT_EQ(log.Count("Physics: the gravity setting"), c.taken ? 0 : 1);
    }
}

TEST_F(PhysicsTest, AFreeBodyFallsTheWayTheGravitySettingPulls) {
    GameObject* plate = BoxPlate("Plate", {0, 0}, {1, 1}, Body::Dynamic);
    ASSERT_TRUE(Physics2D::SetGravityFromSetting("[3, 0]"));
    Steps(50);  // one second: x = g t^2 / 2
    EXPECT_NEAR(Position(plate).x, 1.5f, 0.1f);
    EXPECT_NEAR(Position(plate).y, 0.0f, 1e-4f);

    ASSERT_TRUE(Physics2D::SetGravityFromSetting("-4"));
    // A single number also sets the sideways pull to zero. The plate keeps its speed vx, so in one
    // second it drifts by vx and falls 4 / 2 = 2.
    const Vector2 start = Position(plate);
    const float vx = plate->GetComponent<engine::Rigidbody2D>()->velocity().x;
    Steps(50);
    EXPECT_NEAR(Position(plate).y - start.y, -2.0f, 0.1f);
    EXPECT_NEAR(Position(plate).x - start.x, vx, 0.1f);  // no more sideways pull
}

}  // namespace
