/*
 * Plays out display adverts locally on top of a LocalAdHost, which supplies the timers, the
 * panels, the fill draw and the trace. Banner objects only forward their id to the host, while
 * interstitials and the rewarded video share one state machine: load starts a timer, its end
 * decides the fill, show uses up the load, and closing the panel calls the handlers. The host is
 * held weakly, so once it is gone the calls that need it do nothing.
 */
#include "engine/platform/DisplayAdLocal.h"

#include "engine/platform/AdLocalHost.h"

#include <vector>

namespace st {
namespace {

// A full-screen advert of the local service: loads after the configured delay, shows once per
// load in the local panel and raises its closed event on the main loop after the panel closed.
class LocalFullScreenAd : public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    LocalFullScreenAd(std::weak_ptr<LocalAdHost> host, const char* kind, int id)
        : host_(std::move(host)), kind_(kind), id_(id) {}

    // Handlers are only ever added, so one attached before each show of the shared rewarded video
    // would run again on later closes too.
    void addClosedHandler(AdClosedHandler h) { closedHandlers_.push_back(std::move(h)); }
    bool loaded() const { return loaded_ && !destroyed_; }

    void load(const std::string& adUnitId) {
        auto host = host_.lock();
        if (!host || destroyed_) return;
        unit_ = adUnitId;
        loaded_ = false;
        host->traceAdvert(Json{{"event", "request"}, {"kind", kind_}, {"id", id_}, {"unit", unit_}});
        // Without this an earlier load still pending would also finish and draw a fill of its own.
        if (loadTimer_) host->cancel(loadTimer_);
        // The timer holds the advert weakly: one dropped by its owner while loading simply goes
        // away.
        std::weak_ptr<LocalFullScreenAd> self = weak_from_this();
        loadTimer_ = host->after(host->config().loadDelaySeconds, [self] {
            if (auto ad = self.lock()) ad->loadFinished();
        });
    }

    void show() {
        auto host = host_.lock();
        if (!host || destroyed_) return;
        // The order sets the reason traced: an advert not loaded reports that even while a panel
        // is open. A refusal for an open panel keeps loaded_, so show can be tried again.
        const char* refusal = !loaded_ ? "not-loaded" : host->fullScreenOpen() ? "panel-open" : nullptr;
        if (refusal) {
            host->traceAdvert(Json{{"event", "show"}, {"kind", kind_}, {"id", id_}, {"opened", false}, {"reason", refusal}});
            return;
        }
        loaded_ = false;
        // The panel holds the advert until it closed, so its event comes even if the caller let go.
        auto self = shared_from_this();
        host->openFullScreen(kind_, id_, [self] { self->raiseClosed(); });
        host->traceAdvert(Json{{"event", "show"}, {"kind", kind_}, {"id", id_}, {"opened", true}});
    }

    // A second call does nothing. The first drops a pending load, but a panel already open is not
    // closed here: raiseClosed then sees destroyed_ and calls no handler.
    void destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        loaded_ = false;
        auto host = host_.lock();
        if (!host) return;
        if (loadTimer_) host->cancel(loadTimer_);
        loadTimer_ = 0;
        host->traceAdvert(Json{{"event", "release"}, {"kind", kind_}, {"id", id_}});
    }

private:
    void loadFinished() {
        loadTimer_ = 0;
        auto host = host_.lock();
        if (!host || destroyed_) return;
        // The fill is drawn when the delay ends, not at the request. Without a fill loaded_ stays
        // false, and show reports "not-loaded" until another load succeeds.
        loaded_ = host->drawFill();
        host->traceAdvert(Json{{"event", loaded_ ? "loaded" : "no-fill"}, {"kind", kind_}, {"id", id_}});
    }

    void raiseClosed() {
        if (destroyed_) return;
        // A copy: a handler may destroy this advert or attach another handler.
        std::vector<AdClosedHandler> handlers = closedHandlers_;
        // A handler attached during this loop is first called on the next close.
        for (auto& h : handlers)
            if (h) h();
    }

    std::weak_ptr<LocalAdHost> host_;
    const char* kind_;
    int id_;
    std::string unit_;
    bool loaded_ = false;
    bool destroyed_ = false;
    uint64_t loadTimer_ = 0;
    std::vector<AdClosedHandler> closedHandlers_;
};

class LocalBanner : public BannerView {
public:
    LocalBanner(std::weak_ptr<LocalAdHost> host, int id) : host_(std::move(host)), id_(id) {}
    void loadAd(const AdRequest&) override {
        if (auto h = host_.lock()) h->loadBanner(id_);
    }
    void hide() override {
        if (auto h = host_.lock()) h->hideBanner(id_);
    }
    void destroy() override {
        if (auto h = host_.lock()) h->releaseBanner(id_);
    }

private:
    std::weak_ptr<LocalAdHost> host_;
    int id_;
};

class LocalInterstitial : public InterstitialAd {
public:
    LocalInterstitial(std::weak_ptr<LocalAdHost> host, int id, std::string unit)
        : ad_(std::make_shared<LocalFullScreenAd>(std::move(host), "interstitial", id)), unit_(std::move(unit)) {}
    void onAdClosed(AdClosedHandler handler) override { ad_->addClosedHandler(std::move(handler)); }
    void loadAd(const AdRequest&) override { ad_->load(unit_); }
    bool isLoaded() const override { return ad_->loaded(); }
    void show() override { ad_->show(); }
    void destroy() override { ad_->destroy(); }

private:
    std::shared_ptr<LocalFullScreenAd> ad_;
    std::string unit_;
};

class LocalRewardedVideo : public RewardedVideoAd {
public:
    LocalRewardedVideo(std::weak_ptr<LocalAdHost> host, int id)
        : ad_(std::make_shared<LocalFullScreenAd>(std::move(host), "rewarded", id)) {}
    void loadAd(const AdRequest&, const std::string& adUnitId) override { ad_->load(adUnitId); }
    bool isLoaded() const override { return ad_->loaded(); }
    void show() override { ad_->show(); }
    void onAdClosed(AdClosedHandler handler) override { ad_->addClosedHandler(std::move(handler)); }

private:
    std::shared_ptr<LocalFullScreenAd> ad_;
};

}  // namespace

void LocalDisplayAds::initialize(const std::string& appId) {
    if (auto h = host_.lock()) h->traceAdvert(Json{{"event", "init"}, {"service", "display"}, {"app", appId}});
}

std::shared_ptr<BannerView> LocalDisplayAds::createBanner(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) {
    auto h = host_.lock();
    // With the host gone the caller still gets a banner, not null; it has id 0 and its methods do
    // nothing.
    const int id = h ? h->createBanner(adUnitId, size, position) : 0;
    return std::make_shared<LocalBanner>(host_, id);
}

std::shared_ptr<InterstitialAd> LocalDisplayAds::createInterstitial(const std::string& adUnitId) {
    auto h = host_.lock();
    return std::make_shared<LocalInterstitial>(host_, h ? h->nextId() : 0, adUnitId);
}

std::shared_ptr<RewardedVideoAd> LocalDisplayAds::rewardedVideo() {
    // Made on first use and then kept, so handlers and load state carry over between callers.
    if (!rewarded_) {
        auto h = host_.lock();
        rewarded_ = std::make_shared<LocalRewardedVideo>(host_, h ? h->nextId() : 0);
    }
    return rewarded_;
}

}  // namespace st
