// Pieces of the enemies' pursuit step shared by the detection volumes: the one-step-per-physics-
// step gate (a player with several colliders inside a volume still gives one step), and turning
// an enemy to face the player.
#pragma once

#include "engine/core/Link.h"

#include <cstdint>

namespace st {
class Collider;
class World;
}  // namespace st

namespace st::game {

class PursuitGate {
public:
    // True for the first call in a physics step whose other collider's object is tagged "Player".
    bool admits(World& world, Collider& other);

private:
    uint64_t lastStep_ = UINT64_MAX;
};

// Straight-line 3D distance between the two objects' positions.
float distanceBetween(const ObjectLink& a, const ObjectLink& b);

// Turns `who` so that its forward axis points at `at` (world up as the up hint).
void facePoint(const ObjectLink& who, const ObjectLink& at);

}  // namespace st::game
