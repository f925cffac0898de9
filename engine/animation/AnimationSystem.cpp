/*
 * Keeps a list of raw pointers to the enabled animators and steps them once a frame. An animator
 * enters through add, which gives it a slot, and leaves through remove, which only nulls that
 * slot, so indices stay valid while animate walks the list. Once the walk is over, animate closes
 * the gaps.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

#include <algorithm>

#ifndef STOMPTOWN_SOURCE_DIR
#define STOMPTOWN_SOURCE_DIR "."
#endif

namespace st {

std::string AnimationSystem::defaultContentDir() { return std::string(STOMPTOWN_SOURCE_DIR) + "/content"; }

AnimationSystem::AnimationSystem(std::string contentDir)
    : contentDir_(std::move(contentDir)), cache_(std::make_shared<ControllerCache>()) {}

std::string AnimationSystem::resolve(const std::string& controllerPath) const {
    if (!controllerPath.empty() && controllerPath.front() == '/') return controllerPath;
    if (contentDir_.empty()) return controllerPath;
    return contentDir_ + "/" + controllerPath;
}

const ControllerCache::Entry& AnimationSystem::load(const std::string& controllerPath, bool* fresh) {
    return cache_->get(resolve(controllerPath), fresh);
}

void AnimationSystem::add(Animator& a) {
    a.system_ = this;
    a.slot_ = animators_.size();
    animators_.push_back(&a);
    ++animatorCount_;
}

void AnimationSystem::remove(Animator& a) {
    if (a.system_ != this) return;
    if (a.slot_ < animators_.size() && animators_[a.slot_] == &a) {
        animators_[a.slot_] = nullptr;
        --animatorCount_;
    }
    a.system_ = nullptr;
}

void AnimationSystem::animate(World& world, float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    // Animators enabled during the pass wait for the next frame.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n && !world.frameAborted(); ++i) {
        Animator* a = animators_[i];
        if (!a) continue;
        // Hold the animator and its object: a callback may destroy them.
        auto keepAnimator = a->shared_from_this();
        auto keepObject = a->gameObject().shared_from_this();
        world.callGuarded(*a, "update", [&] { a->update(dt); });
    }
    // Equal counts mean there is no null slot. Otherwise the live pointers slide down in order and
    // slot_ follows: [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
    if (animatorCount_ == animators_.size()) return;
    size_t out = 0;
    for (Animator* a : animators_) {
        if (!a) continue;
        a->slot_ = out;
        animators_[out++] = a;
    }
    animators_.resize(out);
}

}  // namespace st
