// The time of day of a scene's light: how much of the night the renderer shows at each hour.
#include "engine/render/RenderEnvironment.h"

#include <gtest/gtest.h>

namespace st {
namespace {

TEST(RenderEnvironment, NightFallsAtDuskAndLiftsAtDawn) {
    struct Case {
        float hour, low, high;
    };
    const Case cases[] = {
        {12.0f, 0.0f, 0.0f},  {17.9f, 0.0f, 0.0f},  {18.75f, 0.3f, 0.7f}, {19.5f, 1.0f, 1.0f}, {23.0f, 1.0f, 1.0f},
        {0.0f, 1.0f, 1.0f},   {4.4f, 1.0f, 1.0f},   {5.25f, 0.3f, 0.7f},  {6.0f, 0.0f, 0.0f},  {9.0f, 0.0f, 0.0f},
        {24.0f, 1.0f, 1.0f},  {36.0f, 0.0f, 0.0f},  {-1.0f, 1.0f, 1.0f},  {-12.0f, 0.0f, 0.0f},
    };
    RenderEnvironment e;
    for (const Case& c : cases) {
        e.timeOfDay = c.hour;
        EXPECT_GE(e.night(), c.low) << c.hour;
        EXPECT_LE(e.night(), c.high) << c.hour;
    }
    e.timeOfDay = 18.5f;
    const float earlier = e.night();
    e.timeOfDay = 19.0f;
    EXPECT_LT(earlier, e.night());  // darker by the minute
}

}  // namespace
}  // namespace st
