// The host of one running game: objects, the frame loop in its fixed order, the game clock,
// scheduling, random numbers, the trace, input and the engine's systems. Tests make one, step
// frames and throw it away.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputState.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/System.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace st {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- services
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    double time() const { return clock_.time; }
    float deltaTime() const { return clock_.deltaTime; }
    float timeScale() const { return clock_.timeScale; }
    // The global time scale, also the game's pause switch; changes go to the trace.
    void setTimeScale(float scale);
    Random& random() { return random_; }
    Trace& trace() { return trace_; }
    Log& log() { return log_; }
    InputState& input() { return input_; }
    LayerTable& layers() { return layers_; }
    TypeRegistry& types() { return types_; }
    bool developmentBuild = false;

    // ---- objects
    // A new empty object, active, in the world.
    GameObject& createObject(std::string name = "GameObject", GameObject* parent = nullptr);
    // Puts a detached tree into the world under `parent` (or as a root); its objects wake as
    // they become active.
    GameObject& attach(std::shared_ptr<GameObject> root, GameObject* parent = nullptr);
    // Puts a whole scene's roots into the world at once: every object is in place and active
    // before the first awake runs, so an awake can find any object of the scene.
    std::vector<GameObject*> attachAll(std::vector<std::shared_ptr<GameObject>> roots);
    // A copy of a template (or of any object) at a position and rotation.
    GameObject* spawn(const GameObject& original, const Vec3& position, const Quat& rotation,
                      GameObject* parent = nullptr);
    GameObject* spawn(const ObjectLink& original, const Vec3& position, const Quat& rotation);
    // A detached copy of an object tree, links inside it pointing into the copy.
    static std::shared_ptr<GameObject> cloneDetached(const GameObject& original);
    // Destroys the object and its children, now or after `delay` seconds of game clock.
    void destroy(GameObject& object, float delay = 0.0f);
    // The object survives scene changes (moved to the root first).
    void keepAcrossScenes(GameObject& object);

    // Active objects only. A name with slashes ("Canvas/Panel") matches the end of a path; a
    // leading slash anchors it at a root.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Costs the number of objects carrying the tag, not the size of the scene.
    size_t countActiveWithTag(std::string_view tag) const;
    // Live objects' components of a type (and of the types derived from it), active or not, in
    // the order of a walk over the objects as they entered the world. A copy: the caller may
    // attach, destroy or add components while going through it.
    template <class T>
    std::vector<T*> findAllOfType() const;
    // The same list, kept by the world as components join and go (the first call for a type
    // builds it). Read it, do not change the world while going through it.
    template <class T>
    const std::vector<T*>& allOfType() const;
    // Live objects, in the order they entered the world.
    std::vector<GameObject*> liveObjects() const;
    size_t objectCount() const { return liveCount_; }
    std::vector<GameObject*> roots() const;

    // ---- frame
    // One frame of `realSeconds` of real time (clamped to the clock's maximumDeltaTime).
    void frame(float realSeconds);
    // Application quit: every active behaviour's onApplicationQuit.
    void quit();
    // The game asks the program to end (a Quit control); the program's loop stops after the frame.
    void requestExit();
    bool exitRequested() const { return exitRequested_; }
    // Behaviours' onTap on the object (the pointer routing calls it).
    void tap(GameObject& object);

    // Calls fn() for a behaviour-facing callback: skips nothing, catches and logs exceptions.
    template <class F>
    void callGuarded(Component& c, std::string_view what, F&& fn);
    // Delivers a callback to a behaviour if it is active and enabled, starting it first.
    template <class F>
    bool deliver(Behaviour& b, F&& fn);
    // Delivers to every active, enabled behaviour on the object.
    template <class F>
    void deliverToObject(GameObject& o, F&& fn);

    // ---- scene changes
    // Asks for the scene to be replaced: the running handler finishes, the frame stops there,
    // every object that does not survive scene changes is destroyed, then `build` runs (it
    // attaches the new scene). The last request wins. Outside a frame it happens at once.
    void requestSceneSwap(std::function<void()> build);
    bool frameAborted() const { return abort_; }
    // True while the objects of the scene being left (or of the whole world, at its end) are
    // destroyed: their callbacks do not reach into the rest of that scene.
    bool unloadingScene() const { return unloading_; }

    // ---- scheduling (behaviours use their own invoke / startRoutine)
    Scheduler& scheduler() { return scheduler_; }
    RoutineId startRoutine(Behaviour& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Behaviour& owner);
    size_t routineCount() const;

    // ---- systems
    template <class T>
    T& addSystem(std::unique_ptr<T> system);
    template <class T>
    T* system() const;

private:
    friend class GameObject;
    friend class Component;

    void adopt(GameObject& o);  // o (already parented) joins the world
    void refreshActivation(GameObject& o);
    void markActivation(GameObject& o, std::vector<GameObject*>& woke);
    void adoptTree(GameObject& root, GameObject* parent);
    void activateComponents(GameObject& o);
    void deactivateComponents(GameObject& o);
    void componentEnabledChanged(Component& c);
    void componentAdded(GameObject& o, Component& c);
    void bringToLife(Component& c);
    void takeOutOfLife(Component& c);
    void destroyNow(GameObject& o);
    // One object out of life after its children have gone (destroyNow walks the tree).
    void takeOutAlone(GameObject& o);
    void destroyComponentNow(Component& c);
    void unregisterBehaviour(Behaviour& b);
    void tagChanged(GameObject& o, const std::string& oldTag);
    void indexTag(GameObject& o);
    void unindexTag(GameObject& o, const std::string& tag);
    void ensureStarted(Behaviour& b);
    void runPendingStarts();
    void resumeRoutines();
    void runDelayedDestroys();
    void compact();
    void performSceneSwap();
    template <class F>
    void forEachBehaviour(int list, F&& call);
    void registerBehaviour(Behaviour& b);
    void registerComponent(GameObject& o, Component& c);
    void unregisterComponent(Component& c);

    // The per-type registries: one per type asked for, holding the live components that are
    // that type, sorted by (object's joining order, component's joining order), which is the
    // order of a walk over the objects.
    struct TypeSet {
        virtual ~TypeSet() = default;
        virtual bool accepts(Component& c) const = 0;
        virtual void add(Component& c, std::pair<uint64_t, uint64_t> key) = 0;
        virtual void remove(std::pair<uint64_t, uint64_t> key) = 0;
    };
    template <class T>
    struct TypeSetOf;
    static std::pair<uint64_t, uint64_t> orderKey(const Component& c);
    const std::vector<TypeSet*>& setsFor(Component& c) const;
    void fillTypeSet(TypeSet& set) const;

    Clock clock_;
    Trace trace_{clock_};
    Log log_{trace_};
    Random random_;
    InputState input_;
    LayerTable layers_;
    TypeRegistry types_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemsByType_;

    std::vector<std::shared_ptr<GameObject>> objects_;  // attached objects; destroyed ones until compaction
    size_t liveCount_ = 0;
    bool objectsDirty_ = false;
    // Every attached behaviour (list 0), and those still wanting update, fixedUpdate and
    // lateUpdate (lists 1-3), in the order they joined; null where one was taken out.
    static constexpr int kAllBehaviours = 0, kUpdateList = 1, kFixedUpdateList = 2, kLateUpdateList = 3;
    std::vector<Behaviour*> behaviourLists_[4];
    bool behaviourListDirty_[4] = {false, false, false, false};
    uint64_t nextObjectSeq_ = 1;
    uint64_t nextComponentSeq_ = 1;
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeSet>> typeSets_;
    mutable std::unordered_map<std::type_index, std::vector<TypeSet*>> setsByDynamicType_;
    std::vector<std::weak_ptr<Component>> pendingStarts_;
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tagIndex_;

    struct RoutineSlot {
        RoutineId id;
        Routine::Handle handle;
        std::weak_ptr<Component> owner;
        const Behaviour* ownerRaw;
        bool stopRequested = false;
        bool running = false;
    };
    void haltRoutine(RoutineSlot& s);
    void reportRoutineError(Routine::Handle h, const Component& owner);
    std::vector<RoutineSlot> routines_;
    RoutineId nextRoutineId_ = 1;
    bool routinesDirty_ = false;

    struct DelayedDestroy {
        double due;
        uint64_t seq;
        std::weak_ptr<GameObject> object;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    uint64_t delayedSeq_ = 0;

    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    bool abort_ = false;
    bool unloading_ = false;
    bool exitRequested_ = false;
    std::function<void()> pendingSwap_;
};

// ---- templates

template <class F>
void World::callGuarded(Component& c, std::string_view what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log_.debugError(std::string(c.typeInfo().name) + "." + std::string(what) + " on " +
                        (c.hasOwner() ? c.gameObject().path() : std::string("?")) + ": " + e.what());
    }
}

template <class F>
bool World::deliver(Behaviour& b, F&& fn) {
    if (abort_ || !b.isActiveAndEnabled()) return false;
    ensureStarted(b);
    if (abort_ || !b.isActiveAndEnabled()) return false;
    callGuarded(b, "callback", std::forward<F>(fn));
    return true;
}

template <class F>
void World::deliverToObject(GameObject& o, F&& fn) {
    // Copy: a callback may add or remove components.
    std::vector<std::shared_ptr<Component>> comps = o.components();
    for (auto& c : comps) {
        if (abort_) return;
        if (c->isBehaviour_) {
            auto* b = static_cast<Behaviour*>(c.get());
            deliver(*b, [&] { fn(*b); });
        }
    }
}

template <class T>
struct World::TypeSetOf final : World::TypeSet {
    std::vector<std::pair<uint64_t, uint64_t>> keys;
    std::vector<T*> items;
    bool accepts(Component& c) const override {
        if constexpr (std::is_same_v<T, Component>)
            return true;
        else
            return dynamic_cast<T*>(&c) != nullptr;
    }
    void add(Component& c, std::pair<uint64_t, uint64_t> key) override {
        auto at = keys.empty() || keys.back() < key ? keys.end() : std::lower_bound(keys.begin(), keys.end(), key);
        items.insert(items.begin() + (at - keys.begin()), dynamic_cast<T*>(&c));
        keys.insert(at, key);
    }
    void remove(std::pair<uint64_t, uint64_t> key) override {
        auto at = std::lower_bound(keys.begin(), keys.end(), key);
        if (at == keys.end() || *at != key) return;
        items.erase(items.begin() + (at - keys.begin()));
        keys.erase(at);
    }
};

template <class T>
const std::vector<T*>& World::allOfType() const {
    auto& slot = typeSets_[std::type_index(typeid(T))];
    if (!slot) {
        auto set = std::make_unique<TypeSetOf<T>>();
        fillTypeSet(*set);
        slot = std::move(set);
        // Each dynamic type's list of registries it belongs to is worked out again.
        setsByDynamicType_.clear();
    }
    return static_cast<const TypeSetOf<T>&>(*slot).items;
}

template <class T>
std::vector<T*> World::findAllOfType() const {
    return allOfType<T>();
}

template <class T>
T& World::addSystem(std::unique_ptr<T> system) {
    T& ref = *system;
    systemsByType_[std::type_index(typeid(T))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
}

template <class T>
T* World::system() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace st
