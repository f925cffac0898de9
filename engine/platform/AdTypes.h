// The vocabulary the advertising services share with their callers: requests, banner sizes and
// anchors, and the result of a video show.
#pragma once

#include <functional>
#include <string>

namespace st {

// A request for an advert. The game asks with no options: no targeting, keywords or test devices.
struct AdRequest {};

enum class AdSize {
    MediumRectangle,  // 300 × 250
    Banner,           // 320 × 50
};

enum class AdPosition {
    BottomLeft,  // the bottom-left corner of the screen
    Bottom,      // the bottom edge, centred
};

enum class ShowResult { Finished, Skipped, Failed };

// "300x250", "320x50".
const char* adSizeName(AdSize size);
int adSizeWidth(AdSize size);
int adSizeHeight(AdSize size);
// "bottom-left", "bottom-centre".
const char* adPositionName(AdPosition position);
// "finished", "skipped", "failed".
const char* showResultName(ShowResult result);

// A closed event's handler. The senders of the game's services carry nothing worth reading.
using AdClosedHandler = std::function<void()>;

}  // namespace st
