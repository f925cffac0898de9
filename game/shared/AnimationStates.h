// The animation states of the characters, as the behaviours label them.
#pragma once

#include <cstdint>

namespace st::game {

// The giant form's states.
enum class BruteAnimationStates : int32_t { Idle = 0, Walk = 1, Run = 2, Punch = 3, Kick = 4, Jump = 5, Gothit = 6 };

// The human form's states; the values after Kick differ from the giant's.
enum class HumanAnimationStates : int32_t { Idle = 0, Walk = 1, Run = 2, Punch = 3, Kick = 4, GotHit = 5, Jump = 6, Death = 7 };

// The enemies' states.
enum class EnemyAnimationStates : int32_t { Idle = 0, walk = 1, Run = 2, Punch = 3, Hit = 4, Death = 5, Kick = 6 };

}  // namespace st::game
