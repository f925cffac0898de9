// The world's advertising services: the display-ad and the video-ad service the game talks to
// (the local ones unless a test or a port swaps in others) and the local services' panel and
// banner state for the window client. Advert callbacks are delivered at the start of each frame.
#pragma once

#include "engine/core/System.h"
#include "engine/platform/AdLocalHost.h"
#include "engine/platform/DisplayAdService.h"
#include "engine/platform/VideoAdService.h"

#include <deque>
#include <memory>
#include <string>

namespace st {

class AdPlatform : public System {
public:
    AdPlatform(World& world, LocalAdConfig config = {});

    DisplayAdService* display() const { return display_.get(); }
    VideoAdService* video() const { return video_.get(); }
    // Replaces a service; null puts the local one back.
    void setDisplay(std::shared_ptr<DisplayAdService> service);
    void setVideo(std::shared_ptr<VideoAdService> service);

    // The local services' state, which the window client shows.
    LocalAdHost& local() { return *local_; }
    bool fullScreenOpen() const { return local_->fullScreenOpen(); }
    std::string fullScreenKind() const { return local_->fullScreenKind(); }
    void closeFullScreen() { local_->closeFullScreen(); }
    const std::deque<BannerViewState>& banners() const { return local_->banners(); }

    void readInput(World& world) override;

private:
    std::shared_ptr<LocalAdHost> local_;
    std::shared_ptr<DisplayAdService> display_;
    std::shared_ptr<VideoAdService> video_;
};

// The world's services, or null when the platform is not installed.
DisplayAdService* displayAds(const World& world);
VideoAdService* videoAds(const World& world);

}  // namespace st
