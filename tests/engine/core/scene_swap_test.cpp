// What a scene swap keeps: objects kept across scenes, with their pending work.
#include "helpers/Recorder.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// The swap takes effect within requestSceneSwap here, so the links can be checked straight after
// it.
TEST(SceneSwap, KeptObjectsKeepTheirDelayedDestroysAndHandlers) {
    TestWorld t;
    GameObject& kept = t.world.createObject("Kept");
    GameObject& gone = t.world.createObject("Gone");
    Recorder& r = t.recorder(kept, "K");
    t.world.keepAcrossScenes(kept);
    t.frames(1);
    r.invoke("ping", 0.5f);
    t.world.destroy(kept, 1.0f);
    ObjectLink keptLink(kept), goneLink(gone);
    t.world.requestSceneSwap([&] { t.world.createObject("New"); });
    EXPECT_FALSE(goneLink);
    EXPECT_TRUE(keptLink);
    // Both delays count from before the swap. At 0.9 s the ping due at 0.5 s has run and the
    // destroy due at 1.0 s has not; 0.2 s more passes it.
    t.seconds(0.9);
    EXPECT_TRUE(keptLink);
    EXPECT_EQ(t.only({"ping"}).size(), 1u);
    t.seconds(0.2);
    EXPECT_FALSE(keptLink) << "the delayed destroy still falls due after the swap";
    EXPECT_NE(t.world.find("New"), nullptr);
}

}  // namespace
}  // namespace st::test
