// Mission points: walking into one cuts to its mission camera with an overlay for four seconds,
// then hands back to the gameplay camera and wakes a group of sleeping enemies. From then on it
// counts every active "Surrender" marker of the scene each frame; on a frame with none left it
// shows its win banner two seconds later, reveals its follow-up objects, takes a civilian off
// the minimap, and four seconds later hides the banner and removes itself.
//
// MissionPointScript is the ordinary point, LastMissionScript the final mission's: the last one
// also hides the overlay when the enemies wake, and reveals no follow-up objects.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"

#include <vector>

namespace st::game {

class MissionPoint : public Behaviour {
public:
    ObjectLink mainCam;                // gameplay camera, off during the cut
    ObjectLink npcCam;                 // the mission camera
    std::vector<ObjectLink> enemies;   // asleep until the point wakes them
    ObjectLink Image;                  // overlay shown with the mission camera
    int enemyCount = 3;                // the stored count until the enemies wake, then the live one
    ObjectLink youWin;                 // the point's win banner
    bool Check = false;                // the enemies are awake: count live
    ObjectLink Civi;                   // a civilian taken off the minimap at completion
    ObjectLink Civi2;                  // revealed at completion (ordinary points)
    ObjectLink Capsule;                // revealed at completion (ordinary points)

private:
    bool die = false;  // the immediate-removal option for Civi's marker; nothing sets it

public:
    static void describe(Fields<MissionPoint>& f);

    void onTriggerEnter(Collider& other) override;
    void update() override;

    void enemyActivate();
    void Win();
    void Destroy();
    // The camera cut alone, without waking the enemies.
    void cam();

protected:
    // The final mission hides the overlay when the enemies wake and reveals nothing at the end.
    virtual bool lastMission() const = 0;
};

class MissionPointScript : public MissionPoint {
    ST_COMPONENT(MissionPointScript)
public:
    static void describe(Fields<MissionPointScript>& f) { f.base<MissionPoint>(); }

protected:
    bool lastMission() const override { return false; }
};

class LastMissionScript : public MissionPoint {
    ST_COMPONENT(LastMissionScript)
public:
    static void describe(Fields<LastMissionScript>& f) { f.base<MissionPoint>(); }

protected:
    bool lastMission() const override { return true; }
};

}  // namespace st::game
