// The loading screen: loads the level stored under "leveltoloadz" in the background behind a
// progress bar that grows by ten percent a second, and lets the level take over at the
// 60 percent step. When there is nothing it can load (no stored level, a name that is not one of
// the levels, a level file with errors) the screen stands still for a while, then says so and
// goes back to the level selection, so the player is never stuck here.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/core/Link.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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
    ComponentLink<Image> bar;     // fill amount = perx / 100
    ComponentLink<Text> problem;  // says why the screen goes back, when it does
    static constexpr float kStandStill = 4.0f;   // seconds the screen waits before it gives up
    static constexpr float kShowProblem = 2.5f;  // seconds the message stands before going back

    static void describe(Fields<Loading>& f) {
        f.state("async", &Loading::async);
        f.state("sceneName", &Loading::sceneName);
        f.state("perx", &Loading::perx);
        f.field("bar", &Loading::bar);
        f.field("problem", &Loading::problem);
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
    Routine GiveUp(std::string why);
    void load();
    void ProgressBarCount();
};

}  // namespace st::game
