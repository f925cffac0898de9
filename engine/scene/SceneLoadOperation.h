// A scene loading in the background: its file is read and built on a worker thread, and it
// takes over only on the main loop once allowSceneActivation is true. Until then progress()
// stays below 0.9 while loading and at 0.9 when ready; isDone() turns true when the load has
// ended (the scene took over, the file had errors, or another scene took over first).
// In headless deterministic runs the load is finished at the end of the frame that asked for
// it: progress() reads 0 during that frame and 0.9 from the next on.
#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/PreparedScene.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace st {

class SceneLoadOperation {
public:
    enum class State { Loading, Activating, Done, Failed, Dropped };

    SceneLoadOperation(std::string sceneName, uint64_t requestSeq);
    ~SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    const std::string& sceneName() const { return sceneName_; }
    // 0..0.9 while loading (0.9 once ready and waiting to be allowed), 1 once the scene took over.
    float progress() const;
    bool isDone() const { return state_ == State::Done || state_ == State::Failed || state_ == State::Dropped; }
    // Set false to hold the prepared scene back; it takes over in the first frame after it is
    // true again and the load is ready.
    bool allowSceneActivation = true;
    State state() const { return state_; }
    bool failed() const { return state_ == State::Failed; }
    bool dropped() const { return state_ == State::Dropped; }

private:
    friend class SceneManager;
    // What the worker fills in; shared so the worker never points into the operation.
    struct Job {
        std::atomic<float> progress{0.0f};
        std::shared_ptr<PreparedScene> result;  // written by the worker before it ends
    };

    bool workerFinished() const;
    // Headless runs: progress as the manager last set it at the end of a frame, never as the
    // worker happens to stand, so that reading it gives the same values every run.
    bool steadyProgress_ = false;
    float shownProgress_ = 0.0f;
    void waitForWorker() const;

    std::string sceneName_;
    uint64_t requestSeq_;
    State state_ = State::Loading;
    std::shared_ptr<Job> job_ = std::make_shared<Job>();
    std::future<void> worker_;
};

// co_await waitForLoad(op): resumes in the first frame after the load has ended (at once on
// the next frame for an empty handle).
inline WaitUntil waitForLoad(std::shared_ptr<SceneLoadOperation> op) {
    return waitUntil([op = std::move(op)] { return !op || op->isDone(); });
}

}  // namespace st
