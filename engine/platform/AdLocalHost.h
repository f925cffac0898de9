// The shared core of the local advertising services: real-time timers that deliver callbacks on
// the main loop, the fill decision, the one full-screen panel and the list of banner views that
// the window client draws as house-ad panels. Everything it does goes to the trace.
#pragma once

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/platform/AdTypes.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace st {

class World;

enum class AdFill {
    Always,    // every load fills
    Never,     // every load comes back empty
    Fraction,  // a deterministic share of loads fills, drawn from the services' own generator
};

struct LocalAdConfig {
    double loadDelaySeconds = 0.5;  // real seconds from a load request to its outcome
    AdFill fill = AdFill::Always;
    double fillFraction = 1.0;      // share of loads that fill, for AdFill::Fraction
    uint64_t fillSeed = 1;          // seed of the fill generator (not the game's shared one)
    // > 0: a full-screen panel closes itself after this many real seconds (headless runs);
    // 0: it stays open until closeFullScreen() (the window's close button).
    double selfCloseSeconds = 0.0;
    ShowResult videoResult = ShowResult::Finished;  // what a closed video reports
    std::vector<std::string> videoPlacements = {"video"};
    double videoRetrySeconds = 30.0;  // a placement that came back empty loads again after this; 0: never
};

// One banner view as the window client draws it.
struct BannerViewState {
    int id = 0;
    std::string adUnitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Bottom;
    bool loaded = false;
    bool hidden = false;    // hide() was called; a later load does not show it
    bool visible = false;   // on screen now
    bool released = false;  // destroyed; gone for good
};

class LocalAdHost {
public:
    LocalAdHost(World& world, LocalAdConfig config);

    const LocalAdConfig& config() const { return config_; }
    LocalAdConfig& config() { return config_; }
    // Real seconds since the world started: adverts run on real time, not the game clock.
    double now() const;
    int nextId() { return ++lastId_; }
    Log& log();

    // Runs fn on the main loop (inside poll) once `delay` real seconds have passed, at the next
    // poll at the earliest. Returns a handle for cancel().
    uint64_t after(double delay, std::function<void()> fn);
    void cancel(uint64_t timer);
    // Whether the next load fills, by the configured rule.
    bool drawFill();
    // Closes a self-closing panel that is due, then runs the timers that are due. The platform's
    // System calls it at the start of each frame.
    void poll();

    // ---- the full-screen panel ("interstitial", "rewarded" or "video")
    bool fullScreenOpen() const { return panel_.has_value(); }
    std::string fullScreenKind() const { return panel_ ? panel_->kind : std::string(); }
    // Opens the panel; onClosed runs on the main loop once it closed. False (and nothing opens)
    // while another panel is up.
    bool openFullScreen(const std::string& kind, int id, std::function<void()> onClosed);
    // The player closed the panel (the window's close button); nothing when none is open.
    void closeFullScreen();

    // ---- banners
    int createBanner(const std::string& adUnitId, AdSize size, AdPosition position);
    void loadBanner(int id);
    void hideBanner(int id);
    void releaseBanner(int id);
    const std::deque<BannerViewState>& banners() const { return banners_; }
    const BannerViewState* banner(int id) const;

    void traceAdvert(const Json& fields);

private:
    struct Timer {
        uint64_t id;
        double due;
        std::function<void()> fn;
    };
    struct Panel {
        std::string kind;
        int id;
        double openedAt;
        std::function<void()> onClosed;
    };
    BannerViewState* findBanner(int id);
    void traceBanner(const char* event, const BannerViewState& b);

    World& world_;
    LocalAdConfig config_;
    Random fillRandom_;
    std::vector<Timer> timers_;
    uint64_t lastTimer_ = 0;
    int lastId_ = 0;
    std::optional<Panel> panel_;
    std::deque<BannerViewState> banners_;
    std::unordered_map<int, uint64_t> bannerLoads_;  // banner id → its pending load
};

}  // namespace st
