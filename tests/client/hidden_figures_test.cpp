// Figures that show through the hero: a soldier hidden behind the giant is drawn over it as an
// outline, and only there; one hidden by anything else, or not hidden at all, looks as before.
#include "ClientFixture.h"

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace st::test {
namespace {

struct Stage {
    ClientFixture f;
    GameObject* giant = nullptr;
    GameObject* wall = nullptr;
    GameObject* soldier = nullptr;

    Stage() {
        if (!f.started) return;
        // The scene's own box and figures stand aside; the camera looks level at the giant.
        for (const char* name : {"RedBox", "Giant", "Soldier"}) f.world().find(name)->setActive(false);
        GameObject* camera = f.world().find("Camera");
        camera->transform().setPosition(Vec3(0, 5, -12));
        camera->transform().setEulerAngles(Vec3(6, 0, 0));
        giant = &figure("Hero", "giant", Vec3(0, 0, 2));
        wall = &f.world().createObject("Wall");
        wall->transform().setPosition(Vec3(0, 4, 2));
        wall->transform().setLocalScale(Vec3(6, 8, 1));
        wall->addComponent<MeshRenderer>();
        wall->setActive(false);
        soldier = &figure("Enemy", "soldier", Vec3(0.3f, 3.8f, 5));  // behind the chest (on a roof, say)
        soldier->getComponent<MeshRenderer>()->castShadows = false;  // so hidden, it changes nothing
        f.world().setTimeScale(0.0f);  // the figures hold their idle pose
    }
    GameObject& figure(const std::string& name, const char* rig, const Vec3& at) {
        GameObject& o = f.world().createObject(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles(Vec3(0, 180, 0));
        o.addComponent<MeshRenderer>().rig = rig;
        return o;
    }
    std::vector<uint8_t> shot(bool showHidden) {
        soldier->getComponent<MeshRenderer>()->showHidden = showHidden;
        f.frames(1);
        f.grab();
        return f.pixels;
    }
};

// Pixels that differ between two frames.
std::vector<size_t> changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::vector<size_t> out;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24) out.push_back(i / 4);
    return out;
}

TEST(HiddenFigures, ASoldierBehindTheGiantShowsThroughItAsAnOutline) {
    Stage s;
    ASSERT_TRUE(s.f.started);
    // Where the giant is on screen: the frame with it against the frame without it.
    s.giant->setActive(false);
    s.soldier->setActive(false);
    const auto empty = s.shot(false);
    s.giant->setActive(true);
    const auto giantOnly = s.shot(false);
    const std::vector<size_t> giantPixels = changed(empty, giantOnly);
    ASSERT_GT(giantPixels.size(), 5000u);
    std::vector<bool> onGiant(empty.size() / 4, false);
    for (size_t p : giantPixels) onGiant[p] = true;

    // Behind the giant: without the outline the soldier is not seen at all; with it, it is,
    // in the outline's colour, on the giant and nowhere else.
    s.soldier->setActive(true);
    const auto hidden = s.shot(false);
    EXPECT_TRUE(changed(giantOnly, hidden).empty()) << "the soldier stands wholly behind the giant";
    const auto shown = s.shot(true);
    const std::vector<size_t> outline = changed(hidden, shown);
    EXPECT_GT(outline.size(), 300u);
    size_t off = 0, warm = 0;
    for (size_t p : outline) {
        off += !onGiant[p];
        const uint8_t* c = &shown[p * 4];
        warm += c[0] > 150 && c[0] > c[2] + 60;
    }
    EXPECT_EQ(off, 0u) << "drawn beyond the giant";
    EXPECT_GT(warm, outline.size() / 2);

    // Behind a wall instead, or in front of the giant: the outline changes nothing.
    s.giant->setActive(false);
    s.wall->setActive(true);
    EXPECT_TRUE(changed(s.shot(false), s.shot(true)).empty()) << "through a wall";
    s.wall->setActive(false);
    s.giant->setActive(true);
    s.soldier->transform().setPosition(Vec3(0.3f, 3.8f, -3));
    EXPECT_TRUE(changed(s.shot(false), s.shot(true)).empty()) << "standing in front";
}

}  // namespace
}  // namespace st::test
