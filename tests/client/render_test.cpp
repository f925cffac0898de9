// The renderer on the client test scene: what the player sees where it should be, draw calls
// that follow shapes rather than objects, material colours, camera switches, screen effects,
// the minimap, and terrain edits sent block by block.
#include "ClientFixture.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MinimapDisplay.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/gl/FrameScene.h"
#include "engine/render/gl/InterfaceDrawing.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainDeformer.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

// Where a world point lands on the screen of the scene's camera.
Vec2 project(World& world, const Vec3& p, int w, int h) {
    Camera* cam = activeCamera(world);
    const gl::ViewInfo v = gl::makeView(cam->transform().position(), cam->transform().rotation(), cam->fieldOfView,
                                        cam->nearClip, cam->farClip, static_cast<float>(w) / static_cast<float>(h));
    const Vec4 c = v.viewProjection * Vec4(p, 1.0f);
    return Vec2((c.x / c.w * 0.5f + 0.5f) * static_cast<float>(w), (0.5f - c.y / c.w * 0.5f) * static_cast<float>(h));
}

// The test scene's box casts the sun's shadow: the ground behind it along the light is darker
// than the ground the same distance before it.
// `moved`: how far the box has been moved from where the scene puts it, along the ground.
void expectBoxShadow(ClientFixture& f, const Vec3& moved = Vec3(0.0f)) {
    const Vec3 light = f.world().find("Sun")->transform().forward();
    const Vec3 top(0, 1.8f, 0);
    const Vec3 shade = top + light * (top.y / -light.y) + moved;
    const Vec3 lit = Vec3(-shade.x, 0.0f, -shade.z) + 2.0f * moved;  // mirrored through the box
    const Vec2 ps = project(f.world(), shade, f.width, f.height), pl = project(f.world(), lit, f.width, f.height);
    const Rgb inShadow = f.at(static_cast<int>(ps.x), static_cast<int>(ps.y));
    const Rgb inSun = f.at(static_cast<int>(pl.x), static_cast<int>(pl.y));
    EXPECT_LT(inShadow.g + 40, inSun.g) << "shadow at " << ps.x << "," << ps.y << " sun at " << pl.x << "," << pl.y;
}

bool reddish(const Rgb& c) { return c.r > 120 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool yellowish(const Rgb& c) { return c.r > 200 && c.g > 160 && c.b < 80; }

TEST(Renderer, TheTestSceneShowsSkyGroundTheBoxAndTheButtonWhereTheyBelong) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(3);
    f.grab();
    ASSERT_EQ(f.width, 1280);
    ASSERT_EQ(f.height, 720);
    gl::writePng(STOMPTOWN_BINARY_DIR "/client-test-scene.png", f.width, f.height, f.pixels);

    // Sky: the top of the screen, between the widgets, is the camera's blue or lighter.
    const Rgb sky = f.at(640, 130);
    EXPECT_GT(sky.b, 170);
    EXPECT_GT(sky.b, sky.r + 20);
    // Ground: greenish below the box.
    const Rgb ground = f.at(420, 560);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
    // The red box, at the projection of its centre.
    const Vec2 box = project(f.world(), Vec3(0, 1, 0), f.width, f.height);
    EXPECT_TRUE(reddish(f.at(static_cast<int>(box.x), static_cast<int>(box.y))));
    // The button's anchors pin it 20 px from the top left corner, 200 × 80 (scale 1 at 1280 × 720).
    EXPECT_TRUE(yellowish(f.at(40, 60)));
    EXPECT_TRUE(yellowish(f.at(210, 90)));
    EXPECT_FALSE(yellowish(f.at(40, 110)));  // below it
    EXPECT_FALSE(yellowish(f.at(10, 60)));   // left of it
    // Its label is drawn over it in dark text: some pixels in the middle are dark.
    int dark = 0;
    for (int x = 80; x < 160; ++x)
        if (f.at(x, 60).r < 100) ++dark;
    EXPECT_GT(dark, 5);
    EXPECT_EQ(f.client->stats().last.characters, 2);

    expectBoxShadow(f);
}

// The shadow filter's taps: the GL's choice (one on the software GL the tests run on), or as
// asked; the box's shadow falls where it should with either filter.
TEST(Renderer, TheBoxShadowFallsBehindItWithEitherShadowFilter) {
    const struct {
        int asked, used;
    } cases[] = {{0, 1}, {1, 1}, {4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        ClientFixture f([&](ClientOptions& o) { o.renderer.shadowTaps = c.asked; });
        ASSERT_TRUE(f.started);
        EXPECT_EQ(f.client->renderer().shadowTaps(), c.used);
        f.frames(3);
        f.grab();
        expectBoxShadow(f);
    }
}

// A frame whose shadow casters, terrains and sun's box are those of the frame before keeps the
// shadow map as it is; once the box moves away, the map is drawn again and the ground it shaded
// is in the sun.
TEST(Renderer, TheShadowMapIsKeptUntilACasterMoves) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    // The figures' poses change every frame: without them nothing in the scene moves.
    for (const char* figure : {"Soldier", "Giant"}) f.world().find(figure)->setActive(false);
    f.frames(1);
    EXPECT_FALSE(f.client->renderer().stats().shadowKept) << "the first frame draws the map";
    f.frames(2);
    EXPECT_TRUE(f.client->renderer().stats().shadowKept);
    f.grab();
    // The ground round the box (clear of the other shapes' shadows), on screen: where it is
    // shaded now.
    struct Shaded {
        int x, y, green;
    };
    std::vector<Shaded> shaded;
    const Rgb open = f.at(640, 700);  // the ground in the sun, near the camera
    for (float x = -3.0f; x <= 3.0f; x += 0.5f)
        for (float z = -3.0f; z <= 5.0f; z += 0.5f) {
            const Vec2 p = project(f.world(), Vec3(x, 0.0f, z), f.width, f.height);
            const Rgb c = f.at(static_cast<int>(p.x), static_cast<int>(p.y));
            if (!reddish(c) && c.g + 40 < open.g) shaded.push_back({static_cast<int>(p.x), static_cast<int>(p.y), c.g});
        }
    ASSERT_GE(shaded.size(), 4u) << "the box's shadow shows on the ground";

    Transform& box = f.world().find("RedBox")->transform();
    box.setPosition(box.position() + Vec3(0.0f, 0.0f, 30.0f));
    f.frames(1);
    EXPECT_FALSE(f.client->renderer().stats().shadowKept);
    f.grab();
    for (const Shaded& p : shaded) EXPECT_GT(f.at(p.x, p.y).g, p.green + 40) << p.x << "," << p.y;
    f.frames(1);
    EXPECT_TRUE(f.client->renderer().stats().shadowKept);
}

// The timer's radial fill sweeps clockwise from the top over 0.65 of a turn.
TEST(Renderer, ARadialFillSweepsClockwiseFromTheTop) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(2);
    f.grab();
    auto white = [](const Rgb& c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    const int cx = 490, cy = 55;  // the timer's centre, 35 px across each way
    const struct {
        int dx, dy;
        bool filled;
    } timer[] = {{14, -14, true}, {20, 0, true}, {0, 20, true}, {-20, 0, false}, {-14, -14, false}, {0, 45, false}};
    for (const auto& t : timer)
        EXPECT_EQ(white(f.at(cx + t.dx, cy + t.dy)), t.filled) << t.dx << "," << t.dy;
}

// The client gathers a frame, swaps the one before, then draws: what draw shows is the world as
// prepare saw it (a box moved in between stays where it was), and the next frame catches up.
TEST(Renderer, DrawShowsTheWorldAsPreparedAndTheNextFrameCatchesUp) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(2);
    gl::Renderer& r = f.client->renderer();
    World& world = f.world();
    const Vec2 at = project(world, Vec3(0, 1, 0), 1280, 720);
    Transform& box = world.find("RedBox")->transform();
    const Vec3 home = box.position();

    r.prepare(world, 1280, 720);
    box.setPosition(home + Vec3(0.0f, 0.0f, 30.0f));
    r.draw(world, 1280, 720);
    f.grab();
    EXPECT_TRUE(reddish(f.at(static_cast<int>(at.x), static_cast<int>(at.y)))) << "drawn where it was gathered";

    r.draw(world, 1280, 720);  // not prepared since the last draw: it gathers first
    f.grab();
    EXPECT_FALSE(reddish(f.at(static_cast<int>(at.x), static_cast<int>(at.y)))) << "gone from there once gathered again";
}

TEST(Renderer, DrawCallsFollowShapesNotObjectsOrColours) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    // The city's dressed boxes break into the same shapes as everything else.
    auto dressed = [&](const std::string& name, const char* look, const Vec3& at, const Vec3& size) {
        GameObject& o = f.world().createObject(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(size);
        o.addComponent<MeshRenderer>().look = look;
    };
    dressed("Building", "building", Vec3(-6, 5, 10), Vec3(6, 10, 6));
    dressed("Car", "car", Vec3(4, 0.75f, 4), Vec3(2, 1.5f, 4.4f));
    f.frames(2);
    const gl::RenderStats before = f.client->renderer().stats();
    // Three hundred more boxes in view, in three colours, and thirty more buildings and cars.
    for (int i = 0; i < 300; ++i) {
        GameObject& o = f.world().createObject("Extra" + std::to_string(i));
        o.transform().setPosition(Vec3(-12.0f + static_cast<float>(i % 30) * 0.8f, 0.3f, -8.0f + static_cast<float>(i / 30) * 0.8f));
        o.transform().setLocalScale(Vec3(0.4f));
        auto& r = o.addComponent<MeshRenderer>();
        const float k = static_cast<float>(i % 3) / 2.0f;
        r.setColor(Color{k, 1 - k, 0.5f, 1});
    }
    for (int i = 0; i < 30; ++i) {
        const float x = -14.0f + static_cast<float>(i % 10) * 3.0f, z = 12.0f + static_cast<float>(i / 10) * 8.0f;
        if (i % 2) dressed("MoreBuilding" + std::to_string(i), "building", Vec3(x, 6, z + 6), Vec3(2.5f, 12, 5));
        else dressed("MoreCar" + std::to_string(i), "car", Vec3(x, 0.75f, z), Vec3(2, 1.5f, 4.4f));
    }
    f.frames(1);
    const gl::RenderStats after = f.client->renderer().stats();
    EXPECT_EQ(after.drawCalls, before.drawCalls);
    EXPECT_GE(after.instances, before.instances + 290);  // a few may fall outside the view
}

// A street lamp at night lights a pool of the street below it without a light of its own: the
// pools go into the line ribbons' one draw, however many lamps there are, and by day there are
// none.
TEST(Renderer, StreetLampsLightTheStreetAtNightAndCostNothingByDay) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    // A night: moonlight and a dark sky's ambient light.
    auto* env = f.world().find("Environment")->getComponent<RenderEnvironment>();
    env->timeOfDay = 22.0f;
    env->skyAmbient = Color{0.12f, 0.13f, 0.2f, 1};
    env->groundAmbient = Color{0.06f, 0.06f, 0.08f, 1};
    f.world().find("Sun")->getComponent<Light>()->intensity = 0.15f;
    auto lamp = [&](const std::string& name, const Vec3& at) {
        GameObject& o = f.world().createObject(name);
        o.transform().setPosition(at);
        o.transform().setLocalScale(Vec3(0.6f, 0.2f, 0.6f));
        o.addComponent<MeshRenderer>().look = "lamp";
        return &o;
    };
    const Vec2 foot = project(f.world(), Vec3(-2.5f, 0, 3), 1280, 720);
    const int fx = static_cast<int>(foot.x), fy = static_cast<int>(foot.y);
    ASSERT_TRUE(fx > 0 && fx < 1280 && fy > 0 && fy < 720);
    auto brightness = [&] {
        f.grab();
        const Rgb c = f.at(fx, fy);
        return c.r + c.g + c.b;
    };
    f.frames(2);
    const int dark = brightness();
    const int nightCalls = f.client->renderer().stats().drawCalls;
    GameObject* first = lamp("Lamp", Vec3(-2.5f, 5.75f, 3));
    f.frames(1);
    EXPECT_GT(brightness(), dark + 60) << "the pool under the lamp";
    // The scene's ribbon is drawn already: the pools go with it.
    const int oneLamp = f.client->renderer().stats().drawCalls;
    EXPECT_EQ(oneLamp, nightCalls);
    for (int i = 0; i < 20; ++i) lamp("MoreLamp" + std::to_string(i), Vec3(-12.0f + static_cast<float>(i), 5.75f, 14.0f));
    f.frames(1);
    EXPECT_EQ(f.client->renderer().stats().drawCalls, oneLamp);
    EXPECT_EQ(f.client->renderer().lastScene().lightPools, 21);
    // Knocked down, the lamp is out.
    first->transform().setPosition(Vec3(-3, 0.3f, -16));
    f.frames(1);
    EXPECT_LT(brightness(), dark + 10);
    // By day: the pools and halos are gone, and so is their draw.
    first->transform().setPosition(Vec3(-2.5f, 5.75f, 3));
    env->timeOfDay = 12.0f;
    f.frames(2);
    EXPECT_EQ(f.client->renderer().lastScene().lightPools, 0);
    const int dayCalls = f.client->renderer().stats().drawCalls;
    for (int i = 0; i < 21; ++i) f.world().find(i == 0 ? std::string("Lamp") : "MoreLamp" + std::to_string(i - 1))->setActive(false);
    f.frames(1);
    EXPECT_EQ(f.client->renderer().stats().drawCalls, dayCalls);
}

// The flash beside the fire lights the ground round it; the red box, out of its reach, is drawn
// without it and shows the same pixels either way.
TEST(Renderer, AFlashLightsWhatItReachesAndLeavesTheRestAsItWas) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    for (const char* still : {"Soldier", "Giant", "Fire", "Smoke"}) f.world().find(still)->setActive(false);
    auto shot = [&](bool flash) {
        f.world().find("Flash")->setActive(flash);
        f.frames(2);
        f.grab();
        return f.pixels;
    };
    const auto on = shot(true), off = shot(false);
    auto pixel = [&](const auto& p, const Vec3& w) {
        f.pixels = p;
        const Vec2 s = project(f.world(), w, f.width, f.height);
        return f.at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Rgb groundOn = pixel(on, Vec3(7, 0, -3)), groundOff = pixel(off, Vec3(7, 0, -3));
    EXPECT_GT(groundOn.r, groundOff.r + 20) << "the ground under the flash";
    for (float x = -0.8f; x <= 0.8f; x += 0.4f)
        for (float y = 0.3f; y <= 1.7f; y += 0.35f) {
            const Rgb a = pixel(on, Vec3(x, y, -1.01f)), b = pixel(off, Vec3(x, y, -1.01f));
            EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "the red box at " << x << "," << y;
        }
}

TEST(Renderer, MaterialColourCameraAndVignetteShowOnScreen) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(2);
    f.grab();
    const Vec2 box = project(f.world(), Vec3(0, 1, 0), f.width, f.height);
    const int bx = static_cast<int>(box.x), by = static_cast<int>(box.y);
    ASSERT_TRUE(reddish(f.at(bx, by)));
    const Rgb corner = f.at(300, 700);

    // Blackened and restored, as burnt props are.
    auto* red = f.world().find("RedBox")->getComponent<MeshRenderer>();
    red->setColor(Color{0, 0, 0, 1});
    f.frames(1);
    f.grab();
    EXPECT_LT(f.at(bx, by).r, 40);
    red->setColor(Color{0.85f, 0.12f, 0.1f, 1});
    f.frames(1);
    f.grab();
    EXPECT_TRUE(reddish(f.at(bx, by)));

    // The vignette darkens the corners, not the middle.
    GameObject& post = f.world().createObject("Post");
    post.addComponent<PostProcessProfile>().setVignette(true);
    f.frames(1);
    f.grab();
    const Rgb dim = f.at(300, 700);
    EXPECT_LT(dim.r + dim.g + dim.b, corner.r + corner.g + corner.b - 30);
    EXPECT_TRUE(reddish(f.at(bx, by)));

    // A second camera looking away takes the view; switching it off gives the first one back.
    GameObject& other = f.world().createObject("SkyCamera");
    other.transform().setPosition(Vec3(0, 5, 0));
    other.transform().setEulerAngles(Vec3(-60, 0, 0));
    other.addComponent<Camera>();
    f.frames(1);
    f.grab();
    EXPECT_FALSE(reddish(f.at(bx, by)));
    EXPECT_GT(f.at(bx, by).b, 150);  // sky
    other.setActive(false);
    f.frames(1);
    f.grab();
    EXPECT_TRUE(reddish(f.at(bx, by)));
}

TEST(Renderer, MinimapMarkersGoWhenRemoved) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(2);
    f.grab();
    // The sphere sits 5 m left of and 2 m beyond the followed box, on a map 20 m in radius.
    const gl::MinimapPlacement m = gl::minimapPlacement(static_cast<float>(f.width), static_cast<float>(f.height));
    const int mx = static_cast<int>(m.centreX - 5.0f / 20.0f * m.radius);
    const int my = static_cast<int>(m.centreY - 2.0f / 20.0f * m.radius);
    const Rgb marker = f.at(mx, my);
    EXPECT_GT(marker.b, 200);
    EXPECT_GT(marker.b, marker.r + 80);
    removeMinimapMarker(*f.world().find("BlueSphere"), true);
    f.frames(1);
    f.grab();
    const Rgb gone = f.at(mx, my);
    EXPECT_LT(gone.b, marker.b - 80);
}

TEST(Renderer, EffectsPlayAndStop) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(30);
    EXPECT_GT(f.client->renderer().stats().particles, 20);
    for (const char* name : {"Fire", "Smoke"}) f.world().find(name)->getComponent<ParticleEffect>()->stop();
    f.world().find("Flash")->setActive(false);
    f.frames(1);
    EXPECT_EQ(f.client->renderer().stats().particles, 0);
}

TEST(Renderer, TerrainEditsTravelAsTheEditedBlockOnly) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(1);
    const size_t whole = f.client->renderer().stats().terrainBytes;
    EXPECT_GT(whole, 65u * 33u * 32u);  // the first frame sends everything
    f.frames(1);
    EXPECT_EQ(f.client->renderer().stats().terrainBytes, 0u);

    TerrainData& data = f.world().find("Hills")->getComponent<Terrain>()->terrainData();
    ASSERT_TRUE(data.setHeights(20, 10, HeightBlock(4, std::vector<float>(4, 0.0f))));
    f.frames(1);
    // The 4 × 4 block and the ring of neighbours whose normals change, 32 bytes a vertex.
    EXPECT_EQ(f.client->renderer().stats().terrainBytes, 6u * 6u * 32u);

    AlphaBlock layers(3, std::vector<std::vector<float>>(3, std::vector<float>{0.0f, 1.0f}));
    ASSERT_TRUE(data.setAlphamaps(5, 5, layers));
    f.frames(1);
    EXPECT_EQ(f.client->renderer().stats().terrainBytes, 3u * 3u * 4u);
}

TEST(Renderer, ACraterSendsItsTwoBlocksOnly) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    GameObject& hills = *f.world().find("Hills");
    auto& deformer = hills.addComponent<TerrainDeformer>();
    f.frames(2);
    TerrainData& data = hills.getComponent<Terrain>()->terrainData();
    const uint64_t before = data.version();
    deformer.DestroyTerrain(Vec3(0, 0, 60), 10.0f);  // the middle of the hills
    const auto edits = data.editsSince(before);
    ASSERT_EQ(edits.size(), 2u);
    f.frames(1);
    // The height block with its ring of neighbours (32 bytes a vertex) and the painted texels.
    const size_t heights = static_cast<size_t>(edits[0].width + 2) * (edits[0].height + 2) * 32u;
    const size_t texels = static_cast<size_t>(edits[1].width) * edits[1].height * 4u;
    EXPECT_EQ(f.client->renderer().stats().terrainBytes, heights + texels);
    EXPECT_LT(heights + texels, 65u * 33u * 32u / 10);
}

}  // namespace
}  // namespace st::test
