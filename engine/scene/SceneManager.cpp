/*
 * Turns scene requests by name into a swap of the running scene. A synchronous request builds the
 * scene on the spot, while a background one goes to a worker thread and waits in pending_ until
 * endFrame finds it finished and allowed. Both then meet in requestActivation, which hands the
 * world a callback that runs activate. Sequence numbers from nextSeq_ decide which background
 * loads a new scene cancels.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/World.h"

#include <algorithm>

namespace st {

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager::~SceneManager() {
    for (auto& op : pending_) op->waitForWorker();
}

bool SceneManager::useProject(const std::string& projectFile) {
    Project p = loadProject(projectFile);
    for (const auto& d : p.diagnostics.list()) {
        if (d.isError())
            world_.log().debugError(d.text());
        else
            world_.log().debugLog(d.text());
    }
    if (!p.ok()) return false;
    useProject(p);
    return true;
}

void SceneManager::useProject(const Project& project) {
    world_.layers() = project.layers;
    buildList_ = project.scenes;
    templates_ = project.templates;
}

void SceneManager::addScene(std::string name, std::string file) {
    for (auto& e : buildList_)
        if (e.name == name) {
            e.file = std::move(file);
            return;
        }
    buildList_.push_back(BuildEntry{std::move(name), std::move(file)});
}

GameObject* SceneManager::templateRoot(const std::string& name) const {
    return active_ ? active_->templateRoot(name) : nullptr;
}

// The pointer leads into buildList_, so it holds only until the list changes; `what` names the
// calling method in the error.
const BuildEntry* SceneManager::entry(std::string_view name, const char* what) {
    for (const auto& e : buildList_)
        if (e.name == name) return &e;
    world_.log().debugError(std::string(what) + ": scene '" + std::string(name) + "' is not in the build list");
    return nullptr;
}

void SceneManager::report(const PreparedScene& scene) {
    for (const auto& d : scene.diagnostics.list()) {
        if (d.isError())
            world_.log().debugError(d.text());
        else
            world_.log().debugLog(d.text());
    }
    if (!scene.ok())
        world_.log().debugError("scene '" + scene.name + "' not loaded: " +
                                std::to_string(scene.diagnostics.errorCount()) + " error(s)");
}

bool SceneManager::loadScene(std::string_view name) {
    const BuildEntry* e = entry(name, "loadScene");
    if (!e) return false;
    std::shared_ptr<PreparedScene> scene = prepareScene(e->file, SceneLoadInputs::from(world_, templates_), e->name, {}, files_.get());
    report(*scene);
    if (!scene->ok()) return false;
    requestActivation(std::move(scene), nullptr, nextSeq_++);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(std::string_view name) {
    const BuildEntry* e = entry(name, "loadSceneAsync");
    if (!e) return nullptr;
    auto op = std::make_shared<SceneLoadOperation>(e->name, nextSeq_++);
    op->steadyProgress_ = headlessDeterministic;
    // The worker gets copies of everything it reads; it never sees the world.
    auto job = op->job_;
    // File and name are copied because `e` points into buildList_, which addScene may reallocate
    // while the worker runs.
    op->worker_ = std::async(std::launch::async,
                             [job, inputs = SceneLoadInputs::from(world_, templates_), files = files_, file = e->file,
                              n = e->name] {
                                 auto progress = [&job](float f) {
                                     // Capped at 0.99, so that a full 1.0 appears only once the
                                     // result has been stored.
                                     job->progress.store(std::min(f, 0.99f), std::memory_order_relaxed);
                                 };
                                 try {
                                     job->result = prepareScene(file, inputs, n, progress, files.get());
                                 } catch (const std::exception& e) {
                                     job->result = std::make_shared<PreparedScene>();
                                     job->result->name = n;
                                     job->result->diagnostics.error(file, "", "", std::string("loading stopped: ") + e.what());
                                 }
                                 // Comes after the result on both paths, failure included; the
                                 // release order lets a thread that acquires this value see the
                                 // result too.
                                 job->progress.store(1.0f, std::memory_order_release);
                             });
    pending_.push_back(op);
    return op;
}

void SceneManager::endFrame(World&) {
    for (size_t i = 0; i < pending_.size(); ++i) {
        std::shared_ptr<SceneLoadOperation> op = pending_[i];
        if (op->steadyProgress_) {
            op->waitForWorker();
            op->shownProgress_ = 0.9f;
        }
        if (!op->allowSceneActivation) continue;
        // The flag is read afresh here, while steadyProgress_ was fixed at the request, so a load
        // begun before the flag was turned on is waited for as well.
        if (headlessDeterministic)
            op->waitForWorker();
        else if (!op->workerFinished())
            continue;
        op->waitForWorker();  // makes the worker's result visible here
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        std::shared_ptr<PreparedScene> scene = std::move(op->job_->result);
        report(*scene);
        if (!scene->ok()) {
            op->state_ = SceneLoadOperation::State::Failed;
            // Undoes the coming ++i, since erase moved the next operation into this slot. At i = 0
            // the unsigned value wraps round and ++i brings it back to 0.
            --i;
            continue;
        }
        requestActivation(std::move(scene), op, op->requestSeq_);
        return;  // one scene takes over per frame
    }
}

void SceneManager::requestActivation(std::shared_ptr<PreparedScene> scene, std::shared_ptr<SceneLoadOperation> op,
                                     uint64_t seq) {
    // A request replaces one not yet carried out.
    if (activating_) activating_->state_ = SceneLoadOperation::State::Dropped;
    activating_ = op;
    if (op) op->state_ = SceneLoadOperation::State::Activating;
    world_.requestSceneSwap([this, scene = std::move(scene), op, seq] {
        activate(scene, seq);
        if (op) op->state_ = SceneLoadOperation::State::Done;
    });
}

void SceneManager::activate(const std::shared_ptr<PreparedScene>& scene, uint64_t seq) {
    // Cleared before attachScene, because awake or onEnable may request another scene: that
    // request must neither mark this operation Dropped nor be wiped by a later reset.
    activating_.reset();
    // Background loads asked for before this scene are dropped; later ones still stand.
    for (auto it = pending_.begin(); it != pending_.end();) {
        // With loads 1 and 3 in the background and scene 2 taking over, 1 is dropped and 3 stays
        // pending.
        if ((*it)->requestSeq_ < seq) {
            (*it)->state_ = SceneLoadOperation::State::Dropped;
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Set before the objects are attached, so that code run by attachScene already finds the new
    // scene's name and templates.
    active_ = scene;
    activeName_ = scene->name;
    world_.trace().emit("scene", Json{{"name", scene->name}});
    attachScene(world_, *active_);
}

}  // namespace st
