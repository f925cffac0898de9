// One line per type of game/missions.
#include "game/missions/MissionsTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/missions/Bombardment.h"
#include "game/missions/BusParking.h"
#include "game/missions/Civilians.h"
#include "game/missions/MissionPointScript.h"

namespace st::game {

// A new component type of this folder needs its own line here. MissionPoint has none because it is
// abstract and cannot be created; its two concrete types bring in its fields and handlers through
// f.base in their describe functions.
void registerMissionsTypes(TypeRegistry& types) {
    types.add<MissionPointScript>();
    types.add<LastMissionScript>();
    types.add<busparking>();
    types.add<Waypoint>();
    types.add<PassengerWalk>();
    types.add<Camerainsidebus>();
    types.add<AnimatorController1>();
    types.add<TaskCloseScript>();
    types.add<CivilianScript>();
    types.add<CivilianForceImpact>();
    types.add<Bombardment>();
    types.add<Bomb>();
    types.add<Explosion>();
    types.add<AnimatorController>();
    types.add<CubeFollow>();
    types.add<DestroyCube>();
}

}  // namespace st::game
