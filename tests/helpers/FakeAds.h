// Controllable advertising services for tests. Every call goes to one shared call list
// ("interstitial2.show", "video.isReady video"); tests decide what is loaded and ready, and
// raise closed events and show results themselves.
//     FakeAds ads = FakeAds::install(world);
//     ads.display->fillOnLoad = false;   // loads leave adverts not loaded
//     ads.display->lastInterstitial()->close();
#pragma once

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace st::test {

using AdCalls = std::vector<std::string>;

// Each call is written to the shared list and then kept as plain state, so a test can check either
// the order of calls or the result. Destroying only sets a flag; the object stays readable.
class FakeBanner : public BannerView {
public:
    FakeBanner(std::shared_ptr<AdCalls> calls, int id, std::string unit, AdSize size, AdPosition position)
        : id(id), unit(std::move(unit)), size(size), position(position), calls_(std::move(calls)) {}
    void loadAd(const AdRequest&) override {
        note("load");
        ++loads;
    }
    void hide() override {
        note("hide");
        hidden = true;
    }
    void destroy() override {
        note("destroy");
        released = true;
    }

    int id;
    std::string unit;
    AdSize size;
    AdPosition position;
    int loads = 0;
    bool hidden = false;
    bool released = false;

private:
    // The number tells banners apart in the shared list: hiding the second one adds
    // "banner2.hide".
    void note(const std::string& what) { calls_->push_back("banner" + std::to_string(id) + "." + what); }
    std::shared_ptr<AdCalls> calls_;
};

// Shared by the interstitial and the rewarded video: loaded flag, shows, closed handlers.
class FakeFullScreen {
public:
    // fillOnLoad is kept as a reference, so a test can change the service's flag after the advert
    // exists and the next load follows it. The flag must therefore outlive the advert.
    FakeFullScreen(std::shared_ptr<AdCalls> calls, std::string name, const bool& fillOnLoad)
        : calls_(std::move(calls)), name_(std::move(name)), fillOnLoad_(fillOnLoad) {}
    void note(const std::string& what) const { calls_->push_back(name_ + "." + what); }
    // Raises the closed event, as the service does when the player dismisses the advert.
    void close() {
        // Runs over a copy because a handler may register another one, and growing the vector
        // during the loop would invalidate its iterators. A handler added this way first runs at
        // the next close.
        auto handlers = closedHandlers;
        for (auto& h : handlers) h();
    }

    bool loaded = false;
    int loads = 0;
    int shows = 0;
    std::vector<AdClosedHandler> closedHandlers;

protected:
    void load() {
        ++loads;
        // Assigns the flag instead of only raising it: with fillOnLoad false, a load also clears
        // an advert that was loaded before.
        loaded = fillOnLoad_;
    }
    void showOnce() {
        ++shows;
        // A show uses up the advert, so it takes another load before it is loaded again. Shows are
        // counted whether or not it was loaded.
        loaded = false;
    }

private:
    std::shared_ptr<AdCalls> calls_;
    std::string name_;
    const bool& fillOnLoad_;
};

// Takes its interface from InterstitialAd and its state from FakeFullScreen. The overrides record
// the call first and then pass the work on to the shared part.
class FakeInterstitial : public InterstitialAd, public FakeFullScreen {
public:
    FakeInterstitial(std::shared_ptr<AdCalls> calls, int id, std::string unit, const bool& fillOnLoad)
        : FakeFullScreen(std::move(calls), "interstitial" + std::to_string(id), fillOnLoad), id(id), unit(std::move(unit)) {}
    void onAdClosed(AdClosedHandler h) override {
        note("onAdClosed");
        // Handlers add up and are not replaced: registering the same one twice makes it run twice
        // for one close.
        closedHandlers.push_back(std::move(h));
    }
    void loadAd(const AdRequest&) override {
        note("load");
        load();
    }
    bool isLoaded() const override {
        // Asking is recorded too, so a caller that polls fills the list with these entries.
        note("isLoaded");
        // Destruction wins over the loaded flag: even a later load does not make a destroyed
        // advert report itself loaded.
        return loaded && !destroyed;
    }
    void show() override {
        note("show");
        showOnce();
    }
    void destroy() override {
        note("destroy");
        destroyed = true;
    }

    int id;
    std::string unit;
    bool destroyed = false;
};

// Unlike an interstitial it has no number and no destroy. The service hands out one object, and
// the unit comes with each load, so lastUnit holds the latest one.
class FakeRewarded : public RewardedVideoAd, public FakeFullScreen {
public:
    FakeRewarded(std::shared_ptr<AdCalls> calls, const bool& fillOnLoad)
        : FakeFullScreen(std::move(calls), "rewarded", fillOnLoad) {}
    void loadAd(const AdRequest&, const std::string& adUnitId) override {
        note("load " + adUnitId);
        load();
        lastUnit = adUnitId;
    }
    bool isLoaded() const override {
        note("isLoaded");
        return loaded;
    }
    void show() override {
        note("show");
        showOnce();
    }
    void onAdClosed(AdClosedHandler h) override {
        note("onAdClosed");
        closedHandlers.push_back(std::move(h));
    }

    std::string lastUnit;
};

// Makes the fakes and keeps a shared pointer to each, so a test can still inspect an advert after
// the game has let go of it.
class FakeDisplayAds : public DisplayAdService {
public:
    explicit FakeDisplayAds(std::shared_ptr<AdCalls> calls)
        : calls_(std::move(calls)), rewarded(std::make_shared<FakeRewarded>(calls_, fillOnLoad)) {}

    void initialize(const std::string& appId) override {
        note("display.initialize " + appId);
        inits.push_back(appId);
    }
    std::shared_ptr<BannerView> createBanner(const std::string& unit, AdSize size, AdPosition position) override {
        // Numbers start at 1 and are not reused, because destroyed banners stay in the vector.
        const int id = static_cast<int>(banners.size()) + 1;
        note("banner" + std::to_string(id) + ".create " + unit + " " + adSizeName(size) + " " + adPositionName(position));
        banners.push_back(std::make_shared<FakeBanner>(calls_, id, unit, size, position));
        return banners.back();
    }
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unit) override {
        const int id = static_cast<int>(interstitials.size()) + 1;
        note("interstitial" + std::to_string(id) + ".create " + unit);
        interstitials.push_back(std::make_shared<FakeInterstitial>(calls_, id, unit, fillOnLoad));
        return interstitials.back();
    }
    std::shared_ptr<RewardedVideoAd> rewardedVideo() override {
        note("display.rewardedVideo");
        return rewarded;
    }

    // Null until the first interstitial has been created.
    FakeInterstitial* lastInterstitial() const { return interstitials.empty() ? nullptr : interstitials.back().get(); }
    FakeBanner* lastBanner() const { return banners.empty() ? nullptr : banners.back().get(); }
    // Counts banners that were created but not destroyed; one that is merely hidden still counts.
    int unreleasedBanners() const {
        return static_cast<int>(std::count_if(banners.begin(), banners.end(), [](auto& b) { return !b->released; }));
    }

    bool fillOnLoad = true;  // a load makes the advert loaded at once
    std::vector<std::string> inits;
    std::vector<std::shared_ptr<FakeBanner>> banners;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;

private:
    void note(const std::string& c) { calls_->push_back(c); }
    std::shared_ptr<AdCalls> calls_;

public:
    // Must stay declared after calls_: members are initialised in declaration order, and the
    // constructor passes calls_ on to this one.
    std::shared_ptr<FakeRewarded> rewarded;
};

class FakeVideoAds : public VideoAdService {
public:
    explicit FakeVideoAds(std::shared_ptr<AdCalls> calls) : calls_(std::move(calls)) {}
    void initialize(const std::string& gameId) override {
        note("video.initialize " + gameId);
        inits.push_back(gameId);
    }
    bool isReady(const std::string& placement) const override {
        note("video.isReady " + placement);
        // One flag answers for each placement, and a show leaves it as it is, unlike the loaded
        // flag of the full-screen adverts.
        return ready;
    }
    void show(const std::string& placement, const ShowOptions& options) override {
        note("video.show " + placement);
        ++shows;
        // Keeps only the newest options, so after two shows finish() reports to the second
        // callback.
        lastOptions = options;
    }
    // Reports the last show's result, as the service does when the video ends.
    void finish(ShowResult result) const {
        // Does nothing before the first show or when the show came without a callback. The options
        // are kept, so a second finish() reports again.
        if (lastOptions.resultCallback) lastOptions.resultCallback(result);
    }

    bool ready = true;
    int shows = 0;
    std::vector<std::string> inits;
    ShowOptions lastOptions;

private:
    void note(const std::string& c) const { calls_->push_back(c); }
    std::shared_ptr<AdCalls> calls_;
};

struct FakeAds {
    // Comes first because the two services below are built from it; sharing one list keeps the
    // order of calls across both.
    std::shared_ptr<AdCalls> calls = std::make_shared<AdCalls>();
    std::shared_ptr<FakeDisplayAds> display = std::make_shared<FakeDisplayAds>(calls);
    std::shared_ptr<FakeVideoAds> video = std::make_shared<FakeVideoAds>(calls);

    // Puts fresh fakes into the world's advertising platform (adding the platform if needed).
    static FakeAds install(World& world) {
        auto* platform = world.system<AdPlatform>();
        if (!platform) platform = &world.addSystem(std::make_unique<AdPlatform>(world));
        // The returned copy shares its list and services with the platform, so changes a test
        // makes through it reach the game. Installing again starts with new fakes and an empty
        // list.
        FakeAds ads;
        platform->setDisplay(ads.display);
        platform->setVideo(ads.video);
        return ads;
    }
    // The calls whose text starts with any of the prefixes.
    AdCalls only(std::initializer_list<const char*> prefixes) const {
        // Keeps the original order. Prefixes match plain text, so "interstitial1" also picks up
        // the calls of interstitial10.
        AdCalls out;
        for (const auto& c : *calls)
            for (const char* p : prefixes)
                if (c.rfind(p, 0) == 0) {
                    out.push_back(c);
                    // Lists a call once even if several prefixes fit, such as "video" and
                    // "video.show".
                    break;
                }
        return out;
    }
};

}  // namespace st::test
