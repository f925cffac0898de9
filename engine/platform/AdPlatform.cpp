/*
 * Wires the advertising services to one shared LocalAdHost and drives its timers from the input
 * step of the frame. Both local services receive the same host, so they share its single
 * full-screen panel and its timers.
 */
#include "engine/platform/AdPlatform.h"

#include "engine/core/World.h"
#include "engine/platform/DisplayAdLocal.h"
#include "engine/platform/VideoAdLocal.h"

namespace st {

AdPlatform::AdPlatform(World& world, LocalAdConfig config)
    : local_(std::make_shared<LocalAdHost>(world, std::move(config))) {
    // Null selects the local service, which takes local_, so the host must already exist here.
    setDisplay(nullptr);
    setVideo(nullptr);
}

void AdPlatform::setDisplay(std::shared_ptr<DisplayAdService> service) {
    display_ = service ? std::move(service) : std::make_shared<LocalDisplayAds>(local_);
}

void AdPlatform::setVideo(std::shared_ptr<VideoAdService> service) {
    video_ = service ? std::move(service) : std::make_shared<LocalVideoAds>(local_);
}

void AdPlatform::readInput(World&) { local_->poll(); }

DisplayAdService* displayAds(const World& world) {
    auto* p = world.system<AdPlatform>();
    return p ? p->display() : nullptr;
}

VideoAdService* videoAds(const World& world) {
    auto* p = world.system<AdPlatform>();
    return p ? p->video() : nullptr;
}

}  // namespace st
