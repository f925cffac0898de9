/*
 * Owns the scene's objects and drives them frame by frame. Objects enter through attach or
 * attachAll, which register whole trees before their components wake, and leave through
 * destroyNow, which marks them destroyed and leaves gaps in the lists. compact closes those gaps
 * at the end of a frame or during a scene swap, so a pass that walks a list by index can go on
 * while callbacks remove entries. frame runs its phases in a fixed order; a scene swap requested
 * inside it sets abort_, which skips the remaining phases.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace st {

World::World() = default;

// inFrame_ is set so that a scene swap requested by a callback is only recorded and no new scene
// is built. The object list is copied because callbacks may change it.
World::~World() {
    // Objects first (their components let go of the systems' resources), then the systems.
    inFrame_ = true;
    unloading_ = true;
    for (auto& o : std::vector<std::shared_ptr<GameObject>>(objects_))
        if (!o->destroyed() && !o->transform().parent()) destroyNow(*o);
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    objects_.clear();
    systems_.clear();
}

// A negative, infinite or NaN scale counts as 0, which stops the game clock. The next frame is the
// first to use the new value: 0.02 s at scale 0.5 moves the clock by 0.01.
void World::setTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
    if (scale == clock_.timeScale) return;
    clock_.timeScale = scale;
    trace_.emit("timescale", Json{{"value", scale}});
}

// ---------------------------------------------------------------- objects

GameObject& World::createObject(std::string name, GameObject* parent) {
    return attach(GameObject::create(std::move(name)), parent);
}

// The object's number has to be set before its components register, because their type-set keys
// pair it with the component's number. Numbers grow and objects are appended, so objects_ stays in
// the order of joining.
void World::adopt(GameObject& o) {
    o.world_ = this;
    o.seq_ = nextObjectSeq_++;
    objects_.push_back(o.shared_from_this());
    ++liveCount_;
    indexTag(o);
    for (auto& c : o.components_) registerComponent(o, *c);
}

void World::registerComponent(GameObject& o, Component& c) {
    c.seq_ = nextComponentSeq_++;
    if (c.isBehaviour_) registerBehaviour(static_cast<Behaviour&>(c));
    if (typeSets_.empty() || c.destroyed_) return;
    const auto key = std::make_pair(o.seq_, c.seq_);
    for (TypeSet* set : setsFor(c)) set->add(c, key);
}

void World::unregisterComponent(Component& c) {
    if (c.isBehaviour_) unregisterBehaviour(static_cast<Behaviour&>(c));
    if (typeSets_.empty()) return;
    const auto key = orderKey(c);
    for (TypeSet* set : setsFor(c)) set->remove(key);
}

// slot_ remembers the behaviour's place in each list, so it can be taken out without a search. The
// list of all behaviours takes it whatever its flags.
void World::registerBehaviour(Behaviour& b) {
    static constexpr uint8_t wants[4] = {0, Behaviour::kWantsUpdate, Behaviour::kWantsFixedUpdate,
                                         Behaviour::kWantsLateUpdate};
    for (int list = 0; list < 4; ++list) {
        if (list != kAllBehaviours && !(b.wants_ & wants[list])) continue;
        b.slot_[list] = behaviourLists_[list].size();
        behaviourLists_[list].push_back(&b);
    }
}

std::pair<uint64_t, uint64_t> World::orderKey(const Component& c) { return {c.owner_->seq_, c.seq_}; }

const std::vector<World::TypeSet*>& World::setsFor(Component& c) const {
    // The sets that accept a component are worked out once per dynamic type. An entry knows only
    // the sets that existed when it was made, so adding a type set calls for renewing this cache.
    auto [it, made] = setsByDynamicType_.try_emplace(std::type_index(typeid(c)));
    if (made)
        for (auto& [type, set] : typeSets_)
            if (set->accepts(c)) it->second.push_back(set.get());
    return it->second;
}

void World::fillTypeSet(TypeSet& set) const {
    for (const auto& o : objects_) {
        if (o->destroyed_) continue;
        for (const auto& c : o->components_)
            if (!c->destroyed_ && set.accepts(*c)) set.add(*c, orderKey(*c));
    }
}

void World::adoptTree(GameObject& r, GameObject* parent) {
    std::vector<std::shared_ptr<GameObject>> members = std::move(r.detachedChildren_);
    r.detachedChildren_.clear();
    if (parent) {
        // Linked by hand instead of through setParent, so the pose counts as local to the parent
        // and onParentChanged does not run for an object that has not joined the world yet.
        r.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&r.transform_);
        r.transform_.markDirty();
    }
    adopt(r);
    for (auto& m : members) adopt(*m);
}

GameObject& World::attach(std::shared_ptr<GameObject> root, GameObject* parent) {
    GameObject& r = *root;
    // The whole tree joins the lists before its first awake. Activation then goes object by object
    // from the top, whereas attachAll marks the whole scene active before it wakes anything.
    adoptTree(r, parent);
    refreshActivation(r);
    return r;
}

std::vector<GameObject*> World::attachAll(std::vector<std::shared_ptr<GameObject>> roots) {
    std::vector<GameObject*> out;
    for (auto& r : roots) {
        adoptTree(*r, nullptr);
        out.push_back(r.get());
    }
    // First every object takes its place as active, then the objects wake in scene order.
    std::vector<GameObject*> woke;
    for (GameObject* r : out) markActivation(*r, woke);
    for (GameObject* o : woke) {
        // An earlier awake may have destroyed or deactivated this object, or switched it off and
        // on again, in which case refreshActivation has already woken it and everActive_ is set.
        if (o->destroyed_ || !o->activeInHierarchy_ || o->everActive_) continue;
        if (o->traceActivation) trace_.emit("activate", Json{{"object", o->path()}});
        activateComponents(*o);
    }
    return out;
}

void World::markActivation(GameObject& o, std::vector<GameObject*>& woke) {
    const Transform* p = o.transform_.parent();
    const bool now = (!p || p->gameObject().activeInHierarchy_) && o.activeSelf_;
    if (now && !o.activeInHierarchy_) {
        o.activeInHierarchy_ = true;
        woke.push_back(&o);
    }
    for (Transform* c : o.transform_.children()) markActivation(c->gameObject(), woke);
}

namespace {
// Copies src and its descendants into `flat` (parents before children), recording which copy
// stands for which original.
void cloneInto(const GameObject& src, Transform* parentCopy, std::vector<std::shared_ptr<GameObject>>& flat,
               LinkRemap& remap, std::vector<std::pair<const Component*, Component*>>& comps) {
    auto copy = GameObject::create(src.name());
    copy->setTag(src.tag());
    copy->setLayer(src.layer());
    copy->setActive(src.activeSelf());
    copy->traceActivation = src.traceActivation;
    const Transform& from = src.transform();
    Transform& to = copy->transform();
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
    to.setLocalScale(from.localScale());
    if (parentCopy) to.setParent(parentCopy, false);
    remap.objects[&src] = copy.get();
    for (const auto& c : src.components()) {
        // A component left out here has no entry in remap, so links to it keep pointing at the
        // original.
        if (c->destroyed() || !c->typeInfo().create) continue;
        auto cc = c->typeInfo().create();
        cc->setEnabled(c->enabled());
        remap.components[c.get()] = cc.get();
        comps.emplace_back(c.get(), cc.get());
        copy->addComponentShared(std::move(cc));
    }
    flat.push_back(copy);
    for (Transform* child : from.children()) cloneInto(child->gameObject(), &to, flat, remap, comps);
}
}  // namespace

std::shared_ptr<GameObject> World::cloneDetached(const GameObject& original) {
    LinkRemap remap;
    std::vector<std::pair<const Component*, Component*>> comps;
    std::vector<std::shared_ptr<GameObject>> flat;
    cloneInto(original, nullptr, flat, remap, comps);
    // Fields are copied in a second pass, once remap is complete. If the root links to its own
    // child, the child's copy does not exist yet while the root is being cloned.
    for (auto& [from, to] : comps) from->typeInfo().copyFields(*from, *to, remap);
    std::shared_ptr<GameObject> root = flat.front();
    // flat starts with the root; the rest is handed to it so that the copies stay alive until
    // adoptTree gives them to the world.
    root->detachedChildren_.assign(flat.begin() + 1, flat.end());
    return root;
}

GameObject* World::spawn(const GameObject& original, const Vec3& position, const Quat& rotation, GameObject* parent) {
    std::shared_ptr<GameObject> copy = cloneDetached(original);
    // The pose is set before the copy joins the world, so its awake sees it.
    if (parent) {
        const Transform& p = parent->transform();
        // The copy has no parent yet, so the world pose is converted here: under an unrotated,
        // unscaled parent at x = 10, a position of x = 12 becomes local x = 2. The local scale
        // stays the original's, so a scaled parent scales the copy too.
        copy->transform().setLocalPosition(p.inverseTransformPoint(position));
        copy->transform().setLocalRotation(glm::inverse(p.rotation()) * rotation);
    } else {
        copy->transform().setLocalPosition(position);
        copy->transform().setLocalRotation(rotation);
    }
    return &attach(std::move(copy), parent);
}

GameObject* World::spawn(const ObjectLink& original, const Vec3& position, const Quat& rotation) {
    GameObject* o = original.get();
    if (!o) return nullptr;
    return spawn(*o, position, rotation);
}

// The delay runs on the game clock and so stands still at time scale 0. With time 5 and delay 2
// the object goes in the first frame whose time has reached 7. A delay of zero or less destroys at
// once, and an object that is not in this world is ignored.
void World::destroy(GameObject& object, float delay) {
    if (object.destroyed_ || object.world_ != this) return;
    if (delay > 0.0f) {
        delayedDestroys_.push_back(DelayedDestroy{clock_.time + delay, delayedSeq_++, object.weak_from_this()});
        return;
    }
    destroyNow(object);
}

void World::destroyNow(GameObject& root) {
    if (root.destroyed_) return;
    // Children first so that their callbacks still see their parent. The walk keeps its own
    // stack, so a tree of any depth is taken out without deep recursion; each object's children
    // are listed when the walk reaches it, as a recursive walk would.
    struct Visit {
        std::shared_ptr<GameObject> object;
        std::vector<Transform*> children;
        size_t next = 0;
    };
    std::vector<Visit> stack;
    stack.push_back(Visit{root.shared_from_this(), root.transform_.children()});
    while (!stack.empty()) {
        Visit& top = stack.back();
        if (top.next < top.children.size()) {
            GameObject& child = top.children[top.next++]->gameObject();
            if (!child.destroyed_) stack.push_back(Visit{child.shared_from_this(), child.transform_.children()});
            continue;
        }
        const std::shared_ptr<GameObject> keep = std::move(top.object);
        stack.pop_back();
        takeOutAlone(*keep);
    }
}

// Disables the components first, then marks the object destroyed, then calls onDestroy, so
// onDisable still finds the object alive and onDestroy does not. onDestroy goes only to components
// whose awake was called. The object stays in objects_ until compact.
void World::takeOutAlone(GameObject& o) {
    if (o.destroyed_) return;
    std::vector<std::shared_ptr<Component>> comps = o.components_;
    for (auto& c : comps) takeOutOfLife(*c);
    o.destroyed_ = true;
    o.activeInHierarchy_ = false;
    for (auto& c : comps) {
        if (c->awoken_ && !c->destroyed_) callGuarded(*c, "onDestroy", [&] { c->onDestroy(); });
        if (!c->destroyed_) unregisterComponent(*c);
        c->destroyed_ = true;
    }
    unindexTag(o, o.tag_);
    o.transform_.detachFromParent();
    --liveCount_;
    objectsDirty_ = true;
}

void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // The erase below may drop the last owner, so this reference keeps c valid to the end.
    auto keep = c.shared_from_this();
    takeOutOfLife(c);
    if (c.awoken_) callGuarded(c, "onDestroy", [&] { c.onDestroy(); });
    if (!c.destroyed_) unregisterComponent(c);
    c.destroyed_ = true;
    ++c.owner_->componentsVersion_;
    auto& v = c.owner_->components_;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == &c; }), v.end());
}

void World::unregisterBehaviour(Behaviour& b) {
    stopRoutinesOf(b);
    scheduler_.cancel(b, {});
    for (int list = 0; list < 4; ++list) {
        auto& v = behaviourLists_[list];
        // True only if the behaviour sits in this list. Its place is set to null rather than
        // erased, because a pass may be walking the list by index.
        if (b.slot_[list] < v.size() && v[b.slot_[list]] == &b) {
            v[b.slot_[list]] = nullptr;
            behaviourListDirty_[list] = true;
        }
    }
}

void World::keepAcrossScenes(GameObject& object) {
    if (object.world_ != this || object.destroyed_) return;
    // performSceneSwap looks at persistent_ on root objects only, so a child has to become a root
    // to survive.
    if (object.transform_.parent()) object.transform_.setParent(nullptr, true);
    object.persistent_ = true;
}

// ---------------------------------------------------------------- activation

void World::refreshActivation(GameObject& o) {
    if (o.destroyed_) return;
    const Transform* p = o.transform_.parent();
    const bool parentActive = !p || p->gameObject().activeInHierarchy_;
    const bool now = parentActive && o.activeSelf_;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        if (o.traceActivation) trace_.emit(now ? "activate" : "deactivate", Json{{"object", o.path()}});
        if (now)
            activateComponents(o);
        else
            deactivateComponents(o);
    }
    // The object's own callbacks come before its children's, and each child reads the flag set
    // above. The list is copied because those callbacks may re-parent or destroy children.
    for (Transform* c : std::vector<Transform*>(o.transform_.children())) {
        if (c->parent() != &o.transform_) continue;  // moved away by a callback
        refreshActivation(c->gameObject());
    }
}

void World::activateComponents(GameObject& o) {
    o.everActive_ = true;
    std::vector<std::shared_ptr<Component>> comps = o.components_;
    for (auto& c : comps) {
        if (!o.activeInHierarchy_ || o.destroyed_) return;
        bringToLife(*c);
    }
}

void World::deactivateComponents(GameObject& o) {
    std::vector<std::shared_ptr<Component>> comps = o.components_;
    for (auto& c : comps) {
        takeOutOfLife(*c);
        // Routines stop for disabled components as well. Switching off a single component does not
        // come through here and leaves its routines running; scheduled handlers keep running in
        // both cases.
        if (c->isBehaviour_) stopRoutinesOf(static_cast<Behaviour&>(*c));
    }
}

void World::bringToLife(Component& c) {
    if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    // awake is called once per component, even for a disabled one, and may itself destroy or
    // deactivate; hence the second check.
    if (!c.awoken_) {
        c.awoken_ = true;
        callGuarded(c, "awake", [&] { c.awake(); });
        if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    }
    // live_ is set before the call and pairs each onEnable with one onDisable. start is queued
    // rather than called here, and startQueued_ keeps a component that is switched off and on from
    // being queued twice.
    if (c.enabled_ && !c.live_) {
        c.live_ = true;
        callGuarded(c, "onEnable", [&] { c.onEnable(); });
        if (auto* b = c.isBehaviour_ ? static_cast<Behaviour*>(&c) : nullptr; b && !b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStarts_.push_back(b->weak_from_this());
        }
    }
}

void World::takeOutOfLife(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    callGuarded(c, "onDisable", [&] { c.onDisable(); });
}

void World::componentEnabledChanged(Component& c) {
    if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    if (c.enabled_)
        bringToLife(c);
    else
        takeOutOfLife(c);
}

void World::componentAdded(GameObject& o, Component& c) {
    registerComponent(o, c);
    if (o.activeInHierarchy_) bringToLife(c);
}

// ---------------------------------------------------------------- tags and finding

void World::indexTag(GameObject& o) {
    auto& v = tagIndex_[o.tag_];
    o.tagSlot_ = v.size();
    v.push_back(&o);
}

void World::unindexTag(GameObject& o, const std::string& tag) {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return;
    auto& v = it->second;
    if (o.tagSlot_ >= v.size() || v[o.tagSlot_] != &o) return;
    // Fills the gap with the last entry, which needs no shifting but does not keep the order.
    // Removing A from [A, B, C] gives [C, B], and C's slot becomes 0. Tag lookups therefore follow
    // no scene order.
    v[o.tagSlot_] = v.back();
    v[o.tagSlot_]->tagSlot_ = o.tagSlot_;
    v.pop_back();
}

void World::tagChanged(GameObject& o, const std::string& oldTag) {
    unindexTag(o, oldTag);
    indexTag(o);
}

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // A leading slash ties the path to a root. For /Canvas/Panel the last part is compared with
    // the object's own name and Canvas with its parent's, and that parent must have no parent.
    // Without the slash the chain may hang anywhere. Among several matches, the active object that
    // joined the world first is returned.
    const bool anchored = nameOrPath.front() == '/';
    if (anchored) nameOrPath.remove_prefix(1);
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t slash = nameOrPath.find('/', start);
        parts.push_back(nameOrPath.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    for (const auto& sp : objects_) {
        const GameObject& o = *sp;
        if (o.destroyed_ || !o.activeInHierarchy_ || o.name_ != parts.back()) continue;
        const Transform* t = &o.transform_;
        bool match = true;
        for (size_t i = parts.size() - 1; i-- > 0;) {
            t = t->parent();
            if (!t || t->gameObject().name() != parts[i]) {
                match = false;
                break;
            }
        }
        if (match && anchored && t->parent()) match = false;
        if (match) return sp.get();
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return out;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_) out.push_back(o);
    return out;
}

size_t World::countActiveWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return 0;
    size_t n = 0;
    for (const GameObject* o : it->second) n += o->activeInHierarchy_ ? 1 : 0;
    return n;
}

std::vector<GameObject*> World::liveObjects() const {
    std::vector<GameObject*> out;
    out.reserve(liveCount_);
    for (const auto& o : objects_)
        if (!o->destroyed_) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Behaviour& owner, Routine routine) {
    // From here the world owns the coroutine and has to destroy it on each way out. Returning 0
    // means that nothing was started.
    Routine::Handle h = routine.release();
    if (!h) return 0;
    if (owner.destroyed() || !owner.gameObject().activeInHierarchy()) {
        h.destroy();  // a routine cannot start on an inactive object
        return 0;
    }
    h.promise().clock = &clock_;
    const RoutineId id = nextRoutineId_++;
    // The slot exists before the first resume, so a routine that stops itself or its owner's
    // routines can be found and flagged.
    routines_.push_back(RoutineSlot{id, h, owner.weak_from_this(), &owner});
    // Runs at once up to its first wait.
    const size_t index = routines_.size() - 1;
    routines_[index].running = true;
    h.resume();
    // The vector may have grown while the routine ran.
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](const RoutineSlot& s) { return s.id == id; });
    it->running = false;
    reportRoutineError(h, owner);
    // A finished coroutine stays suspended at its end and is not freed by itself. The returned id
    // may thus belong to a routine that has already ended.
    if (h.done() || it->stopRequested) {
        h.destroy();
        it->handle = nullptr;
        routinesDirty_ = true;
    }
    return id;
}

void World::haltRoutine(RoutineSlot& s) {
    if (!s.handle) return;
    // A coroutine may be destroyed only while suspended, so a running one is flagged and then
    // destroyed by the code that resumed it.
    if (s.running) {
        s.stopRequested = true;  // it ends when it next suspends
        return;
    }
    s.handle.destroy();
    s.handle = nullptr;
    routinesDirty_ = true;
}

void World::reportRoutineError(Routine::Handle h, const Component& owner) {
    if (!h.promise().error) return;
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
        log_.debugError(owner.typeInfo().name + " routine: " + e.what());
    } catch (...) {
        log_.debugError(owner.typeInfo().name + " routine: unknown exception");
    }
}

void World::stopRoutine(RoutineId id) {
    for (auto& s : routines_)
        if (s.id == id) haltRoutine(s);
}

void World::stopRoutinesOf(const Behaviour& owner) {
    for (auto& s : routines_)
        if (s.ownerRaw == &owner) haltRoutine(s);
}

size_t World::routineCount() const {
    size_t n = 0;
    for (const auto& s : routines_) n += s.handle ? 1 : 0;
    return n;
}

void World::resumeRoutines() {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && !abort_; ++i) {
        if (!routines_[i].handle || routines_[i].stopRequested) continue;
        auto owner = routines_[i].owner.lock();
        if (!owner || owner->destroyed() || !owner->gameObject().activeInHierarchy()) {
            routines_[i].handle.destroy();
            routines_[i].handle = nullptr;
            routinesDirty_ = true;
            continue;
        }
        Routine::Handle h = routines_[i].handle;
        const RoutineWait& w = h.promise().wait;
        // wait(1) at time 5.0 in frame 100 needs frame 101 and time 6.0. nextFrame sets the time
        // to minus infinity, so it goes on even at time scale 0, where wait(1) stays put.
        if (clock_.frame < w.notBeforeFrame || clock_.time < w.untilTime) continue;
        if (w.until) {
            bool ready = false;
            callGuarded(*owner, "routine condition", [&] { ready = w.until(); });
            if (!ready) continue;
        }
        routines_[i].running = true;
        h.resume();
        // Looked up again, because routines started meanwhile may have moved the vector.
        RoutineSlot& s = routines_[i];
        s.running = false;
        reportRoutineError(h, *owner);
        if (h.done() || s.stopRequested) {
            h.destroy();
            s.handle = nullptr;
            routinesDirty_ = true;
        }
    }
}

// ---------------------------------------------------------------- frame

void World::ensureStarted(Behaviour& b) {
    if (b.started_) return;
    b.started_ = true;
    callGuarded(b, "start", [&] { b.start(); });
}

void World::runPendingStarts() {
    // Starts queued while starting run in the same pass.
    for (size_t i = 0; i < pendingStarts_.size() && !abort_; ++i) {
        auto sp = pendingStarts_[i].lock();
        if (!sp) continue;
        auto* b = static_cast<Behaviour*>(sp.get());
        // Cleared even if the behaviour is disabled now, so that its next onEnable can queue it
        // again.
        b->startQueued_ = false;
        if (!b->started_ && b->isActiveAndEnabled()) ensureStarted(*b);
    }
    if (!abort_) pendingStarts_.clear();
}

template <class F>
void World::forEachBehaviour(int list, F&& call) {
    static constexpr uint8_t wants[4] = {0, Behaviour::kWantsUpdate, Behaviour::kWantsFixedUpdate,
                                         Behaviour::kWantsLateUpdate};
    // list must not be 0: that mask is 0, so each behaviour would leave the list after its call.
    // quit walks the list of all behaviours itself.
    const uint8_t want = wants[list];
    auto& v = behaviourLists_[list];
    const size_t n = v.size();
    for (size_t i = 0; i < n && !abort_; ++i) {
        Behaviour* b = v[i];
        if (!b || !b->isActiveAndEnabled()) continue;
        ensureStarted(*b);
        if (abort_ || !b->isActiveAndEnabled()) continue;
        callGuarded(*b, "frame call", [&] { call(*b); });
        // A behaviour whose call was the default body leaves the list for good.
        if (!(b->wants_ & want) && i < v.size() && v[i] == b) {
            v[i] = nullptr;
            behaviourListDirty_[list] = true;
        }
    }
}

void World::runDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    std::vector<DelayedDestroy> due;
    // The due entries are taken out before anything is destroyed, since callbacks may queue new
    // ones. They then run by due time, not in the order of the requests.
    auto split = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                       [&](const DelayedDestroy& d) { return d.due > clock_.time; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(delayedDestroys_.end()));
    delayedDestroys_.erase(split, delayedDestroys_.end());
    std::sort(due.begin(), due.end(),
              [](const DelayedDestroy& a, const DelayedDestroy& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& d : due) {
        if (abort_) return;
        if (auto o = d.object.lock(); o && !o->destroyed_) destroyNow(*o);
    }
}

void World::compact() {
    if (objectsDirty_) {
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyed_; }),
                       objects_.end());
        objectsDirty_ = false;
    }
    // The order is kept, and slot_ is rewritten because entries move down: [A, null, B] becomes
    // [A, B], and B's slot goes from 2 to 1.
    for (int list = 0; list < 4; ++list) {
        if (!behaviourListDirty_[list]) continue;
        auto& v = behaviourLists_[list];
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        for (size_t i = 0; i < v.size(); ++i) v[i]->slot_[list] = i;
        behaviourListDirty_[list] = false;
    }
    if (routinesDirty_) {
        routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.handle; }),
                        routines_.end());
        routinesDirty_ = false;
    }
}

void World::frame(float realSeconds) {
    inFrame_ = true;
    // A swap requested during the last frame's endFrame calls is still waiting here.
    if (pendingSwap_) performSceneSwap();

    // A NaN or infinite time counts as 0 and a long frame is cut: at the default limit, 2 s
    // becomes a third of a second.
    const float dt = std::clamp(std::isfinite(realSeconds) ? realSeconds : 0.0f, 0.0f, clock_.maximumDeltaTime);
    ++clock_.frame;
    clock_.unscaledDeltaTime = dt;
    clock_.unscaledTime += dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;

    // Once abort_ is set the remaining phases are skipped; the swap, endFrame and compact below
    // still run.
    auto phase = [&](auto&& fn) {
        if (!abort_) fn();
    };
    // 1. Input.
    phase([&] {
        for (auto& s : systems_) s->readInput(*this);
    });
    // 2. Pending starts.
    phase([&] { runPendingStarts(); });
    // 3. Physics steps.
    phase([&] {
        fixedAccumulator_ += static_cast<double>(clock_.deltaTime);
        const double step = clock_.fixedDeltaTime;
        // Time left over carries to the next frame: 0.05 s with a step of 0.02 gives two steps and
        // leaves 0.01. The small tolerance lets a step run when rounding leaves the sum just short
        // of it. fixedDeltaTime must be above zero, or the loop would not end.
        while (fixedAccumulator_ + 1e-9 >= step && !abort_) {
            fixedAccumulator_ -= step;
            clock_.inFixedStep = true;
            const float frameDelta = clock_.deltaTime;
            // During a step deltaTime holds the step length, while clock_.time does not move from
            // one step to the next.
            clock_.deltaTime = clock_.fixedDeltaTime;
            forEachBehaviour(kFixedUpdateList, [](Behaviour& b) { b.fixedUpdate(); });
            for (auto& s : systems_) {
                if (abort_) break;
                s->physicsStep(*this, clock_.fixedDeltaTime);
            }
            clock_.deltaTime = frameDelta;
            clock_.inFixedStep = false;
        }
        if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    });
    // 4. Taps and UI events.
    phase([&] {
        for (auto& s : systems_) {
            if (abort_) break;
            s->pointerEvents(*this);
        }
    });
    // 5. update.
    phase([&] { forEachBehaviour(kUpdateList, [](Behaviour& b) { b.update(); }); });
    // 6. Scheduled handlers, then routines.
    phase([&] { scheduler_.runDue(*this, clock_.time); });
    phase([&] { resumeRoutines(); });
    // 7. Animators. 8. Agents.
    phase([&] {
        for (auto& s : systems_) {
            if (abort_) break;
            s->animate(*this, clock_.deltaTime);
        }
    });
    phase([&] {
        for (auto& s : systems_) {
            if (abort_) break;
            s->navigate(*this, clock_.deltaTime);
        }
    });
    // 9. lateUpdate.
    phase([&] { forEachBehaviour(kLateUpdateList, [](Behaviour& b) { b.lateUpdate(); }); });
    // 10. Delayed destroys.
    phase([&] { runDelayedDestroys(); });

    if (pendingSwap_) performSceneSwap();
    for (auto& s : systems_) s->endFrame(*this);
    input_.endFrame();
    compact();
    inFrame_ = false;
}

void World::requestSceneSwap(std::function<void()> build) {
    pendingSwap_ = std::move(build);
    if (!inFrame_) {
        // Outside a frame the swap runs at once. The flag makes a request from its callbacks wait
        // for performSceneSwap instead of starting a second swap inside the first.
        inFrame_ = true;
        performSceneSwap();
        inFrame_ = false;
        return;
    }
    abort_ = true;
}

void World::performSceneSwap() {
    // Moved out and cleared first, so a request made while unloading or building shows up as a new
    // one at the end.
    auto build = std::move(pendingSwap_);
    pendingSwap_ = nullptr;
    abort_ = false;
    for (auto& s : systems_) s->sceneUnloading(*this);
    unloading_ = true;
    for (GameObject* r : roots())
        if (!r->persistent_) destroyNow(*r);
    unloading_ = false;
    // The survivors keep their delayed destroys, as they keep their scheduled handlers.
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) {
                                              auto o = d.object.lock();
                                              return !o || o->destroyed_;
                                          }),
                           delayedDestroys_.end());
    compact();
    fixedAccumulator_ = 0.0;
    if (build) build();
    // A request made while building wins over the scene just built.
    if (pendingSwap_) performSceneSwap();
}

void World::quit() {
    // Uses the list of all behaviours, since the other lists hold only those flagged for the
    // matching frame call.
    const auto& all = behaviourLists_[kAllBehaviours];
    const size_t n = all.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = all[i]; b && b->isActiveAndEnabled())
            callGuarded(*b, "onApplicationQuit", [&] { b->onApplicationQuit(); });
}

void World::requestExit() {
    if (exitRequested_) return;
    exitRequested_ = true;
    trace_.emit("exit", Json::object());
}

void World::tap(GameObject& object) {
    deliverToObject(object, [](Behaviour& b) { b.onTap(); });
}

}  // namespace st
