// Timed routines: C++20 coroutines owned by a behaviour, resumed by the world on the game clock.
//     Routine blink() {
//         co_await wait(showSeconds);
//         lamp.setActive(false);
//     }
//     startRoutine(blink());   // runs at once up to the first wait
// A wait always yields at least one frame; a routine stops when its object is deactivated or
// destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>

#include "engine/core/Time.h"

namespace st {

class Behaviour;

// What a suspended routine waits for.
struct RoutineWait {
    double untilTime = 0.0;        // game clock
    uint64_t notBeforeFrame = 0;   // at least this frame
    std::function<bool()> until;   // polled each frame when set
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        const Clock* clock = nullptr;  // set by the world before the first resume
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    Handle h_ = nullptr;
};

// co_await wait(seconds): resumes once `seconds` of game clock have passed, never on this frame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        const Clock& c = *h.promise().clock;
        h.promise().wait = RoutineWait{c.time + seconds, c.frame + 1, {}};
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }

// co_await nextFrame(): resumes on the following frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait{-std::numeric_limits<double>::infinity(), h.promise().clock->frame + 1, {}};
    }
    void await_resume() const noexcept {}
};
inline WaitFrame nextFrame() { return {}; }

// co_await waitUntil(pred): checks pred once a frame from the next frame on.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait{-std::numeric_limits<double>::infinity(), h.promise().clock->frame + 1, pred};
    }
    void await_resume() const noexcept {}
};
inline WaitUntil waitUntil(std::function<bool()> pred) { return WaitUntil{std::move(pred)}; }

using RoutineId = uint64_t;

}  // namespace st
