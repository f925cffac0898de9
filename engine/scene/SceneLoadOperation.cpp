/*
 * Answers how far a load is and waits for its worker: destroying the operation blocks until the
 * worker has ended.
 */
#include "engine/scene/SceneLoadOperation.h"

#include <algorithm>
#include <chrono>

namespace st {

SceneLoadOperation::SceneLoadOperation(std::string sceneName, uint64_t requestSeq)
    : sceneName_(std::move(sceneName)), requestSeq_(requestSeq) {}

SceneLoadOperation::~SceneLoadOperation() { waitForWorker(); }

float SceneLoadOperation::progress() const {
    if (state_ == State::Done) return 1.0f;
    if (steadyProgress_) return shownProgress_;
    // A worker at 0.5 shows as 0.45 and a finished one as 0.9; 1 is left for Done.
    return std::clamp(job_->progress.load(std::memory_order_relaxed), 0.0f, 1.0f) * 0.9f;
}

bool SceneLoadOperation::workerFinished() const {
    // An operation without a worker counts as finished.
    return !worker_.valid() || worker_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void SceneLoadOperation::waitForWorker() const {
    if (worker_.valid()) worker_.wait();
}

}  // namespace st
