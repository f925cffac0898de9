// Audio: the clip bank, audio sources, the global pause and the device backend hook.
#pragma once

namespace st {

class World;

// Adds the audio system (silent backend) to the world and registers AudioSource.
void installAudio(World& world);

}  // namespace st
