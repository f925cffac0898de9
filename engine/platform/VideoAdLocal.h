// The video-ad service without a network: each configured placement loads after the configured
// delay, a show opens the local full-screen panel, and its result comes when the panel closed.
#pragma once

#include "engine/platform/VideoAdService.h"

#include <cstdint>
#include <map>
#include <memory>

namespace st {

class LocalAdHost;

// Made with std::make_shared: its callbacks hold it weakly, so results for a service that was
// swapped out are dropped.
class LocalVideoAds : public VideoAdService, public std::enable_shared_from_this<LocalVideoAds> {
public:
    explicit LocalVideoAds(std::weak_ptr<LocalAdHost> host) : host_(std::move(host)) {}

    // Starts loading every configured placement.
    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placementId) const override;
    // A placement that is not ready, or a panel already up, reports Failed on the main loop.
    void show(const std::string& placementId, const ShowOptions& options) override;

private:
    struct Placement {
        bool ready = false;
        uint64_t loadTimer = 0;
    };
    void load(const std::string& placementId, double delay);
    void deliver(const std::string& placementId, const ShowOptions& options, ShowResult result);

    std::weak_ptr<LocalAdHost> host_;
    std::map<std::string, Placement> placements_;
};

}  // namespace st
