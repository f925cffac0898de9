/*
 * Keeps interstitial, rewarded and banner ads loaded and chooses which one to show. The first copy
 * to awake survives scene changes, initializes the services and requests one ad of each display
 * kind; closing an interstitial or rewarded ad requests the next. showAdvert picks from what is
 * loaded, with the separate video service as fallback.
 */
#include "game/monetisation/AdsNetwork.h"

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"

namespace st::game {

ComponentLink<AdsNetwork> AdsNetwork::_instance;

// The count includes this object, so more than one means an earlier copy exists. Returning before
// _instance is set keeps the shared link on that copy and avoids a second round of requests.
void AdsNetwork::awake() {
    // A later scene's copy leaves the front created earlier in charge.
    if (world().allOfType<AdsNetwork>().size() > 1) {
        world().destroy(gameObject());
        return;
    }
    _instance.set(this);
    world().keepAcrossScenes(gameObject());

    DisplayAdService* display = displayAds(world());
    if (display) display->initialize(adsAppId);
    requestAdvert();
    RequestBanner(true);
    if (display) {
        rewardBasedVideo = display->rewardedVideo();
        RequestRewardBasedVideo();
        ComponentLink<AdsNetwork> self(this);
        if (rewardBasedVideo)
            rewardBasedVideo->onAdClosed([self] { self.call(&AdsNetwork::HandleRewardBasedVideoClosed); });
    }
    if (VideoAdService* video = videoAds(world())) video->initialize(videoGameId);
}

void AdsNetwork::requestAdvert() {
    DisplayAdService* display = displayAds(world());
    if (!display) return;
    interstitial = display->createInterstitial(interstitialUnitId);
    if (!interstitial) return;
    // Each interstitial is a new object and needs its own close handler, whereas the rewarded
    // video is one object reloaded, so awake attaches its handler once. The callback holds a link,
    // not a raw pointer to a component that may be gone.
    ComponentLink<AdsNetwork> self(this);
    interstitial->onAdClosed([self] { self.call(&AdsNetwork::HandleInterstialAdClosed); });
    interstitial->loadAd(AdRequest{});
}

void AdsNetwork::HandleInterstialAdClosed() {
    if (interstitial) interstitial->destroy();
    requestAdvert();
}

void AdsNetwork::HandleRewardBasedVideoClosed() { RequestRewardBasedVideo(); }

void AdsNetwork::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->loadAd(AdRequest{}, rewardedUnitId);
}

void AdsNetwork::RequestBanner(bool big) {
    const AdSize size = big ? AdSize::MediumRectangle : AdSize::Banner;
    const AdPosition position = big ? AdPosition::BottomLeft : AdPosition::Bottom;
    // The banner this one replaces has been hidden by then; release it so views do not pile up.
    if (bannerView) bannerView->destroy();
    bannerView.reset();
    DisplayAdService* display = displayAds(world());
    if (!display) return;
    bannerView = display->createBanner(bannerUnitId, size, position);
    if (bannerView) bannerView->loadAd(AdRequest{});
}

void AdsNetwork::HidBanner() {
    if (bannerView) bannerView->hide();
}

void AdsNetwork::showAdvert(int n) {
    if (n == 1) {
        // Starting from kkk 0, three interstitials raise it to 3, then a rewarded video resets it
        // to 0. If the ad whose turn it is has not loaded, kkk stays put and the call falls
        // through to ShowRewardedAd.
        if (interstitial && interstitial->isLoaded() && kkk <= 2) {
            debugLog("okokokokokok");
            interstitial->show();
            kkk += 1;
            return;
        }
        if (rewardBasedVideo && rewardBasedVideo->isLoaded() && kkk == 3) {
            rewardBasedVideo->show();
            kkk = 0;
            return;
        }
    }
    ShowRewardedAd();
}

void AdsNetwork::ShowRewardedAd() {
    VideoAdService* video = videoAds(world());
    // With no service or no ready video, the request ends without showing anything.
    if (!video || !video->isReady("video")) return;
    ShowOptions options;
    ComponentLink<AdsNetwork> self(this);
    options.resultCallback = [self](ShowResult result) { self.call(&AdsNetwork::HandleShowResult, result); };
    video->show("video", options);
}

void AdsNetwork::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Finished: debugLog("The ad was successfully shown."); break;
        case ShowResult::Skipped: debugLog("The ad was skipped before reaching the end."); break;
        case ShowResult::Failed: debugError("The ad failed to be shown."); break;
    }
}

}  // namespace st::game
