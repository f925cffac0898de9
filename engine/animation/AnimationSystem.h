// Updates every active animator once a frame, at frame step 7 (after update and the scheduled
// handlers, before navigation and lateUpdate), and loads controller files from the content
// directory through a cache, so each file is parsed once.
#pragma once

#include "engine/animation/ControllerCache.h"
#include "engine/core/System.h"

#include <memory>
#include <string>
#include <vector>

namespace st {

class Animator;

class AnimationSystem : public System {
public:
    // The source tree's content directory, where the game's controllers live.
    static std::string defaultContentDir();

    explicit AnimationSystem(std::string contentDir = defaultContentDir());

    // Controller paths are relative to this directory (an absolute path is taken as it is).
    void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
    const std::string& contentDir() const { return contentDir_; }
    std::string resolve(const std::string& controllerPath) const;

    // The cache of parsed controllers; hosts running several worlds may share one.
    ControllerCache& cache() { return *cache_; }
    void shareCache(std::shared_ptr<ControllerCache> cache) { cache_ = std::move(cache); }
    const ControllerCache::Entry& load(const std::string& controllerPath, bool* fresh = nullptr);

    // Frame step 7: every animator that is active and enabled, in the order they were enabled.
    // A paused clock (no game time passing) leaves them all as they are.
    void animate(World& world, float dt) override;

    size_t animatorCount() const { return animatorCount_; }

private:
    friend class Animator;
    void add(Animator& a);
    void remove(Animator& a);

    std::string contentDir_;
    std::shared_ptr<ControllerCache> cache_;
    std::vector<Animator*> animators_;  // null where one left; compacted after each pass
    size_t animatorCount_ = 0;
};

}  // namespace st
