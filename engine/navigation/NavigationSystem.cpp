/*
 * Keeps a world's agents on navigation meshes, with one mesh and crowd per agent type, held in
 * slots_ under the same index as in types_. Each navigate call gathers changed input, places
 * agents that have no crowd slot and syncs the others, then advances the crowds and writes the
 * results back. meshFor takes a mesh from the slot, the cache or a fresh build, in that order. An
 * agent's slot_ is its place in the crowd, -1 when outside, while registered_ is its index in
 * agents_.
 */
#include "engine/navigation/NavigationSystem.h"

#include "engine/core/World.h"
#include "engine/navigation/NavCrowdHelpers.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSource.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace st {

using namespace navdetail;

// The directory follows the real program file, found through the link Linux provides, not the
// working directory. When that link cannot be read, the system's temporary directory serves
// instead.
std::filesystem::path defaultNavMeshCacheDirectory() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path() / "navmesh-cache";
    return std::filesystem::temp_directory_path(ec) / "stomptown-navmesh-cache";
}

NavigationSystem::NavigationSystem(std::filesystem::path cacheDirectory)
    : types_(defaultNavAgentTypes()), cache_(std::move(cacheDirectory)) {}

// The agents are not owned here and may outlive the system, so their back pointers and indices are
// cleared.
NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->registered_ = -1;
        a->slot_ = -1;
    }
}

int NavigationSystem::agentTypeIndex(std::string_view name) const {
    for (size_t i = 0; i < types_.size(); ++i)
        if (types_[i].name == name) return static_cast<int>(i);
    return -1;
}

NavInputGeometry NavigationSystem::collectGeometry(World& world) {
    NavInputGeometry g;
    for (NavMeshSource* s : world.findAllOfType<NavMeshSource>())
        if (s->isActiveAndEnabled() && !s->appendTo(g))
            world.log().debugError("NavMeshSource on " + s->gameObject().path() +
                                   " uses its collider, but the object has no box, mesh or heightfield collider");
    return g;
}

void NavigationSystem::refreshInput(World& world) {
    geometry_ = collectGeometry(world);
    sourcesDirty_ = false;
    slots_.resize(types_.size());
    // A failure is forgotten only when the new geometry gives the type a different key; with the
    // same key it stands, which spares a repeated build.
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].failed && slots_[i].failedKey != geometry_.key(types_[i])) slots_[i].failed = false;
}

void NavigationSystem::sourcesChanged() {
    // Once a mesh is in use the scene's input stands until the scene changes: a source that
    // goes later (a wall knocked down) must not start a build on the main loop.
    if (!inputFrozen_) sourcesDirty_ = true;
}

NavMeshInstance* NavigationSystem::meshFor(World& world, int typeIndex) {
    if (sourcesDirty_) refreshInput(world);
    if (typeIndex < 0 || typeIndex >= static_cast<int>(types_.size())) return nullptr;
    // The type table may have grown since the last refresh. Resizing can move the slots, so it
    // comes before the reference is taken.
    slots_.resize(types_.size());
    TypeSlot& s = slots_[typeIndex];
    if (s.mesh) return s.mesh.get();
    const NavAgentType& type = types_[typeIndex];
    const uint64_t key = geometry_.key(type);
    // Agents without a slot ask again on each navigate; the remembered failure keeps them from
    // starting a build every frame.
    if (s.failed && s.failedKey == key) return nullptr;

    // A mesh from the cache that Detour cannot use (a file damaged in a way its checks let
    // through) is built again from the scene and its file rewritten.
    if (auto hit = cache_.find(key)) {
        auto mesh = std::make_unique<NavMeshInstance>(type, key, hit->data);
        if (mesh->valid()) {
            ++(hit->source == NavMeshCache::Source::Memory ? stats_.memoryLoads : stats_.diskLoads);
            s.mesh = std::move(mesh);
            inputFrozen_ = true;
            return s.mesh.get();
        }
        cache_.forget(key);
        std::fprintf(stderr, "navmesh: the cached %s mesh is unusable; building it again\n", type.name.c_str());
    }
    NavMeshBuildResult built = buildNavMeshData(geometry_, type);
    if (!built.ok) {
        s.failed = true;
        s.failedKey = key;
        world.log().debugError("navigation mesh for " + type.name + ": " + built.error);
        return nullptr;
    }
    ++stats_.builds;
    std::string error;
    const bool saved = cache_.store(key, std::move(built.data), &error);
    // Build times vary from run to run, so they go to standard error, not the trace.
    std::fprintf(stderr, "navmesh: built the %s mesh (%d polygons) in %.3f s%s%s\n", type.name.c_str(),
                 built.polygonCount, built.seconds, saved ? "" : "; not saved: ", saved ? "" : error.c_str());
    auto mesh = std::make_unique<NavMeshInstance>(type, key, cache_.find(key)->data);
    if (!mesh->valid()) {
        s.failed = true;
        s.failedKey = key;
        world.log().debugError("navigation mesh for " + type.name + ": the built mesh is unusable");
        return nullptr;
    }
    s.mesh = std::move(mesh);
    inputFrozen_ = true;
    return s.mesh.get();
}

// May load or build the mesh. An unknown type gives index -1, which meshFor answers with null, so
// the result is empty.
std::optional<Vec3> NavigationSystem::nearestPoint(World& world, std::string_view agentType, const Vec3& p,
                                                   float reach) {
    NavMeshInstance* mesh = meshFor(world, agentTypeIndex(agentType));
    if (!mesh) return std::nullopt;
    auto np = mesh->nearest(p, Vec3(reach));
    if (!np) return std::nullopt;
    return np->position;
}

NavMeshInstance* NavigationSystem::instanceOf(const NavMeshAgent& a) const {
    // The slot is tested because takeOut resets it but leaves typeIndex_ as it was.
    if (a.slot_ < 0 || a.typeIndex_ < 0 || a.typeIndex_ >= static_cast<int>(slots_.size())) return nullptr;
    return slots_[a.typeIndex_].mesh.get();
}

// ---- agents joining and leaving

void NavigationSystem::agentEnabled(NavMeshAgent& a) {
    if (a.registered_ >= 0) return;
    a.system_ = this;
    a.registered_ = static_cast<int>(agents_.size());
    agents_.push_back(&a);
    a.slot_ = -1;  // joins the crowd on the next navigate, where its object then stands
}

void NavigationSystem::agentDisabled(NavMeshAgent& a) {
    takeOut(a);
    a.hasDestination_ = false;
    a.arrived_ = false;
    a.targetRequested_ = false;
    if (a.registered_ < 0) return;
    const int i = a.registered_;
    // The last agent fills the gap: with four agents, removing index 1 moves the one at 3 to 1.
    // When the leaving agent is itself the last, the next line writes its own index back, so -1
    // must be set at the end.
    agents_[i] = agents_.back();
    agents_[i]->registered_ = i;
    agents_.pop_back();
    a.registered_ = -1;
}

void NavigationSystem::takeOut(NavMeshAgent& a) {
    // instanceOf needs the slot number, so it is cleared only after the removal.
    if (NavMeshInstance* mesh = instanceOf(a)) mesh->remove(a.slot_);
    a.slot_ = -1;
}

// Doubles the crowd by emptying and refilling it, for example from 64 to 128 slots. Positions are
// read before the agents are taken out, because the old crowd's entries do not survive the reset.
bool NavigationSystem::growCrowd(NavMeshInstance& mesh) {
    std::vector<std::pair<NavMeshAgent*, Vec3>> members;
    for (int i = 0; i < mesh.capacity(); ++i)
        if (NavMeshAgent* a = mesh.agentIn(i))
            members.emplace_back(a, toVec(mesh.crowd()->getAgent(i)->npos));
    for (auto& [a, pos] : members) takeOut(*a);
    if (!mesh.resetCrowd(mesh.capacity() * 2)) return false;
    for (auto& [a, pos] : members) {
        dtCrowdAgentParams params = crowdParams(*a);
        a->slot_ = mesh.add(*a, pos, &params);
        // The fresh crowd knows no targets or stops, so both flags are cleared and unfinished
        // walks are requested again.
        a->targetRequested_ = false;
        a->stoppedApplied_ = false;
        if (a->slot_ >= 0 && a->hasDestination_ && !a->arrived_) requestTarget(*a, true);
    }
    return true;
}

// Puts an agent that is outside the crowd onto its type's mesh. On failure the slot stays -1 and
// the next navigate tries again; placementErrorLogged_ holds the log to one message until a
// placement succeeds.
bool NavigationSystem::place(World& world, NavMeshAgent& a, const Vec3& position) {
    const int typeIndex = agentTypeIndex(a.agentType);
    if (typeIndex < 0) {
        if (!a.placementErrorLogged_)
            world.log().debugError("NavMeshAgent on " + a.gameObject().path() + ": unknown agent type \"" +
                                   a.agentType + "\"");
        a.placementErrorLogged_ = true;
        return false;
    }
    NavMeshInstance* mesh = meshFor(world, typeIndex);
    if (!mesh) return false;
    auto np = mesh->nearest(position, placementExtents(mesh->type()));
    if (!np) {
        if (!a.placementErrorLogged_)
            world.log().debugError("NavMeshAgent on " + a.gameObject().path() +
                                   " is too far from the navigation mesh to be placed");
        a.placementErrorLogged_ = true;
        return false;
    }
    // A full crowd must grow first, since add would answer -1.
    if (mesh->agentCount() >= mesh->capacity() && !growCrowd(*mesh)) return false;
    dtCrowdAgentParams params = crowdParams(a);
    const int slot = mesh->add(a, np->position, &params);
    if (slot < 0) return false;
    a.typeIndex_ = typeIndex;
    a.slot_ = slot;
    a.placementErrorLogged_ = false;
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.targetRequested_ = false;
    a.stoppedApplied_ = false;
    // The object itself snaps to the mesh point, and lastWritten_ takes the position as the
    // transform then reports it.
    a.transform().setPosition(np->position);
    a.lastWritten_ = a.transform().position();
    // A destination kept from before the placement can be requested only now that the agent has a
    // crowd slot.
    if (a.hasDestination_ && !a.arrived_) requestTarget(a, true);
    return true;
}

void NavigationSystem::navigate(World& world, float dt) {
    if (sourcesDirty_) refreshInput(world);
    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& a = *agents_[i];
        if (a.slot_ < 0)
            place(world, a, a.transform().position());
        else
            syncAgent(a);
    }
    // With no time passing, agents are still placed and synced, but the crowds do not advance.
    if (dt <= 0.0f) return;
    for (TypeSlot& s : slots_) {
        if (!s.mesh || s.mesh->agentCount() == 0) continue;
        s.mesh->crowd()->update(dt, nullptr);
        writeBack(*s.mesh, dt);
    }
}

// Agents lose their slots because the crowds are destroyed with slots_. They stay registered and
// keep their destinations, and cache_ is untouched, so a mesh with the same key can be found again
// without a build.
void NavigationSystem::sceneUnloading(World&) {
    for (NavMeshAgent* a : agents_) {
        a->slot_ = -1;
        a->targetRequested_ = false;
    }
    slots_.clear();
    sourcesDirty_ = true;
    inputFrozen_ = false;
}

}  // namespace st
