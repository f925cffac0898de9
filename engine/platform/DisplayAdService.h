// The display-ad service as the game sees it: banners, full-screen interstitials and the one
// shared rewarded video. Callbacks (closed events) arrive on the main loop.
#pragma once

#include "engine/platform/AdTypes.h"

#include <memory>
#include <string>

namespace st {

// One banner view. It shows itself once loaded, unless it was hidden first.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void hide() = 0;
    // Releases the view: it leaves the screen for good and its pending load is dropped.
    virtual void destroy() = 0;
};

// One full-screen interstitial; it can be shown once. Replace it with a new one after it closed.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // Adds a handler to the closed event (the player dismissed the advert).
    virtual void onAdClosed(AdClosedHandler handler) = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // After this no event of the interstitial is raised.
    virtual void destroy() = 0;
};

// The service's single shared rewarded video, loaded again for each show.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void loadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    virtual void onAdClosed(AdClosedHandler handler) = 0;
};

class DisplayAdService {
public:
    virtual ~DisplayAdService() = default;
    virtual void initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    // The same object on every call.
    virtual std::shared_ptr<RewardedVideoAd> rewardedVideo() = 0;
};

}  // namespace st
