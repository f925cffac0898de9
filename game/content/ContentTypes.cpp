/*
 * Adds the content's own component types to the registry the caller passes in, keeping no state of
 * its own. A new type needs both its header among the includes and an add line in the function.
 */
#include "game/content/ContentTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/content/AlertVolume.h"
#include "game/content/BodyAtRest.h"
#include "game/content/DiscTrail.h"
#include "game/content/FormSwitch.h"
#include "game/content/JoystickTurn.h"
#include "game/content/PlayerAnchor.h"
#include "game/content/QuitGame.h"
#include "game/content/ThirdPersonCamera.h"
#include "game/content/WorldBounds.h"

namespace st::game {

void registerContentTypes(TypeRegistry& types) {
    types.add<ThirdPersonCamera>();
    types.add<JoystickTurn>();
    types.add<PlayerAnchor>();
    types.add<FormSwitch>();
    types.add<BodyAtRest>();
    types.add<AlertVolume>();
    types.add<WorldBounds>();
    types.add<QuitGame>();
    types.add<DiscTrail>();
}

}  // namespace st::game
