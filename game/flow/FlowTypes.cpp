// One line per type of game/flow.
#include "game/flow/FlowTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/flow/AudioManager.h"
#include "game/flow/LevelHint.h"
#include "game/flow/Loading.h"
#include "game/flow/LoadingLevel.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LockedLevel.h"
#include "game/flow/Pause.h"
#include "game/flow/SplashScrip.h"
#include "game/flow/backtomain.h"
#include "game/flow/close_dialogue.h"
#include "game/flow/feedback.h"
#include "game/flow/level_manage.h"
#include "game/flow/level_selection.h"
#include "game/flow/mainlevel.h"
#include "game/flow/moreapps.h"
#include "game/flow/playgame.h"
#include "game/flow/restartlevel.h"
#include "game/flow/resume.h"
#include "game/flow/sound.h"

namespace st::game {

// Adds the listed behaviours one by one to the registry the caller passes in. Nothing here finds
// types by itself, so a new behaviour needs two edits: its header among the includes, and its own
// add line. The template argument is the C++ class, so renaming a class means changing its line as
// well. The function keeps no state; whatever is registered lives in the registry.
void registerFlowTypes(TypeRegistry& types) {
    types.add<AudioManager>();
    types.add<level_manage>();
    types.add<LevelManager>();
    types.add<resume>();
    types.add<level_selection>();
    types.add<LockedLevel>();
    types.add<Loading>();
    types.add<LoadingLevel>();
    types.add<LevelHint>();
    types.add<playgame>();
    types.add<mainlevel>();
    types.add<restartlevel>();
    types.add<Pause>();
    types.add<backtomain>();
    types.add<close_dialogue>();
    types.add<feedback>();
    types.add<moreapps>();
    types.add<sound>();
    types.add<SplashScrip>();
}

}  // namespace st::game
