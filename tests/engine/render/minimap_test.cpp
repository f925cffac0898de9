// Minimap markers: added by marker components, removed at once or by a fade, traced.
#include "engine/render/MinimapDisplay.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/Render.h"
#include "helpers/Recorder.h"
#include "helpers/TraceLog.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// Rendering is installed in the constructor, before a test can create an object, so the marker and
// display components join a world that already has it. The trace is built from the world and
// therefore has to be declared after it.
struct Minimap : ::testing::Test {
    TestWorld t;
    TraceLog trace{t.world};
    Minimap() { installRender(t.world); }
    GameObject& marked(const std::string& name) {
        auto& o = t.world.createObject(name);
        auto m = std::make_shared<MinimapMarker>();
        // The icon is set before the component is attached, so the marker that reaches the display
        // already carries it.
        m->icon = "enemy";
        o.addComponentShared(m);
        return o;
    }
    MinimapDisplay& display() {
        auto& d = t.world.createObject("HUD").addComponent<MinimapDisplay>();
        // With half a second for a full fade, each 0.05 s takes a tenth off the alpha.
        d.fadeSeconds = 0.5f;
        return d;
    }
};

TEST_F(Minimap, MarkerComponentsJoinTheDisplayWhicheverComesFirst) {
    GameObject& early = marked("Soldier1");
    MinimapDisplay& d = display();
    GameObject& late = marked("Soldier2");
    ASSERT_EQ(d.markers().size(), 2u);
    EXPECT_EQ(d.markers()[0].object.get(), &early);
    EXPECT_EQ(d.markers()[1].object.get(), &late);
    EXPECT_EQ(d.markers()[1].icon, "enemy");
    EXPECT_EQ(minimapDisplay(t.world), &d);

    late.setActive(false);  // hidden while inactive, not removed
    EXPECT_FALSE(d.marker(late)->visible());
    EXPECT_TRUE(d.marker(early)->visible());
    // The count is read one frame after the destroy call. The hidden marker still counts, so two
    // markers less the destroyed one leave one.
    t.world.destroy(early);
    t.frames(1);
    EXPECT_FALSE(d.hasMarker(late) && d.markers().size() != 1u);
    EXPECT_EQ(d.markers().size(), 1u);
}

TEST_F(Minimap, ImmediateRemovalGoesAtOnceOtherwiseTheMarkerFadesOut) {
    MinimapDisplay& d = display();
    GameObject& a = marked("Brute");
    GameObject& b = marked("Civi");
    GameObject& unmarked = t.world.createObject("Car");

    removeMinimapMarker(a, true);
    EXPECT_FALSE(d.hasMarker(a));

    removeMinimapMarker(b, false);
    ASSERT_TRUE(d.hasMarker(b));
    EXPECT_TRUE(d.marker(b)->fading);
    // Half of the 0.5 s fade has passed, so alpha is 1 - 0.25 / 0.5 = 0.5.
    t.seconds(0.25);
    ASSERT_TRUE(d.hasMarker(b));
    EXPECT_NEAR(d.marker(b)->alpha, 0.5f, 0.05f);
    // A repeated request must not restart the fade. The total of 0.25 + 0.3 = 0.55 s is past its
    // end, while a restarted fade would still show the marker at alpha 0.4.
    removeMinimapMarker(b, false);  // already going: nothing more
    removeMinimapMarker(unmarked, false);
    t.seconds(0.3);
    EXPECT_FALSE(d.hasMarker(b));
    removeMinimapMarker(b, true);  // already gone: nothing

    // Five removal calls were made but two did something, and those alone are traced.
    EXPECT_EQ(trace.of("minimap-remove"), (std::vector<Json>{{{"object", "Brute"}, {"immediate", true}},
                                                            {{"object", "Civi"}, {"immediate", false}}}));

    // A removed marker stays off the map when its object comes back.
    b.setActive(false);
    b.setActive(true);
    EXPECT_FALSE(d.hasMarker(b));
}

TEST_F(Minimap, AnImmediateRemovalEndsAFadeAndNoDisplayMeansNothingHappens) {
    GameObject& a = marked("Soldier");
    removeMinimapMarker(a, true);  // no display in the scene
    EXPECT_TRUE(trace.of("minimap-remove").empty());

    MinimapDisplay& d = display();
    // The earlier call without a display left no mark on the object, so its marker still joins.
    ASSERT_TRUE(d.hasMarker(a));
    removeMinimapMarker(a, false);
    // Unlike a second fade request, an immediate one during a fade takes effect and is traced,
    // which gives two events.
    removeMinimapMarker(a, true);
    EXPECT_FALSE(d.hasMarker(a));
    EXPECT_EQ(trace.of("minimap-remove").size(), 2u);
}

}  // namespace
}  // namespace st::test
