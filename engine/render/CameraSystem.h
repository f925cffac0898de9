// Chooses the camera the view uses: among cameras enabled on active objects, the highest depth,
// then the most recently enabled. A change of choice goes to the trace at the end of the frame
// as "camera" {"object": path} (null when no camera is left).
#pragma once

#include "engine/core/Link.h"
#include "engine/core/System.h"

#include <cstdint>
#include <vector>

namespace st {

class Camera;
class World;

class CameraSystem : public System {
public:
    void endFrame(World& world) override;

    void add(Camera& c);
    void remove(Camera& c);
    Camera* active() const;
    const std::vector<Camera*>& live() const { return live_; }

private:
    std::vector<Camera*> live_;
    uint64_t nextOrder_ = 1;
    ComponentLink<Camera> traced_;
    bool tracedCamera_ = false;  // the last trace named a camera
};

// The camera the view uses now, or null.
Camera* activeCamera(World& world);

}  // namespace st
