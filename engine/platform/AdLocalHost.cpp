/*
 * Deadlines here are measured on the unscaled clock, and callbacks are queued as timers that run
 * only inside poll(). Banner loads and the close callback of the single full-screen panel both go
 * through after(), so neither runs inside the call that requested it. Banner entries stay in the
 * list after release, and the released flag turns later calls on them into no-ops.
 */
#include "engine/platform/AdLocalHost.h"

#include "engine/core/World.h"

#include <algorithm>

namespace st {

LocalAdHost::LocalAdHost(World& world, LocalAdConfig config)
    : world_(world), config_(std::move(config)), fillRandom_(config_.fillSeed) {}

double LocalAdHost::now() const { return world_.clock().unscaledTime; }

Log& LocalAdHost::log() { return world_.log(); }

uint64_t LocalAdHost::after(double delay, std::function<void()> fn) {
    const uint64_t id = ++lastTimer_;
    // A negative delay is clamped to zero, so the timer is due at once but still waits for poll()
    // to run it.
    timers_.push_back(Timer{id, now() + std::max(0.0, delay), std::move(fn)});
    return id;
}

void LocalAdHost::cancel(uint64_t timer) {
    std::erase_if(timers_, [timer](const Timer& t) { return t.id == timer; });
}

bool LocalAdHost::drawFill() {
    switch (config_.fill) {
        case AdFill::Always: return true;
        case AdFill::Never: return false;
        // Dividing by 2^32 gives a value from 0 up to but not including 1, so a fraction of 1.0
        // fills every load and 0.0 fills none. With 0.25, draws below 1073741824 fill.
        case AdFill::Fraction:
            // The draw happens for every load, so the sequence of outcomes depends only on the
            // seed and the order of the loads.
            return static_cast<double>(fillRandom_.nextU32()) / 4294967296.0 < config_.fillFraction;
    }
    return false;
}

void LocalAdHost::poll() {
    // Closing comes before the timers are gathered, so the onClosed callback it queues with zero
    // delay runs in this same poll. The 1e-9 absorbs floating-point rounding at the deadline.
    if (panel_ && config_.selfCloseSeconds > 0.0 && now() + 1e-9 >= panel_->openedAt + config_.selfCloseSeconds)
        closeFullScreen();

    // Only timers already due when the poll began run now; those they add wait for the next poll.
    const double t = now() + 1e-9;
    // Due timers are moved out of timers_ before any runs, because a callback may call after() or
    // cancel() and change that vector.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->due <= t) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    // The stable sort keeps timers with equal due times in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
    for (auto& timer : due) {
        // A callback that throws a std::exception is logged, and the remaining due timers still
        // run.
        try {
            timer.fn();
        } catch (const std::exception& e) {
            world_.log().debugError(std::string("advert callback: ") + e.what());
        }
    }
}

bool LocalAdHost::openFullScreen(const std::string& kind, int id, std::function<void()> onClosed) {
    if (panel_) return false;
    panel_ = Panel{kind, id, now(), std::move(onClosed)};
    return true;
}

void LocalAdHost::closeFullScreen() {
    if (!panel_) return;
    Panel closed = std::move(*panel_);
    // The panel is cleared before onClosed is queued, so that callback can open another one.
    panel_.reset();
    traceAdvert(Json{{"event", "closed"}, {"kind", closed.kind}, {"id", closed.id}});
    if (closed.onClosed) after(0.0, std::move(closed.onClosed));
}

int LocalAdHost::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    BannerViewState b;
    b.id = nextId();
    b.adUnitId = adUnitId;
    b.size = size;
    b.position = position;
    banners_.push_back(b);
    return b.id;
}

BannerViewState* LocalAdHost::findBanner(int id) {
    for (auto& b : banners_)
        if (b.id == id) return &b;
    return nullptr;
}

const BannerViewState* LocalAdHost::banner(int id) const {
    for (const auto& b : banners_)
        if (b.id == id) return &b;
    return nullptr;
}

void LocalAdHost::loadBanner(int id) {
    BannerViewState* b = findBanner(id);
    if (!b || b->released) return;
    traceBanner("request", *b);
    // A repeated request replaces the pending load and restarts its delay, so the earlier timer
    // gives no outcome.
    if (auto it = bannerLoads_.find(id); it != bannerLoads_.end()) cancel(it->second);
    bannerLoads_[id] = after(config_.loadDelaySeconds, [this, id] {
        bannerLoads_.erase(id);
        BannerViewState* v = findBanner(id);
        // Checked again because cancel() cannot reach a timer that poll() has already taken out,
        // for example when an earlier callback in the same poll releases this banner.
        if (!v || v->released) return;
        if (!drawFill()) {
            traceBanner("no-fill", *v);
            return;
        }
        v->loaded = true;
        v->visible = !v->hidden;
        traceBanner("loaded", *v);
    });
}

void LocalAdHost::hideBanner(int id) {
    BannerViewState* b = findBanner(id);
    if (!b || b->released) return;
    b->hidden = true;
    b->visible = false;
    traceBanner("hide", *b);
}

void LocalAdHost::releaseBanner(int id) {
    BannerViewState* b = findBanner(id);
    if (!b || b->released) return;
    b->released = true;
    b->visible = false;
    if (auto it = bannerLoads_.find(id); it != bannerLoads_.end()) {
        cancel(it->second);
        bannerLoads_.erase(it);
    }
    traceBanner("release", *b);
}

void LocalAdHost::traceAdvert(const Json& fields) { world_.trace().emit("advert", fields); }

void LocalAdHost::traceBanner(const char* event, const BannerViewState& b) {
    world_.trace().emit("banner", Json{{"event", event},
                                       {"size", adSizeName(b.size)},
                                       {"anchor", adPositionName(b.position)},
                                       {"id", b.id}});
}

}  // namespace st
