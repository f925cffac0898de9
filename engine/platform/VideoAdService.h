// The video-ad service as the game sees it: full-screen videos for a named placement, with a
// show result reported on the main loop.
#pragma once

#include "engine/platform/AdTypes.h"

#include <functional>
#include <string>

namespace st {

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

class VideoAdService {
public:
    virtual ~VideoAdService() = default;
    virtual void initialize(const std::string& gameId) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    // Shows the placement; the result callback reports finished, skipped or failed.
    virtual void show(const std::string& placementId, const ShowOptions& options) = 0;
};

}  // namespace st
