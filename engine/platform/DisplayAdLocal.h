// The display-ad service without a network: banners become house-ad panels, interstitials and
// the rewarded video open the local full-screen panel. Loads and fills follow LocalAdConfig.
#pragma once

#include "engine/platform/DisplayAdService.h"

#include <memory>

namespace st {

class LocalAdHost;

class LocalDisplayAds : public DisplayAdService {
public:
    explicit LocalDisplayAds(std::weak_ptr<LocalAdHost> host) : host_(std::move(host)) {}

    void initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<RewardedVideoAd> rewardedVideo() override;

private:
    std::weak_ptr<LocalAdHost> host_;
    std::shared_ptr<RewardedVideoAd> rewarded_;
};

}  // namespace st
