// One physics step of the fixed layout: our World (colliders, bodies, pushes from a behaviour's
// fixedUpdate, trigger callbacks counting entries and exits) against a bare Bullet world with the
// same bodies and a bare manifold scan with an enter/exit diff. Each variant warms up for 250
// steps, then times 2,000 steps one by one; the reported time is the median step.
#include "bench/physics_layout.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

using namespace st;
using Clock = std::chrono::steady_clock;

// The counts cover the warm-up and the timed steps together, 2,250 in all, in both variants.
struct Result {
    double medianMicros = 0;
    long entries = 0;
    long exits = 0;
};

// Times each call on its own and takes the middle value, so a few slow steps do not shift the
// result. nth_element sorts only as far as needed; with 2,000 samples it picks index 1000, the
// upper of the two middle ones.
template <class StepFn>
double medianStep(StepFn&& step) {
    std::vector<double> us;
    us.reserve(bench::Layout::kTimedSteps);
    for (int i = 0; i < bench::Layout::kTimedSteps; ++i) {
        const auto t0 = Clock::now();
        step();
        const auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
    return us[us.size() / 2];
}

// ---------------------------------------------------------------- our World

class AreaCounter : public Behaviour {
    ST_COMPONENT(AreaCounter)
public:
    // Point into the Result of the run, shared by all areas. Both must be set before the first
    // frame, since the callbacks use them unchecked.
    long* entries = nullptr;
    long* exits = nullptr;
    static void describe(Fields<AreaCounter>&) {}
    void onTriggerEnter(Collider&) override { ++*entries; }
    void onTriggerExit(Collider&) override { ++*exits; }
};

// Applies all pushes from one behaviour and flips their sign every 150 steps: steps 0 to 149 push
// forward, 150 to 299 backward. BareWorld::step uses the same rule, so a change here belongs there
// too.
class Pusher : public Behaviour {
    ST_COMPONENT(Pusher)
public:
    struct Push {
        RigidBody* body;
        Vec3 direction;
    };
    std::vector<Push> pushes;
    int steps = 0;
    static void describe(Fields<Pusher>&) {}
    void fixedUpdate() override {
        const float sign = (steps / bench::Layout::kReverseEvery) % 2 == 0 ? 1.0f : -1.0f;
        for (const Push& p : pushes) p.body->addForce(p.direction * (bench::Layout::kPushForce * sign));
        ++steps;
    }
};

// Builds the layout from engine components and times whole world frames, so the figure includes
// the engine's own work around the physics. `r` is declared before the world because the area
// counters hold pointers into it.
Result runOurWorld(const bench::Layout& layout) {
    Result r;
    World world;
    installPhysics(world);
    GameObject& ground = world.createObject("Ground");
    ground.transform().setPosition(Vec3(0, -0.5f, 0));
    auto& gc = ground.addComponent<BoxCollider>();
    gc.setSize(Vec3(200, 1, 200));
    gc.setFriction(0.5f);
    Pusher& pusher = world.createObject("Pusher").addComponent<Pusher>();
    for (const bench::LayoutRow& row : layout.rows) {
        GameObject& o = world.createObject(row.trigger ? "Area" : "Box");
        o.transform().setPosition(Vec3(row.pos[0], row.pos[1], row.pos[2]));
        o.transform().setRotation(glm::angleAxis(row.yaw, Vec3(0, 1, 0)));
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(Vec3(row.size[0], row.size[1], row.size[2]));
        // An area gets a trigger collider and a counter but no RigidBody, and skips the box
        // settings below.
        if (row.trigger) {
            box.setTrigger(true);
            auto& counter = o.addComponent<AreaCounter>();
            counter.entries = &r.entries;
            counter.exits = &r.exits;
            continue;
        }
        box.setFriction(row.pushed() ? 0.1f : 0.5f);
        auto& body = o.addComponent<RigidBody>();
        body.setMass(bench::Layout::kBoxMass);
        if (row.pushed()) {
            body.setDrag(1.0f);
            pusher.pushes.push_back({&body, Vec3(row.push[0], 0, row.push[1])});
        }
    }
    for (int i = 0; i < bench::Layout::kWarmUpSteps; ++i) world.frame(bench::Layout::kStep);
    r.medianMicros = medianStep([&] { world.frame(bench::Layout::kStep); });
    return r;
}

// ---------------------------------------------------------------- bare Bullet

struct BareWorld {
    // The order of these members matters: the dispatcher takes the configuration's address and the
    // world takes those of the four above it, so they must be built earlier and destroyed later.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Own what Bullet refers to only by raw pointer; a shape must live as long as the body that
    // uses it.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    struct Push {
        btRigidBody* body;
        btVector3 direction;
    };
    std::vector<Push> pushes;
    std::unordered_map<uint64_t, bool> previous, current;  // pair → is a trigger pair
    int steps = 0;

    // The bodies are declared after the world and so are freed before it. Taking them out here
    // keeps the world's destructor from reaching freed bodies.
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    // Takes half extents, not full sizes. Mass 0 makes a static body, which keeps zero inertia.
    // Two bodies meet only if each one's group is in the other's mask. The returned pointer stays
    // owned by `bodies`.
    btRigidBody* add(const btVector3& half, const btTransform& pose, float mass, float friction, int group, int mask) {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_friction = friction;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        // The pose must be set before the body is added, because adding it computes its broadphase
        // box from the current transform.
        b->setWorldTransform(pose);
        world.addRigidBody(b, group, mask);
        return b;
    }

    void step() {
        const float sign = (steps / bench::Layout::kReverseEvery) % 2 == 0 ? 1.0f : -1.0f;
        for (const Push& p : pushes) {
            // A sleeping body is not moved by the step, so it is woken before the push.
            p.body->activate(true);
            // Impulse is force times time: 30 * 0.02 = 0.6, which changes the speed of a box of
            // mass 10 by 0.06 for a direction of length 1.
            p.body->applyCentralImpulse(p.direction * (bench::Layout::kPushForce * sign * bench::Layout::kStep));
        }
        ++steps;
        // With 0 as the substep limit Bullet advances by exactly the time passed in, as one step,
        // with no leftover time carried over.
        world.stepSimulation(bench::Layout::kStep, 0, bench::Layout::kStep);
    }

    // Pairs in contact now, diffed against the previous step.
    void scan(long& entries, long& exits) {
        // Runs after step(), whose manifolds it reads. A pair touching in steps 5 to 7 counts as
        // an entry at 5 and an exit at 8.
        current.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // A manifold can exist while the bodies are merely near each other; without contact
            // points it is no touch.
            if (m->getNumContacts() == 0) continue;
            const auto a = reinterpret_cast<uintptr_t>(m->getBody0()), b = reinterpret_cast<uintptr_t>(m->getBody1());
            // Putting the lower address first gives a pair the same key whichever body the
            // manifold names first.
            const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) ^ static_cast<uint64_t>(std::max(a, b));
            // One trigger of the two is enough. The flag is stored with the key, so the exit loop
            // need not look at the bodies again.
            const bool trigger = (m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags()) &
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE;
            // A pair with a second manifold is counted once.
            if (!current.try_emplace(key, trigger).second) continue;
            if (trigger && !previous.count(key)) ++entries;
        }
        for (const auto& [key, trigger] : previous)
            if (trigger && !current.count(key)) ++exits;
        // Makes this step the next one's `previous`; the older map is cleared when the next scan
        // begins.
        std::swap(previous, current);
    }
};

Result runBareBullet(const bench::Layout& layout) {
    Result r;
    BareWorld w;
    w.world.setGravity(btVector3(0, bench::Layout::kGravity, 0));
    // Bullet then refreshes the bounding boxes of active bodies only, not of the sleeping and
    // static ones.
    w.world.setForceUpdateAllAabbs(false);
    // Groups: boxes 1, areas 2 (meet boxes only), ground 4.
    w.add(btVector3(100, 0.5f, 100), btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), 0, 0.5f, 4, 1);
    for (const bench::LayoutRow& row : layout.rows) {
        const btVector3 half(row.size[0] * 0.5f, row.size[1] * 0.5f, row.size[2] * 0.5f);
        const btTransform pose(btQuaternion(btVector3(0, 1, 0), row.yaw), btVector3(row.pos[0], row.pos[1], row.pos[2]));
        if (row.trigger) {
            btRigidBody* b = w.add(half, pose, 0, 0.5f, 2, 1);
            // Added to the existing flags, since the static flag that mass 0 gave the body must
            // stay.
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            continue;
        }
        btRigidBody* b = w.add(half, pose, bench::Layout::kBoxMass, row.pushed() ? 0.1f : 0.5f, 1, 1 | 2 | 4);
        if (row.pushed()) {
            // Bullet scales velocity by (1 - damping) to the power of the step time: 0.3642 ^ 0.02
            // is about 0.98. It stands in for setDrag(1.0f) in runOurWorld.
            b->setDamping(0.6358f, 0);  // velocity × 0.98 per 0.02 s step
            w.pushes.push_back({b, btVector3(row.push[0], 0, row.push[1])});
        }
    }
    long entries = 0, exits = 0;
    for (int i = 0; i < bench::Layout::kWarmUpSteps; ++i) {
        w.step();
        w.scan(entries, exits);
    }
    r.entries = entries;
    r.exits = exits;
    // The scan is timed with the step, as the counterpart of the trigger callbacks that run inside
    // our World's frame.
    r.medianMicros = medianStep([&] {
        w.step();
        w.scan(r.entries, r.exits);
    });
    return r;
}

struct Results {
    Result ours, bare;
};

// Hands the median over as the time of the single iteration, in seconds as the library expects,
// which is why both benchmarks use manual time.
void report(benchmark::State& state, const Result& r) {
    state.SetIterationTime(r.medianMicros * 1e-6);
    state.counters["median_us"] = r.medianMicros;
    state.counters["entries"] = static_cast<double>(r.entries);
    state.counters["exits"] = static_cast<double>(r.exits);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Layout layout = bench::loadLayout();
    Results results;
    // One iteration is enough, since it already holds the warm-up and 2,000 timed steps. The
    // lambdas capture `layout` and `results` by reference, and both live until main ends.
    benchmark::RegisterBenchmark("PhysicsStep/OurWorld", [&](benchmark::State& state) {
        for (auto _ : state) {
            results.ours = runOurWorld(layout);
            report(state, results.ours);
        }
    })->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("PhysicsStep/BareBullet", [&](benchmark::State& state) {
        for (auto _ : state) {
            results.bare = runBareBullet(layout);
            report(state, results.bare);
        }
    })->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A median still at 0 means that variant did not run, for instance because of a benchmark
    // filter, and then there is no ratio to print.
    if (results.ours.medianMicros > 0 && results.bare.medianMicros > 0)
        std::printf("median step: our World %.1f us, bare Bullet %.1f us, ratio %.3f (aim <= 1.2)\n",
                    results.ours.medianMicros, results.bare.medianMicros,
                    results.ours.medianMicros / results.bare.medianMicros);
    return 0;
}
