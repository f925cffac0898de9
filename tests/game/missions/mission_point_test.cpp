// Mission points in a small scene: a player body walks into the point's volume, the camera cut
// with its overlay, the enemies woken 4 s later, the banner 2 s after the last "Surrender"
// marker goes and the point gone 4 s after it; the last mission's two differences; what never
// completes a point and what holds it back.
#include "MissionsFixture.h"

#include "engine/render/MinimapDisplay.h"
#include "engine/render/MinimapMarker.h"
#include "engine/render/Render.h"
#include "game/missions/MissionPointScript.h"

namespace st::game::test {
namespace {

struct PointScene {
    MissionsWorld w;
    GameObject* point = nullptr;
    ObjectLink pointLink;  // reads empty once the point is gone (its memory goes with the frame)
    GameObject *mainCam, *npcCam, *image, *youWin, *civi, *civi2, *capsule, *player;
    std::vector<GameObject*> enemies, markers;
    MissionPoint* script = nullptr;

    template <class T>
    explicit PointScene(T*, int enemyCount = 2) {
        w.object("Minimap").addComponent<MinimapDisplay>();
        mainCam = &w.object("MainCamera");
        npcCam = &w.object("MissionCamera", false);
        image = &w.object("Overlay", false);
        youWin = &w.object("MissionWon", false);
        civi = &w.object("Civilian");
        civi->addComponent<MinimapMarker>();
        civi2 = &w.object("Reward", false);
        capsule = &w.object("Capsule", false);
        for (int i = 0; i < enemyCount; ++i) {
            GameObject& e = w.object("Enemy" + std::to_string(i), false, "Enemy");
            GameObject& m = w.world.createObject("Marker", &e);
            m.setTag("Surrender");
            enemies.push_back(&e);
            markers.push_back(&m);
        }
        point = &w.box("MissionPoint", Vec3(0, 0, 0), Vec3(6, 4, 6), true);
        auto& s = point->addComponent<T>();
        s.mainCam = mainCam;
        s.npcCam = npcCam;
        s.Image = image;
        s.youWin = youWin;
        s.Civi = civi;
        s.Civi2 = civi2;
        s.Capsule = capsule;
        for (GameObject* e : enemies) s.enemies.push_back(e);
        script = &s;
        pointLink = point;
        player = &w.mover("Player", Vec3(30, 0, 0), Vec3(1, 2, 1), "Player");
        w.frames(2);
    }
    // Walks the player into the volume; returns the game time of the entry frame.
    double enter(GameObject& who) {
        who.transform().setPosition(Vec3(0, 0, 0));
        const double before = w.world.time();
        const bool wasOn = npcCam->activeSelf();
        for (int i = 0; i < 5 && npcCam->activeSelf() == wasOn; ++i) w.frames(1);
        return npcCam->activeSelf() != wasOn ? w.world.time() : before;
    }
    bool pointAlive() const { return static_cast<bool>(pointLink); }
};

TEST(MissionPoints, EntryCutsToTheMissionCameraAndWakesTheEnemiesFourSecondsLater) {
    struct Case {
        const char* name;
        bool last;
    };
    for (const Case c : {Case{"MissionPointScript", false}, Case{"LastMissionScript", true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PointScene> s = c.last ? std::make_unique<PointScene>(static_cast<LastMissionScript*>(nullptr))
                                               : std::make_unique<PointScene>(static_cast<MissionPointScript*>(nullptr));
        const double entered = s->enter(*s->player);
        ASSERT_TRUE(s->npcCam->activeSelf());
        EXPECT_FALSE(s->mainCam->activeSelf());
        EXPECT_TRUE(s->image->activeSelf());
        s->w.until(entered + 3.95);
        EXPECT_FALSE(s->enemies[0]->activeSelf());
        EXPECT_FALSE(s->script->Check);
        s->w.until(entered + 4.05);
        for (GameObject* e : s->enemies) EXPECT_TRUE(e->activeSelf());
        EXPECT_TRUE(s->mainCam->activeSelf());
        EXPECT_FALSE(s->npcCam->activeSelf());
        EXPECT_TRUE(s->script->Check);
        EXPECT_EQ(s->script->enemyCount, 2);
        // The last mission takes the overlay away with the cut; the ordinary one leaves it.
        EXPECT_EQ(s->image->activeSelf(), !c.last);

        // The fight: one enemy down, then the other.
        s->w.seconds(1.0);
        s->markers[0]->setActive(false);
        s->w.frames(1);
        EXPECT_EQ(s->script->enemyCount, 1);
        s->w.seconds(1.0);
        s->markers[1]->setActive(false);
        s->w.frames(1);
        const double zero = s->w.world.time();
        EXPECT_EQ(s->script->enemyCount, 0);
        // Follow-ups at once (ordinary points only), the civilian's marker gone.
        EXPECT_EQ(s->civi2->activeSelf(), !c.last);
        EXPECT_EQ(s->capsule->activeSelf(), !c.last);
        EXPECT_TRUE(s->civi->getComponent<MinimapMarker>()->removed());
        s->w.until(zero + 1.95);
        EXPECT_FALSE(s->youWin->activeSelf());
        s->w.until(zero + 2.05);
        EXPECT_TRUE(s->youWin->activeSelf());
        s->w.until(zero + 3.95);
        EXPECT_TRUE(s->youWin->activeSelf());
        EXPECT_TRUE(s->pointAlive());
        s->w.until(zero + 4.05);
        EXPECT_FALSE(s->pointAlive());
        EXPECT_FALSE(s->youWin->activeSelf());
        // Nothing of it is left pending: the banner stays down.
        s->w.seconds(3.0);
        EXPECT_FALSE(s->youWin->activeSelf());
    }
}

TEST(MissionPoints, OnlyThePlayerStartsTheCutAndEveryEntryRepeatsIt) {
    PointScene s(static_cast<MissionPointScript*>(nullptr));
    GameObject& other = s.w.mover("Bus", Vec3(-30, 0, 0), Vec3(1, 2, 1), "Target");
    s.enter(other);
    s.w.seconds(5.0);
    EXPECT_FALSE(s.npcCam->activeSelf());
    EXPECT_FALSE(s.enemies[0]->activeSelf());
    // The player comes in, goes out and comes back 2 s later: a second cut, a second wake-up.
    const double first = s.enter(*s.player);
    s.w.seconds(1.0);
    s.player->transform().setPosition(Vec3(30, 0, 0));
    s.w.until(first + 2.0);
    const double second = s.enter(*s.player);
    s.w.until(first + 4.05);
    EXPECT_TRUE(s.enemies[0]->activeSelf());
    EXPECT_TRUE(s.mainCam->activeSelf());
    s.w.until(second + 0.5);
    s.mainCam->setActive(false);  // as if the second cut were still on
    s.w.until(second + 4.05);
    EXPECT_TRUE(s.mainCam->activeSelf());
}

TEST(MissionPoints, WhatHoldsCompletionBack) {
    // Before the entry: no marker left in the level, and still the stored count keeps it waiting.
    {
        PointScene s(static_cast<MissionPointScript*>(nullptr), 0);
        s.w.seconds(10.0);
        EXPECT_TRUE(s.pointAlive());
        EXPECT_FALSE(s.youWin->activeSelf());
        // An empty list: 4 s after the entry the count goes live, 2 s later the banner.
        const double entered = s.enter(*s.player);
        s.w.until(entered + 4.05);
        s.w.until(entered + 4.05 + 1.9);
        EXPECT_FALSE(s.youWin->activeSelf());
        s.w.until(entered + 4.05 + 2.1);
        EXPECT_TRUE(s.youWin->activeSelf());
    }
    // A marker of an enemy that is not in this point's list holds it back, anywhere in the scene.
    {
        PointScene s(static_cast<MissionPointScript*>(nullptr));
        GameObject& stranger = s.w.object("FarEnemy");
        s.w.world.createObject("Marker", &stranger).setTag("Surrender");
        const double entered = s.enter(*s.player);
        s.w.until(entered + 4.1);
        for (GameObject* m : s.markers) m->setActive(false);
        s.w.seconds(8.0);
        EXPECT_EQ(s.script->enemyCount, 1);
        EXPECT_TRUE(s.pointAlive());
        EXPECT_FALSE(s.youWin->activeSelf());
    }
    // A stored count of 0 completes the point without an entry.
    {
        MissionsWorld w;
        GameObject& banner = w.object("Banner", false);
        GameObject& p = w.box("MissionPoint", Vec3(0, 0, 0), Vec3(2, 2, 2), true);
        auto& s = p.addComponent<MissionPointScript>();
        s.enemyCount = 0;
        s.youWin = &banner;
        ObjectLink alive = &p;
        w.frames(1);
        w.seconds(2.1);
        EXPECT_TRUE(banner.activeSelf());
        w.seconds(2.0);
        EXPECT_FALSE(alive);
    }
}

}  // namespace
}  // namespace st::game::test
