/*
 * Sets a world up for sound; a repeated call keeps the AudioSystem already there, with its bank
 * and voices.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace st {

void installAudio(World& world) {
    if (!world.system<AudioSystem>()) world.addSystem(std::make_unique<AudioSystem>(world));
    world.types().add<AudioSource>();
}

}  // namespace st
