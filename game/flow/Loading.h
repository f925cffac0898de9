// The loading screen: loads the level stored under "leveltoloadz" in the background behind a
// progress bar that grows by ten percent a second, and lets the level take over at the
// 60 percent step. With no stored level, or one the build does not have, the screen stands
// still with its bar empty.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/ui/Image.h"
#include "game/flow/SceneLoadCodec.h"

#include <memory>
#include <string>

namespace st::game {

class Loading : public Behaviour {
    ST_COMPONENT(Loading)
private:
    std::shared_ptr<SceneLoadOperation> async;  // the background load, once begun
    std::string sceneName;                      // from "leveltoloadz"
    float perx = 0.0f;                          // progress shown, in percent

public:
    ComponentLink<Image> bar;  // fill amount = perx / 100

    static void describe(Fields<Loading>& f) {
        f.state("async", &Loading::async);
        f.state("sceneName", &Loading::sceneName);
        f.state("perx", &Loading::perx);
        f.field("bar", &Loading::bar);
        f.handler("ProgressBarCount", &Loading::ProgressBarCount);
        f.handler("ActivateScene", &Loading::ActivateScene);
    }

    void start() override;
    // Lets the loaded scene take over, when a load has begun.
    void ActivateScene();

    float percent() const { return perx; }
    const SceneLoadOperation* backgroundLoad() const { return async.get(); }

private:
    Routine LoadScene();
    void load();
    void ProgressBarCount();
};

}  // namespace st::game
