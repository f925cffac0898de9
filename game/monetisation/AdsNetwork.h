// The advertising front: the one object through which the game asks for adverts. Created with
// the first scene and kept across scene changes, it wraps the display-ad service (banners,
// interstitials, the shared rewarded video) and the video-ad service.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/platform/DisplayAdService.h"
#include "engine/platform/VideoAdService.h"

#include <memory>
#include <string>

namespace st::game {

class AdsNetwork : public Behaviour {
    ST_COMPONENT(AdsNetwork)
private:
    static ComponentLink<AdsNetwork> _instance;  // the live front
    std::shared_ptr<BannerView> bannerView;       // the banner most recently requested
    std::shared_ptr<RewardedVideoAd> rewardBasedVideo;  // the service's single shared rewarded video
    std::shared_ptr<InterstitialAd> interstitial;       // the current interstitial

public:
    std::string videoGameId;         // game identifier passed to the video-ad service
    std::string interstitialUnitId;  // ad unit of interstitials
    std::string bannerUnitId;        // ad unit of banners
    std::string adsAppId;            // application identifier passed to the display-ad service
    std::string rewardedUnitId;      // ad unit of rewarded videos

private:
    int kkk = 0;  // interstitials shown since the last rewarded video of the display-ad service

public:
    static void describe(Fields<AdsNetwork>& f) {
        f.field("videoGameId", &AdsNetwork::videoGameId);
        f.field("interstitialUnitId", &AdsNetwork::interstitialUnitId);
        f.field("bannerUnitId", &AdsNetwork::bannerUnitId);
        f.field("adsAppId", &AdsNetwork::adsAppId);
        f.field("rewardedUnitId", &AdsNetwork::rewardedUnitId);
        f.state("kkk", &AdsNetwork::kkk);
        f.handler("RequestBanner", &AdsNetwork::RequestBanner);
        f.handler("HidBanner", &AdsNetwork::HidBanner);
        f.handler("showAdvert", &AdsNetwork::showAdvert);
        f.handler("ShowRewardedAd", &AdsNetwork::ShowRewardedAd);
        f.handler("requestAdvert", &AdsNetwork::requestAdvert);
        f.handler("HandleInterstialAdClosed", &AdsNetwork::HandleInterstialAdClosed);
        f.handler("HandleRewardBasedVideoClosed", &AdsNetwork::HandleRewardBasedVideoClosed);
    }

    // The live front, or null when none exists (or it was destroyed).
    static AdsNetwork* Instance() { return _instance.get(); }

    void awake() override;

    // A new banner: true → medium rectangle at the bottom-left corner, false → standard banner
    // centred at the bottom. The previous banner is released.
    void RequestBanner(bool big);
    // Hides the most recently requested banner.
    void HidBanner();
    // 1: interstitial or rewarded video by rotation, else a video of the video-ad service;
    // any other value: a video of the video-ad service only.
    void showAdvert(int n);
    // A video of the video-ad service, if one is ready.
    void ShowRewardedAd();
    // Creates and loads a new interstitial.
    void requestAdvert();
    // Closed events of the display-ad service (their arguments carry nothing the front reads).
    void HandleInterstialAdClosed();
    void HandleRewardBasedVideoClosed();

private:
    void RequestRewardBasedVideo();
    void HandleShowResult(ShowResult result);
};

}  // namespace st::game
