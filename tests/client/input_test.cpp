// The pointer and key paths of the window client on the client test scene: mouse clicks, several
// fingers at once, taps on scene objects, desktop keys standing in for the touch controls, the
// advertising overlay taking the pointer, and a session recorded and replayed headless.
#include "ClientFixture.h"

#include "engine/core/World.h"
#include "engine/platform/AdPlatform.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/gl/AdOverlay.h"
#include "engine/render/gl/FrameScene.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace st::test {
namespace {

// Centres of the scene's widgets at 1280 × 720 (their anchors and sizes in ClientTest.json).
const int kTapButton[2] = {120, 60};
const int kLocked[2] = {320, 60};
const int kStickCentre[2] = {150, 570};
const int kPunch[2] = {1165, 605};

// Looks the object up afresh on every call and dereferences both results unchecked, so call it
// after the started check, with the scene holding that object and component.
ClickCounter& counter(ClientFixture& f) { return *f.world().find("Counter")->getComponent<ClickCounter>(); }
TapCounter& box(ClientFixture& f) { return *f.world().find("RedBox")->getComponent<TapCounter>(); }

// Projects a world point through the active camera to window pixels, so the tests can tap the box
// without hard-coding where it appears. The aspect ratio and the pixel scale both assume a 1280 ×
// 720 window.
Vec2 boxOnScreen(ClientFixture& f) {
    Camera* cam = activeCamera(f.world());
    const gl::ViewInfo v = gl::makeView(cam->transform().position(), cam->transform().rotation(), cam->fieldOfView,
                                        cam->nearClip, cam->farClip, 1280.0f / 720.0f);
    // The target is the fixed world point (0, 1, 0), not the box's own transform; if the box moves
    // in the scene, this has to move with it.
    const Vec4 c = v.viewProjection * Vec4(0, 1, 0, 1);
    // Dividing by w gives coordinates from -1 to 1. The y half is subtracted because window y
    // grows downwards: (0, 0) lands on (640, 360), and a y of 1 lands on row 0.
    return Vec2((c.x / c.w * 0.5f + 0.5f) * 1280.0f, (0.5f - c.y / c.w * 0.5f) * 720.0f);
}

// A frame runs after the press and another after the release, so the client handles the two as
// separate steps. Callers can check the results at once, but each click moves the world on by two
// frames.
void click(ClientFixture& f, int x, int y) {
    f.mouse(SDL_MOUSEBUTTONDOWN, x, y);
    f.frames(1);
    f.mouse(SDL_MOUSEBUTTONUP, x, y);
    f.frames(1);
}

TEST(Pointer, AMouseClickRunsTheButtonsHandlerAndADisabledButtonRefuses) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(1);
    click(f, kTapButton[0], kTapButton[1]);
    EXPECT_EQ(counter(f).holds, 1);
    EXPECT_EQ(counter(f).letGoes, 1);
    EXPECT_EQ(f.count("ui", "event", "click"), 1);

    // Down on the button, up elsewhere: pressed and released, but no click.
    f.mouse(SDL_MOUSEBUTTONDOWN, kTapButton[0], kTapButton[1]);
    f.frames(1);
    f.mouse(SDL_MOUSEMOTION, 600, 400);
    f.mouse(SDL_MOUSEBUTTONUP, 600, 400);
    f.frames(1);
    // The release reaches the button that took the press, although the pointer is by then at (600,
    // 400). Without that the button would stay held.
    EXPECT_EQ(counter(f).letGoes, 2);

    click(f, kLocked[0], kLocked[1]);
    // The count is still the first click's: neither the drag off the button nor the press on the
    // disabled one has added to it.
    EXPECT_EQ(f.count("ui", "event", "click"), 1);
    EXPECT_GE(f.count("ui", "ignored", "not interactable"), 1);
}

TEST(Pointer, TheButtonLooksPressedWhileHeld) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(1);
    f.grab();
    // Sampled 80 pixels left of the point that is pressed, still on the button; all three samples
    // use this same pixel so that they compare like with like.
    const Rgb normal = f.at(40, 60);
    f.mouse(SDL_MOUSEBUTTONDOWN, kTapButton[0], kTapButton[1]);
    f.frames(1);
    f.grab();
    const Rgb pressed = f.at(40, 60);
    // Red and green together must fall by more than 60 levels, which leaves the exact pressed
    // shade open.
    EXPECT_LT(pressed.r + pressed.g, normal.r + normal.g - 60);
    f.mouse(SDL_MOUSEBUTTONUP, kTapButton[0], kTapButton[1]);
    f.frames(1);
    f.grab();
    EXPECT_EQ(f.at(40, 60).g, normal.g);

    // A button that takes no input is drawn greyed; once it does, in its own colour (0.3, 0.7, 1).
    const Rgb locked = f.at(kLocked[0] - 60, kLocked[1] + 25);
    f.world().find("Canvas/Locked")->getComponent<Button>()->interactable = true;
    f.frames(1);
    f.grab();
    const Rgb open = f.at(kLocked[0] - 60, kLocked[1] + 25);
    // The expected bytes are the colour's parts times 255: 0.3 gives 76.5, so about 77, and 0.7
    // gives 178.5, so about 179.
    EXPECT_NEAR(open.r, 77, 6);
    EXPECT_NEAR(open.g, 179, 6);
    EXPECT_GT(open.b, 245);
    EXPECT_GT(locked.r, open.r + 40);  // paler: part grey, part sky
}

TEST(Pointer, TheStickAndAButtonAreHeldByTwoFingersAtOnce) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(1);
    // The reference is kept across frames, so each getAxis below reads the state left by the
    // latest frame.
    InputState& in = f.world().input();
    // The ids 7 and 9 tell the two touches apart; every later motion or lift must carry the id of
    // the finger that went down.
    f.finger(SDL_FINGERDOWN, 7, kStickCentre[0], kStickCentre[1]);
    // A drag of 110 pixels from the centre reads as a full axis, and the 55 pixels used further
    // down read as 55 / 110 = 0.5.
    f.finger(SDL_FINGERMOTION, 7, kStickCentre[0] + 110, kStickCentre[1]);
    f.frames(1);
    EXPECT_NEAR(in.getAxis("Horizontal"), 1.0f, 0.02f);
    EXPECT_NEAR(in.getAxis("Vertical"), 0.0f, 0.02f);

    f.finger(SDL_FINGERDOWN, 9, kPunch[0], kPunch[1]);
    f.frames(1);
    EXPECT_EQ(counter(f).holds, 1);
    f.finger(SDL_FINGERMOTION, 7, kStickCentre[0], kStickCentre[1] - 55);  // up is positive
    f.frames(1);
    EXPECT_NEAR(in.getAxis("Vertical"), 0.5f, 0.02f);
    EXPECT_NEAR(in.getAxis("Horizontal"), 0.0f, 0.02f);
    EXPECT_EQ(counter(f).letGoes, 0);  // the second finger still holds the button

    f.finger(SDL_FINGERUP, 9, kPunch[0], kPunch[1]);
    f.frames(1);
    EXPECT_EQ(counter(f).letGoes, 1);
    // Lifting finger 9 must leave finger 7's stick where it was, half way up.
    EXPECT_NEAR(in.getAxis("Vertical"), 0.5f, 0.02f);
    f.finger(SDL_FINGERUP, 7, kStickCentre[0], kStickCentre[1] - 55);
    f.frames(1);
    // Compared exactly: letting go puts the axis back to zero at once, with no remainder.
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f);
}

TEST(Pointer, ATapOnTheSceneReachesTheObjectUnderIt) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(1);
    const Vec2 p = boxOnScreen(f);
    click(f, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_EQ(box(f).taps, 1);
    EXPECT_EQ(f.count("tap", "object", "RedBox"), 1);
    click(f, 640, 150);  // the sky: nothing there
    EXPECT_EQ(box(f).taps, 1);
    // Counted without a filter on the object, so a tap on empty sky must leave no tap entry in the
    // trace at all.
    EXPECT_EQ(f.count("tap"), 1);
}

TEST(Keys, SteeringKeysDriveTheAxesAndActionKeysWorkTheirButtons) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    f.frames(1);
    InputState& in = f.world().input();
    // Two steering keys at once make a diagonal of length 1, not 1 on each axis: 1 / √2 = 0.7071.
    // Diagonal steering is therefore no faster than straight.
    f.key(SDLK_w, true);
    f.key(SDLK_d, true);
    f.frames(1);
    EXPECT_NEAR(in.getAxis("Vertical"), 0.7071f, 0.001f);
    EXPECT_NEAR(in.getAxis("Horizontal"), 0.7071f, 0.001f);
    EXPECT_TRUE(in.getKey("w"));
    f.key(SDLK_w, false);
    f.key(SDLK_d, false);
    f.frames(1);
    EXPECT_EQ(in.getAxis("Vertical"), 0.0f);

    // The on-screen stick keeps its axes while no steering key is held.
    f.finger(SDL_FINGERDOWN, 3, kStickCentre[0], kStickCentre[1] + 110);
    // The finger goes down 110 pixels below the centre and never moves, yet the axis reads -1: the
    // deflection is measured from the stick's centre, not from where the touch began.
    f.frames(2);
    EXPECT_NEAR(in.getAxis("Vertical"), -1.0f, 0.02f);
    f.finger(SDL_FINGERUP, 3, kStickCentre[0], kStickCentre[1] + 110);

    // J works the button named "Punch": held while the key is down.
    f.key(SDLK_j, true);
    f.frames(1);
    EXPECT_EQ(counter(f).holds, 1);
    EXPECT_EQ(counter(f).letGoes, 0);
    f.key(SDLK_j, false);
    f.frames(1);
    EXPECT_EQ(counter(f).letGoes, 1);
    EXPECT_EQ(f.count("ui", "object", "Canvas/Punch"), 3);  // press, release, click

    // Held by its key and hidden meanwhile: the button lets go as it goes; the key's way up
    // finds it hidden and releases nothing more.
    f.key(SDLK_j, true);
    f.frames(1);
    EXPECT_EQ(counter(f).holds, 2);
    f.world().find("Canvas/Punch")->setActive(false);
    // No frame runs between hiding the button and this check, so the release has to happen inside
    // setActive itself.
    EXPECT_EQ(counter(f).letGoes, 2);
    f.key(SDLK_j, false);
    f.frames(1);
    EXPECT_EQ(counter(f).letGoes, 2);
}

TEST(Ads, TheFullScreenPanelTakesThePointerUntilItsCloseButton) {
    ClientFixture f;
    ASSERT_TRUE(f.started);
    auto* ads = f.world().system<AdPlatform>();
    ASSERT_NE(ads, nullptr);
    bool closed = false;
    // The callback writes to a local by reference, so that local has to stay alive while the panel
    // can still close.
    ASSERT_TRUE(ads->local().openFullScreen("interstitial", 1, [&] { closed = true; }));
    f.frames(1);
    click(f, kTapButton[0], kTapButton[1]);
    // The tap button lies under the panel, and the press must not reach it.
    EXPECT_EQ(counter(f).holds, 0);
    EXPECT_TRUE(ads->fullScreenOpen());

    const ScreenRect x = gl::fullScreenCloseRect(1280, 720);
    click(f, static_cast<int>(x.centre().x), static_cast<int>(x.centre().y));
    EXPECT_FALSE(ads->fullScreenOpen());
    // The panel counts as closed right after the click, but the callback is given two more frames
    // to arrive before it is checked.
    f.frames(2);
    EXPECT_TRUE(closed);
    click(f, kTapButton[0], kTapButton[1]);

    // A banner over a widget takes the taps on it.
    const int id = ads->local().createBanner("unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
    ads->local().loadBanner(id);
    // Loading may take several frames. The loop stops as soon as the banner is visible and gives
    // up after 60, so a banner that never loads fails the next check instead of hanging.
    for (int i = 0; i < 60 && !ads->local().banner(id)->visible; ++i) f.frames(1);
    ASSERT_TRUE(ads->local().banner(id)->visible);
    f.finger(SDL_FINGERDOWN, 4, kStickCentre[0], kStickCentre[1]);
    f.finger(SDL_FINGERMOTION, 4, kStickCentre[0] + 110, kStickCentre[1]);
    f.frames(1);
    // The same drag with no banner gives 1.0 in the two-finger test; zero here shows that the
    // banner took the touch.
    EXPECT_EQ(f.world().input().getAxis("Horizontal"), 0.0f);
}

TEST(Loop, F12SavesAScreenshotAndClosingTheWindowRunsTheQuitHandlers) {
    // The process id in the name keeps test processes running side by side out of each other's
    // directory, which matters because the screenshots in it are counted.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("stomptown-loop-" + std::to_string(::getpid()));
    ClientFixture f([&](ClientOptions& o) { o.dataDir = data; });
    ASSERT_TRUE(f.started);
    f.key(SDLK_F12, true);
    f.frames(1);
    int shots = 0;
    std::error_code ec;
    // With the error code passed in, a missing directory gives an empty loop instead of an
    // exception, and the count of 0 then fails the check below.
    for (const auto& e : std::filesystem::directory_iterator(data / "screenshots", ec))
        if (e.path().extension() == ".png" && e.file_size() > 1000) ++shots;
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(f.world().input().getKey("f12"));  // the client's own key, not the game's

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The quit event must be queued before run() is called, since it is what ends that loop.
    SDL_PushEvent(&quit);
    EXPECT_TRUE(f.client->run());
    EXPECT_TRUE(f.client->quitRequested());
    EXPECT_EQ(counter(f).quits, 1);
    std::filesystem::remove_all(data);
}

TEST(Recording, ASessionRecordedInTheWindowReplaysHeadless) {
    const std::filesystem::path script = std::filesystem::temp_directory_path() /
                                         ("stomptown-record-" + std::to_string(::getpid()) + ".txt");
    // Declared outside the block because it outlives the windowed client, which is destroyed at
    // the closing brace before the script file is read back.
    std::vector<std::string> live;
    {
        ClientFixture f([&](ClientOptions& o) {
            o.recordPath = script.string();
            o.recordHeader = "client test";
        });
        ASSERT_TRUE(f.started);
        f.frames(2);
        f.key(SDLK_w, true);
        f.frames(10);
        f.key(SDLK_w, false);
        f.frames(2);
        f.key(SDLK_j, true);  // the Punch button, held by its key: replayed by the key lines alone
        f.frames(3);
        f.key(SDLK_j, false);
        f.frames(2);
        click(f, kTapButton[0], kTapButton[1]);
        const Vec2 p = boxOnScreen(f);
        click(f, static_cast<int>(p.x), static_cast<int>(p.y));
        f.frames(3);
        ASSERT_EQ(counter(f).clicks, 1);
        ASSERT_EQ(counter(f).holds, 2);  // the key's and the click's
        ASSERT_EQ(box(f).taps, 1);
        // Keeps what the interface and the taps did, in order, as "type event object" strings.
        // Ignored input is left out, and an entry with no event field gets an empty middle part.
        // The replay's listener must build its strings the same way.
        for (const Json& e : f.trace)
            if ((e["type"] == "ui" || e["type"] == "tap") && !e.contains("ignored"))
                live.push_back(e["type"].get<std::string>() + " " + e.value("event", "") + " " + e["object"].get<std::string>());
    }
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = InputScript::parse(text.str(), error);
    ASSERT_TRUE(parsed) << error << "\n" << text.str();
    EXPECT_NE(text.str().find("axis Vertical 1.000"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("click /Canvas/TapButton"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("tap /RedBox"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("key j down"), std::string::npos) << text.str();
    // Punch was worked by its key, so the script must not name the button as well; replaying both
    // could press it twice.
    EXPECT_EQ(text.str().find("/Canvas/Punch"), std::string::npos) << text.str();

    // The replay: the same scene headless at the same frame time, fed by the script player.
    HostOptions ho;
    ho.headless = true;
    ho.contentDir = clientDataDir();
    ho.registerTypes = registerClientTestTypes;
    Host host(ho);
    std::vector<std::string> replayed;
    float steered = 0.0f;
    // Set before the scene loads, so that nothing the replay does goes unheard.
    host.world().trace().setListener([&](const Json& e) {
        if ((e["type"] == "ui" || e["type"] == "tap") && !e.contains("ignored"))
            replayed.push_back(e["type"].get<std::string>() + " " + e.value("event", "") + " " + e["object"].get<std::string>());
    });
    ASSERT_TRUE(host.loadProject());
    ASSERT_TRUE(host.scenes().loadScene("ClientTest"));
    // The script is moved into the player, so parsed must not be read after this.
    host.world().addSystem(std::make_unique<InputScriptPlayer>(std::move(*parsed)));
    // The recorded session ran 26 frames (2 + 10 + 2 + 3 + 2, two clicks of 2 each, then 3), so 30
    // play it to the end with a few to spare.
    for (int i = 0; i < 30; ++i) {
        host.world().frame(1.0f / 60.0f);
        // The largest value is kept because the key is released during the script and the axis is
        // back at zero by the end.
        steered = std::max(steered, host.world().input().getAxis("Vertical"));
    }
    EXPECT_EQ(steered, 1.0f);
    // Compares order as well as content: the same events on the same objects, in the same sequence
    // as in the window.
    EXPECT_EQ(replayed, live);
    EXPECT_EQ(host.world().find("Counter")->getComponent<ClickCounter>()->clicks, 1);
    EXPECT_EQ(host.world().find("Counter")->getComponent<ClickCounter>()->holds, 2);
    EXPECT_EQ(host.world().find("Counter")->getComponent<ClickCounter>()->letGoes, 2);
    EXPECT_EQ(host.world().find("RedBox")->getComponent<TapCounter>()->taps, 1);
    std::filesystem::remove(script);
}

}  // namespace
}  // namespace st::test
