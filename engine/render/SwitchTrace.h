// A render component whose on/off state (enabled on an active object) goes to the trace as
// `type` {"object": path, "on": bool}. The state a scene starts in and the switch-off of a
// component being destroyed are not traced: only changes the game makes.
#pragma once

#include "engine/core/Component.h"

namespace st {

class SwitchTraced : public Component {
public:
    void onEnable() override;
    void onDisable() override;

protected:
    // The trace event's type, e.g. "light".
    virtual const char* switchTraceType() const = 0;

private:
    bool everOn_ = false;
};

}  // namespace st
