// A background-load handle as a declared field: the trace shows the load's scene, progress and
// whether it may take over; scene data can only leave it empty (null), and a copied object
// starts without a load of its own.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/scene/SceneLoadOperation.h"

#include <memory>
#include <string>

namespace st {

template <>
struct FieldCodec<std::shared_ptr<SceneLoadOperation>> {
    static std::string typeName() { return "sceneLoad"; }
    static void read(const Json& j, std::shared_ptr<SceneLoadOperation>& v, FieldReader& r) {
        if (!j.is_null()) {
            r.error("a background load cannot come from scene data, expected null");
            return;
        }
        v.reset();
    }
    static Json write(const std::shared_ptr<SceneLoadOperation>& v) {
        if (!v) return nullptr;
        return Json{{"scene", v->sceneName()},
                    {"progress", v->progress()},
                    {"allowSceneActivation", v->allowSceneActivation},
                    {"isDone", v->isDone()}};
    }
    static void copy(const std::shared_ptr<SceneLoadOperation>&, std::shared_ptr<SceneLoadOperation>& to,
                     const LinkRemap&) {
        to.reset();
    }
};

}  // namespace st
