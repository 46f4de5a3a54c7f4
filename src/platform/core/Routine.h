#pragma once
// Timed routines: C++20 coroutines that wait in scaled game time. A routine belongs to the behaviour
// that started it and ends when that behaviour's entity is destroyed or deactivated.
//
//   Routine Delay_Gameover(float seconds) { co_await wait(seconds); ... }
//   startRoutine(Delay_Gameover(4.5f));
//
// A routine may `co_await` another Routine; the inner one then runs as part of the outer one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Compat.h"

namespace tr {

class Behaviour;
struct Lifetime;

class Routine {
public:
    struct promise_type {
        coro::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

    // Awaiting a routine from another routine runs it inline.
    bool await_ready() const noexcept { return done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> parent) noexcept;
    void await_resume() noexcept {}

private:
    Handle h_;
};

using RoutineId = std::uint64_t;

/// Runs every routine of the engine. Stage 5 of a frame resumes routines whose wait ran out;
/// stage 7 those waiting for the end of the frame.
class RoutineScheduler {
public:
    enum class WaitKind { None, Scaled, Unscaled, NextFrame, EndOfFrame, Until };

    struct Task {
        RoutineId id = 0;
        Behaviour* owner = nullptr;
        std::shared_ptr<Lifetime> ownerLife;
        Routine root;
        coro::coroutine_handle<> leaf;
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;
        long wakeFrame = 0;
        std::function<bool()> until;
        bool cancelled = false;
        bool running = false;
    };

    /// Starts `routine` on behalf of `owner` and runs it up to its first wait.
    RoutineId start(Behaviour* owner, Routine routine);
    void stop(RoutineId id);
    void stopAllOf(const Behaviour* owner);
    /// Called by the engine: resume what is due (stage 5) or what waits for the end of the frame (stage 7).
    void resumeTimed(double scaledTime, double unscaledTime, long frame);
    void resumeEndOfFrame();
    std::size_t count() const;
    bool isRunning(RoutineId id) const;

    // For the awaiters.
    static RoutineScheduler* current();
    Task* currentTask() const { return current_; }
    double scaledNow = 0, unscaledNow = 0;
    long frameNow = 0;

private:
    void resume(Task& t);
    void sweep();
    std::vector<std::unique_ptr<Task>> tasks_;
    Task* current_ = nullptr;
    RoutineId nextId_ = 1;
    bool dirty_ = false;
};

// Awaitables ---------------------------------------------------------------------------------------
struct WaitSeconds {
    float seconds;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time (a time scale of 0 holds it).
inline WaitSeconds wait(float seconds) { return {seconds, false}; }
/// Waits real seconds, ignoring the time scale (for things that move while paused).
inline WaitSeconds waitUnscaled(float seconds) { return {seconds, true}; }
inline WaitNextFrame waitFrame() { return {}; }
inline WaitEndOfFrame waitEndOfFrame() { return {}; }
/// Resumes once `pred` returns true (checked in the routine stage of each frame).
/// Keep the awaiter in a named local when the lambda captures anything that has a destructor
/// (`auto ready = waitUntil([p = ptr] {...}); co_await ready;`): GCC 12 destroys such a temporary
/// twice when it appears inside the co_await expression itself.
inline WaitUntil waitUntil(std::function<bool()> pred) { return {std::move(pred)}; }

} // namespace tr
