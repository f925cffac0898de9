// Root motion on a body without physics: the giant's flags run it along its facing at the state's
// speed, turn it about world up, and a jump rises and falls back to the height it left from.
#include "AnimationFixture.h"

namespace st::test {
namespace {

class RootMotionTest : public AnimationTest {
protected:
    GameObject& giant = actor("Giant");
    Animator& anim = animate(giant, "giant.json");
    Transform& body = giant.transform();
};

TEST_F(RootMotionTest, RunMovesAlongTheFacingAtTheStatesSpeed) {
    body.setPosition(Vec3(1, 0, 2));
    body.setEulerAngles(Vec3(0, 90, 0));  // facing +X
    t.frames(1);
    anim.setBool("Run", true);
    t.frames(1);  // Idle -> Run at the end of this update
    ASSERT_EQ(anim.currentStateName(), "Run");
    t.seconds(1.0);
    EXPECT_NEAR(body.position().x, 1.0f + 8.0f, 1e-3f);
    EXPECT_NEAR(body.position().z, 2.0f, 1e-3f);
    EXPECT_NEAR(body.position().y, 0.0f, 1e-6f);
    anim.setBool("Run", false);
    t.frames(1);  // the last running update, then Idle
    const Vec3 stopped = body.position();
    t.seconds(1.0);
    EXPECT_EQ(body.position(), stopped);
}

TEST_F(RootMotionTest, TurnFlagsTurnAboutWorldUpAtTheStatesRate) {
    struct TurnCase {
        const char* flag;
        float yawAfterOneSecond;
    };
    for (const TurnCase& c : {TurnCase{"TurnRight", 90.0f}, TurnCase{"TurnLeft", 270.0f}}) {
        SCOPED_TRACE(c.flag);
        body.setEulerAngles(Vec3(0.0f));
        t.frames(1);
        anim.setBool(c.flag, true);
        t.frames(1);
        ASSERT_EQ(anim.currentStateName(), c.flag);
        t.seconds(1.0);
        EXPECT_NEAR(body.eulerAngles().y, c.yawAfterOneSecond, 0.01f);
        EXPECT_NEAR(body.eulerAngles().x, 0.0f, 0.01f);
        EXPECT_EQ(body.position(), Vec3(0.0f));  // turning in place
        anim.setBool(c.flag, false);
        t.frames(2);
        ASSERT_EQ(anim.currentStateName(), "Idle");
    }
}

TEST_F(RootMotionTest, AJumpRisesAndFallsBackUnderTheControllersGravity) {
    body.setPosition(Vec3(0, 3, 0));
    t.frames(1);
    anim.setBool("Jump", true);
    t.frames(1);
    ASSERT_EQ(anim.currentStateName(), "Jump");
    // Leaves the ground 0.1 s into the clip at 10 m/s; gravity 20 m/s²: 0.5 s up, 2.5 m high.
    float highest = 3.0f;
    for (int i = 0; i < 60; ++i) {
        t.frames(1);
        highest = std::max(highest, body.position().y);
        if (t.world.time() < 0.1) {
            EXPECT_EQ(body.position().y, 3.0f);
        }
    }
    EXPECT_NEAR(highest, 3.0f + 2.5f, 0.1f);
    EXPECT_GT(body.position().z, 0.0f);  // the jump carries forward as well
    t.seconds(0.5);
    EXPECT_EQ(body.position().y, 3.0f);  // down again on the height it left from
    EXPECT_EQ(anim.verticalVelocity(), 0.0f);
}

TEST_F(RootMotionTest, AStateWithoutGravityHoldsTheHeight) {
    t.frames(1);
    anim.setBool("Jump", true);
    t.seconds(0.3);  // in the air, rising
    const float y = body.position().y;
    ASSERT_GT(y, 0.5f);
    anim.setBool("Fly", true);
    t.frames(1);
    ASSERT_EQ(anim.currentStateName(), "Fly");
    t.seconds(1.0);
    EXPECT_NEAR(body.position().y, y, 0.2f);
    const float flying = body.position().y;
    t.seconds(1.0);
    EXPECT_EQ(body.position().y, flying);
    // Leaving flight falls back to the ground through the jump.
    anim.setBool("Fly", false);
    anim.setBool("Jump", false);
    t.seconds(2.0);
    EXPECT_EQ(body.position().y, 0.0f);
    EXPECT_EQ(anim.currentStateName(), "Idle");
}

TEST_F(RootMotionTest, NothingMovesWithoutApplyRootMotion) {
    anim.applyRootMotion = false;
    anim.setBool("Run", true);
    t.seconds(1.0);
    EXPECT_EQ(anim.currentStateName(), "Run");
    EXPECT_EQ(body.position(), Vec3(0.0f));
}

TEST_F(RootMotionTest, PlaybackSpeedScalesRootMotion) {
    anim.speed = 0.5f;
    anim.setBool("Run", true);
    t.frames(1);
    t.seconds(1.0);
    EXPECT_NEAR(body.position().z, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace st::test
