#include "NavFixture.h"

#include <cmath>

namespace st::test {
namespace {

float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST_F(NavYard, AgentWalksAroundAWallToItsGoal) {
    // A 20 m wall across the middle of the yard, between start and goal.
    wall(Vec3(0, 1.5f, 0), Vec3(20, 3, 1));
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -8));
    const Vec3 goal(0, 0, 8);
    t.frames(1);  // joins the crowd where it stands
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination(goal));
    t.frames(10);
    ASSERT_TRUE(a.hasPath());
    // The path runs round a wall end: far longer than the straight 16 m.
    EXPECT_GT(a.remainingDistance(), 24.0f);

    bool reached = false;
    float longestStep = 0.0f;
    Vec3 last = a.transform().position();
    for (int frame = 0; frame < 60 * 20 && !reached; ++frame) {
        t.frames(1);
        const Vec3 p = a.transform().position();
        ASSERT_FALSE(std::abs(p.x) < 10.0f && std::abs(p.z) < 0.5f)
            << "inside the wall's footprint at frame " << frame << ": " << p.x << ", " << p.z;
        // Crossing sideways between samples would also be a pass through the wall.
        ASSERT_FALSE((last.z < 0) != (p.z < 0) && std::abs(p.x) < 10.0f) << "crossed the wall at frame " << frame;
        longestStep = std::max(longestStep, flatDistance(p, last));
        last = p;
        reached = flatDistance(p, goal) < 0.2f;
    }
    EXPECT_TRUE(reached) << "ended at " << last.x << ", " << last.z;
    EXPECT_LE(longestStep, a.speed / 60.0f * 1.05f);
    t.frames(60);
    EXPECT_FALSE(a.hasPath());
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    EXPECT_LT(flatDistance(a.transform().position(), goal), 0.2f);
    // The object faces the way it last walked: roughly +z on the final approach.
    EXPECT_GT(a.transform().forward().z, 0.5f);
}

TEST_F(NavYard, PathCornersTurnRoundAWallEndAndStopShortOfAGoalOutOfReach) {
    wall(Vec3(0, 1.5f, 0), Vec3(20, 3, 1));
    // A closed pen in a corner of the yard.
    wall(Vec3(14, 1.5f, 10), Vec3(10, 3, 1));
    wall(Vec3(14, 1.5f, 18), Vec3(10, 3, 1));
    wall(Vec3(9.5f, 1.5f, 14), Vec3(1, 3, 9));
    wall(Vec3(18.5f, 1.5f, 14), Vec3(1, 3, 9));
    t.frames(1);
    NavMeshInstance* mesh = nav().meshFor(t.world, nav().agentTypeIndex("Humanoid"));
    ASSERT_TRUE(mesh && mesh->valid());
    const Vec3 reach(2, 2, 2);
    const auto from = mesh->nearest(Vec3(0, 0, -8), reach), to = mesh->nearest(Vec3(0, 0, 8), reach);
    ASSERT_TRUE(from && to);
    const std::vector<Vec3> corners = mesh->pathCorners(*from, *to, 8);
    ASSERT_GE(corners.size(), 3u);  // start, a wall end (or two), goal
    EXPECT_LT(flatDistance(corners.front(), Vec3(0, 0, -8)), 0.1f);
    EXPECT_LT(flatDistance(corners.back(), Vec3(0, 0, 8)), 0.1f);
    EXPECT_GT(std::abs(corners[1].x), 9.9f) << "the first turn is at an end of the wall";
    EXPECT_EQ(mesh->pathCorners(*from, *to, 1).size(), 1u) << "no more than asked for";

    // Into the pen there is no way: the walk ends outside it, at the point nearest the goal.
    auto inPen = [](const Vec3& p) { return p.x > 10.0f && p.x < 18.0f && p.z > 10.5f && p.z < 17.5f; };
    const auto penned = mesh->nearest(Vec3(14, 0, 14), reach);
    ASSERT_TRUE(penned && inPen(penned->position)) << "the pen's floor is walkable";
    const std::vector<Vec3> blocked = mesh->pathCorners(*from, *penned, 8);
    ASSERT_FALSE(blocked.empty());
    const Vec3 end = blocked.back();
    EXPECT_FALSE(inPen(end)) << end.x << ", " << end.z;
    EXPECT_LT(flatDistance(end, Vec3(14, 0, 14)), 7.0f) << "beside the pen";
}

TEST_F(NavYard, StoppingDistanceEndsTheWalkEarly) {
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -10));
    a.stoppingDistance = 3.0f;
    t.frames(1);
    a.setDestination(Vec3(0, 0, 10));
    t.seconds(8);
    EXPECT_FALSE(a.hasPath());
    const float gap = flatDistance(a.transform().position(), Vec3(0, 0, 10));
    EXPECT_GT(gap, 2.0f);
    EXPECT_LT(gap, 3.2f);
}

TEST_F(NavYard, DisabledAgentStaysWhereItIsWhileOthersMove) {
    NavMeshAgent& moving = agent("Moving", Vec3(-5, 0, -10));
    NavMeshAgent& held = agent("Held", Vec3(5, 0, -10));
    t.frames(1);
    moving.setDestination(Vec3(-5, 0, 10));
    held.setDestination(Vec3(5, 0, 10));
    t.seconds(1);
    const float heldZ = held.transform().position().z;
    ASSERT_GT(heldZ, -9.5f);  // it was walking

    held.setEnabled(false);
    const Vec3 heldAt = held.transform().position();
    const Vec3 movingAt = moving.transform().position();
    t.seconds(2);
    EXPECT_EQ(held.transform().position(), heldAt);
    EXPECT_FALSE(held.setDestination(Vec3(5, 0, 0)));
    EXPECT_FALSE(held.hasPath());
    EXPECT_EQ(held.velocity(), Vec3(0.0f));
    EXPECT_GT(moving.transform().position().z, movingAt.z + 5.0f);

    // Enabled again it joins at the spot it was left on and walks from there.
    held.transform().setPosition(Vec3(8, 0, 0));
    held.setEnabled(true);
    t.frames(1);
    EXPECT_LT(flatDistance(held.transform().position(), Vec3(8, 0, 0)), 0.01f);
    ASSERT_TRUE(held.setDestination(Vec3(8, 0, 10)));
    t.seconds(1);
    EXPECT_GT(held.transform().position().z, 2.0f);
}

TEST_F(NavYard, AgentOfAnInactiveObjectDoesNothing) {
    NavMeshAgent& a = agent("Sleeper", Vec3(0, 0, -10));
    t.frames(1);
    const Vec3 placed = a.transform().position();
    a.gameObject().setActive(false);
    EXPECT_FALSE(a.setDestination(Vec3(0, 0, 10)));
    EXPECT_FALSE(a.warp(Vec3(5, 0, 5)));
    t.seconds(1);
    EXPECT_EQ(a.transform().position(), placed);
    a.gameObject().setActive(true);
    EXPECT_TRUE(a.setDestination(Vec3(0, 0, 10)));
    t.seconds(1);
    EXPECT_GT(a.transform().position().z, -8.0f);
}

TEST_F(NavYard, DestinationOffTheMeshGoesToTheNearestReachablePoint) {
    wall(Vec3(0, 1.5f, 0), Vec3(20, 3, 1));
    // A closed pen: its inside is walkable ground but no path leads in.
    wall(Vec3(14, 1.5f, 10), Vec3(8, 3, 0.6f));
    wall(Vec3(14, 1.5f, 16), Vec3(8, 3, 0.6f));
    wall(Vec3(10, 1.5f, 13), Vec3(0.6f, 3, 6.6f));
    wall(Vec3(18, 1.5f, 13), Vec3(0.6f, 3, 6.6f));
    struct Case {
        const char* what;
        Vec3 asked;
        Vec3 expected;  // where the agent should end, to within 0.6 m
    } cases[] = {
        {"beyond the yard's edge", Vec3(0, 0, -60), Vec3(0, 0, -19.3f)},
        {"high above the ground", Vec3(-3, 120, -12), Vec3(-3, 0, -12)},
        {"inside the wall's footprint", Vec3(4, 0, -0.3f), Vec3(4, 0, -1.1f)},
        {"inside the closed pen", Vec3(14, 0, 11), Vec3(14, 0, 9.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent& a = agent(c.what, Vec3(0, 0, -5));
        t.frames(1);
        ASSERT_TRUE(a.setDestination(c.asked));
        t.seconds(12);
        const Vec3 p = a.transform().position();
        EXPECT_LT(flatDistance(p, c.expected), 0.6f) << "ended at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(p.y, 0.0f, 0.3f);
        t.world.destroy(a.gameObject());
        t.frames(1);
    }
}

TEST_F(NavYard, WarpMovesTheAgentAtOnceAndKeepsItsDestination) {
    NavMeshAgent& a = agent("Jumper", Vec3(0, 0, -10));
    t.frames(1);
    a.setDestination(Vec3(0, 0, 10));
    t.seconds(0.5);
    ASSERT_TRUE(a.warp(Vec3(6, 0, 6)));
    EXPECT_LT(flatDistance(a.transform().position(), Vec3(6, 0, 6)), 0.01f);
    t.seconds(3);
    EXPECT_LT(flatDistance(a.transform().position(), Vec3(0, 0, 10)), 0.3f);

    // Moving the object's transform by hand is a warp too.
    a.transform().setPosition(Vec3(-12, 0, -12));
    t.frames(2);
    EXPECT_LT(flatDistance(a.transform().position(), Vec3(-12, 0, -12)), 0.2f);
}

TEST_F(NavYard, StoppedAgentHoldsAndGoesOnWhenReleased) {
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -10));
    t.frames(1);
    a.setDestination(Vec3(0, 0, 10));
    t.seconds(1);
    a.isStopped = true;
    t.seconds(1);  // decelerates at 20 m/s^2: well stopped after a second
    const Vec3 held = a.transform().position();
    t.seconds(1);
    EXPECT_LT(flatDistance(a.transform().position(), held), 0.01f);
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    t.seconds(6);
    EXPECT_LT(flatDistance(a.transform().position(), Vec3(0, 0, 10)), 0.2f);
}

TEST_F(NavYard, FollowingAMovingTargetEveryFrameKeepsUp) {
    // The way the game's followers drive their agents: a new destination every frame.
    wall(Vec3(0, 1.5f, 0), Vec3(20, 3, 1));
    NavMeshAgent& a = agent("Follower", Vec3(0, 0, -8));
    a.speed = 6.0f;
    t.frames(1);
    Vec3 leader(-15, 0, 8);
    for (int frame = 0; frame < 60 * 12; ++frame) {
        leader.x = std::min(15.0f, leader.x + 2.0f / 60.0f);
        a.setDestination(leader);
        t.frames(1);
    }
    EXPECT_LT(flatDistance(a.transform().position(), leader), 1.0f);
}

TEST_F(NavYard, GiantsNeedWiderGapsThanSoldiers) {
    // Two buildings with a 3 m street between them.
    wall(Vec3(-8.5f, 3, 0), Vec3(14, 6, 10));
    wall(Vec3(8.5f, 3, 0), Vec3(14, 6, 10));
    auto soldier = nav().nearestPoint(t.world, "Humanoid", Vec3(0, 0, 0), 2.0f);
    auto giant = nav().nearestPoint(t.world, "Giant", Vec3(0, 0, 0), 4.0f);
    ASSERT_TRUE(soldier.has_value());
    EXPECT_LT(flatDistance(*soldier, Vec3(0, 0, 0)), 0.2f);
    // For a 2.5 m radius the street is closed: its nearest point is outside, past the corner.
    EXPECT_FALSE(giant.has_value() && std::abs(giant->z) < 5.0f);
    EXPECT_FALSE(nav().nearestPoint(t.world, "NoSuchType", Vec3(0)).has_value());
}

TEST_F(NavYard, ManyAgentsOutgrowTheFirstCrowdAndAllMove) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, "Agent");
        agents.push_back(&agent(name, Vec3(-18 + (i % 20) * 1.8f, 0, -18 + (i / 20) * 1.8f)));
    }
    t.frames(1);
    for (NavMeshAgent* a : agents) {
        ASSERT_TRUE(a->isOnNavMesh());
        a->setDestination(a->transform().position() + Vec3(0, 0, 20));
    }
    EXPECT_GE(nav().meshFor(t.world, 0)->capacity(), 100);
    std::vector<float> startZ;
    for (NavMeshAgent* a : agents) startZ.push_back(a->transform().position().z);
    t.seconds(3);
    for (size_t i = 0; i < agents.size(); ++i)
        EXPECT_GT(agents[i]->transform().position().z, startZ[i] + 4.0f) << agents[i]->gameObject().name();
}

}  // namespace
}  // namespace st::test

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace st::test {
namespace {

// A brute's set-up: the agent steers a dynamic body that gravity holds on the ground. Physics
// settling the body a little below the agent's height each step is no reason to re-place the
// agent, which would cost it its speed.
TEST_F(NavYard, AnAgentOnAFallingBodyKeepsItsSpeed) {
    installPhysics(t.world);
    GameObject* ground = t.world.find("Ground");
    ASSERT_NE(ground, nullptr);
    ground->addComponent<BoxCollider>().setSize(Vec3(40, 1, 40));
    NavMeshAgent& a = agent("Brute", Vec3(0, 1.0f, -10));
    auto& capsule = a.gameObject().addComponent<CapsuleCollider>();
    capsule.setCenter(Vec3(0, 1.0f, 0));
    auto& body = a.gameObject().addComponent<RigidBody>();
    body.setMass(200.0f);
    body.setFreezeRotation(true);
    t.frames(1);
    a.setDestination(Vec3(0, 0, 10));
    t.seconds(3.0);
    // At 4 m/s with an acceleration of 20 m/s², three seconds cover well over 10 m.
    EXPECT_GT(a.transform().position().z, -3.0f) << "crawled to z " << a.transform().position().z;
}

}  // namespace
}  // namespace st::test
