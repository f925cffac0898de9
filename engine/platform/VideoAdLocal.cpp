/*
 * Keeps a ready flag per placement and moves it along with timers on the host. A load waits out
 * its delay, then draws fill or no-fill; a show spends the ready flag and opens the host's
 * full-screen panel; the callback given to that panel delivers the result and starts the next
 * load. The host is held weakly, and loading or showing does nothing once it is gone.
 */
#include "engine/platform/VideoAdLocal.h"

#include "engine/platform/AdLocalHost.h"

namespace st {

void LocalVideoAds::initialize(const std::string& gameId) {
    auto host = host_.lock();
    if (!host) return;
    host->traceAdvert(Json{{"event", "init"}, {"service", "video"}, {"game", gameId}});
    // Placements already in the map are skipped, so a second call neither restarts a pending load
    // nor discards a ready video.
    for (const auto& p : host->config().videoPlacements)
        if (!placements_.count(p)) load(p, host->config().loadDelaySeconds);
}

bool LocalVideoAds::isReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.ready;
}

void LocalVideoAds::load(const std::string& placementId, double delay) {
    auto host = host_.lock();
    if (!host) return;
    Placement& p = placements_[placementId];
    p.ready = false;
    // One load per placement: an older timer left running would draw a second fill and overwrite
    // this load's outcome.
    if (p.loadTimer) host->cancel(p.loadTimer);
    host->traceAdvert(Json{{"event", "request"}, {"kind", "video"}, {"placement", placementId}});
    std::weak_ptr<LocalVideoAds> alive = weak_from_this();
    p.loadTimer = host->after(delay, [alive, placementId] {
        auto self = alive.lock();
        if (!self) return;
        LocalVideoAds& me = *self;
        auto h = me.host_.lock();
        if (!h) return;
        Placement& pl = me.placements_[placementId];
        // This timer has fired, so its id is cleared before a retry below enters load, which would
        // otherwise cancel a spent timer.
        pl.loadTimer = 0;
        pl.ready = h->drawFill();
        h->traceAdvert(Json{{"event", pl.ready ? "loaded" : "no-fill"}, {"kind", "video"}, {"placement", placementId}});
        // A retry delay of zero or less ends the attempts after a no-fill.
        if (!pl.ready && h->config().videoRetrySeconds > 0.0) me.load(placementId, h->config().videoRetrySeconds);
    });
}

void LocalVideoAds::show(const std::string& placementId, const ShowOptions& options) {
    auto host = host_.lock();
    if (!host) return;
    const bool ready = isReady(placementId);
    // Readiness is tested first, so an unready placement is traced as "not-ready" even while a
    // panel is open.
    const char* refusal = !ready ? "not-ready" : host->fullScreenOpen() ? "panel-open" : nullptr;
    if (refusal) {
        host->traceAdvert(Json{{"event", "show"}, {"kind", "video"}, {"placement", placementId}, {"opened", false},
                               {"reason", refusal}});
        std::weak_ptr<LocalVideoAds> alive = weak_from_this();
        host->after(0.0, [alive, placementId, options] {
            if (auto self = alive.lock()) self->deliver(placementId, options, ShowResult::Failed);
        });
        return;
    }
    // Spent before the panel opens: another show of this placement is refused until the next load
    // fills it.
    placements_[placementId].ready = false;
    const int id = host->nextId();
    std::weak_ptr<LocalVideoAds> alive = weak_from_this();
    host->openFullScreen("video", id, [alive, placementId, options] {
        auto self = alive.lock();
        if (!self) return;
        LocalVideoAds& me = *self;
        auto h = me.host_.lock();
        if (!h) return;
        // The result goes out before the reload, so the callback still sees the placement as not
        // ready.
        me.deliver(placementId, options, h->config().videoResult);
        me.load(placementId, h->config().loadDelaySeconds);
    });
    host->traceAdvert(Json{{"event", "show"}, {"kind", "video"}, {"placement", placementId}, {"id", id}, {"opened", true}});
}

void LocalVideoAds::deliver(const std::string& placementId, const ShowOptions& options, ShowResult result) {
    // Only the trace needs the host; the caller gets its result even without one.
    if (auto host = host_.lock())
        host->traceAdvert(Json{{"event", "result"}, {"kind", "video"}, {"placement", placementId},
                               {"result", showResultName(result)}});
    if (options.resultCallback) options.resultCallback(result);
}

}  // namespace st
