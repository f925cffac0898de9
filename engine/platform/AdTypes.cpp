/*
 * Maps advert enums to the fixed names and pixel sizes used elsewhere, such as in the banner
 * trace. Sizes other than MediumRectangle count as 320 by 50.
 */
#include "engine/platform/AdTypes.h"

namespace st {

const char* adSizeName(AdSize size) { return size == AdSize::MediumRectangle ? "300x250" : "320x50"; }
int adSizeWidth(AdSize size) { return size == AdSize::MediumRectangle ? 300 : 320; }
int adSizeHeight(AdSize size) { return size == AdSize::MediumRectangle ? 250 : 50; }

const char* adPositionName(AdPosition position) {
    return position == AdPosition::BottomLeft ? "bottom-left" : "bottom-centre";
}

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Finished: return "finished";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Failed: return "failed";
    }
    // Reached only by a value outside the three enumerators, which is reported as a failure.
    return "failed";
}

}  // namespace st
