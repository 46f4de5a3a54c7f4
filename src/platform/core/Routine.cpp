/*
 * Keeps a list of coroutine tasks and resumes each one when its wait is over. start runs a routine
 * at once up to its first wait; a co_await on one of the wait types then finds the running task
 * through g_current and writes into it which handle to resume and when. resumeTimed and
 * resumeEndOfFrame go through the list, drop tasks whose owner is dead and resume those that are
 * due. Stopped or finished tasks are only marked, and sweep destroys them when no routine is
 * running.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace tr {

namespace {
thread_local RoutineScheduler* g_current = nullptr;
}

void Routine::promise_type::unhandled_exception() {
    Log::get().error("a timed routine threw; the program cannot go on");
    std::terminate();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Returning h_ makes the inner routine run straight away in the parent's place; its final awaiter
// later jumps to the continuation stored here.
coro::coroutine_handle<> Routine::await_suspend(coro::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
}

RoutineScheduler* RoutineScheduler::current() { return g_current; }

RoutineId RoutineScheduler::start(Behaviour* owner, Routine routine) {
    if (!routine.valid() || routine.done()) return 0;
    auto task = std::make_unique<Task>();
    task->id = nextId_++;
    task->owner = owner;
    // The shared flag outlives the owner, so later passes can test it without touching the owner
    // pointer.
    if (owner) task->ownerLife = owner->lifetime();
    task->leaf = routine.handle();
    task->root = std::move(routine);
    Task& t = *task;
    tasks_.push_back(std::move(task));
    // A routine that ends before its first wait still gets a nonzero id, but isRunning is already
    // false for it. Nothing is swept here, so t is still valid for the return.
    resume(t);
    return t.id;
}

void RoutineScheduler::resume(Task& t) {
    if (t.cancelled) return;
    // Saved and put back because routine A may start routine B: once B reaches its first wait, A
    // is the current task again and its next co_await must write to A's task.
    RoutineScheduler* prevSched = g_current;
    Task* prevTask = current_;
    g_current = this;
    current_ = &t;
    t.wait = WaitKind::None;
    t.running = true;
    t.leaf.resume();
    t.running = false;
    current_ = prevTask;
    g_current = prevSched;
    if (t.root.done()) {
        t.cancelled = true;
        dirty_ = true;
    }
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& t : tasks_)
        if (t->id == id) {
            t->cancelled = true;
            dirty_ = true;
        }
    // A routine may stop itself, and its frame must not be destroyed while it runs, so the sweep
    // is then left to a later call.
    if (!current_) sweep();
}

void RoutineScheduler::stopAllOf(const Behaviour* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner) {
            t->cancelled = true;
            dirty_ = true;
        }
    if (!current_) sweep();
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    for (auto& t : tasks_)
        if (t->id == id) return !t->cancelled;
    return false;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (auto& t : tasks_) n += t->cancelled ? 0 : 1;
    return n;
}

void RoutineScheduler::resumeTimed(double scaledTime, double unscaledTime, long frame) {
    scaledNow = scaledTime;
    unscaledNow = unscaledTime;
    frameNow = frame;
    // Routines started while resuming wait for the next pass.
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference stays valid when a resumed routine starts others: growing tasks_ moves the
        // pointers, not the tasks.
        Task& t = *tasks_[i];
        if (t.cancelled) continue;
        if (!t.ownerLife || !t.ownerLife->alive) {
            t.cancelled = true;
            dirty_ = true;
            continue;
        }
        bool due = false;
        switch (t.wait) {
        case WaitKind::Scaled:
            // The small margin absorbs rounding: with wakeAt 1.0, a clock at 0.9999995 is already
            // due.
            due = scaledTime + 1e-6 >= t.wakeAt;
            break;
        case WaitKind::Unscaled:
            due = unscaledTime + 1e-6 >= t.wakeAt;
            break;
        case WaitKind::NextFrame:
            due = frame >= t.wakeFrame;
            break;
        case WaitKind::Until:
            due = t.until && t.until();
            break;
        default:
            break;
        }
        if (due) resume(t);
    }
    sweep();
}

void RoutineScheduler::resumeEndOfFrame() {
    const std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Task& t = *tasks_[i];
        if (t.cancelled || t.wait != WaitKind::EndOfFrame) continue;
        if (!t.ownerLife || !t.ownerLife->alive) {
            t.cancelled = true;
            dirty_ = true;
            continue;
        }
        resume(t);
    }
    sweep();
}

void RoutineScheduler::sweep() {
    if (!dirty_ || current_) return;
    // Cleared first, so that a stop made by a destructor below sets it again and gets its own
    // sweep.
    dirty_ = false;
    // Destroying a coroutine frame may run destructors that start or stop routines: move out first.
    std::vector<std::unique_ptr<Task>> dead;
    auto it = std::stable_partition(tasks_.begin(), tasks_.end(),
                                    [](const std::unique_ptr<Task>& t) { return !t->cancelled; });
    for (auto d = it; d != tasks_.end(); ++d) dead.push_back(std::move(*d));
    tasks_.erase(it, tasks_.end());
    dead.clear();
}

static RoutineScheduler::Task* awaitingTask() {
    RoutineScheduler* s = RoutineScheduler::current();
    return s ? s->currentTask() : nullptr;
}

void WaitSeconds::await_suspend(coro::coroutine_handle<> h) const noexcept {
    if (auto* t = awaitingTask()) {
        RoutineScheduler* s = RoutineScheduler::current();
        // h may belong to an inner routine awaited by the root, so the leaf is replaced at each
        // wait.
        t->leaf = h;
        t->wait = unscaled ? RoutineScheduler::WaitKind::Unscaled : RoutineScheduler::WaitKind::Scaled;
        // Counts from the time of the latest resumeTimed pass: scaledNow 10 and 4.5 seconds give
        // wakeAt 14.5.
        t->wakeAt = (unscaled ? s->unscaledNow : s->scaledNow) + double(seconds);
    }
}

void WaitNextFrame::await_suspend(coro::coroutine_handle<> h) const noexcept {
    if (auto* t = awaitingTask()) {
        t->leaf = h;
        t->wait = RoutineScheduler::WaitKind::NextFrame;
        t->wakeFrame = RoutineScheduler::current()->frameNow + 1;
    }
}

void WaitEndOfFrame::await_suspend(coro::coroutine_handle<> h) const noexcept {
    if (auto* t = awaitingTask()) {
        t->leaf = h;
        t->wait = RoutineScheduler::WaitKind::EndOfFrame;
    }
}

void WaitUntil::await_suspend(coro::coroutine_handle<> h) const {
    if (auto* t = awaitingTask()) {
        t->leaf = h;
        t->wait = RoutineScheduler::WaitKind::Until;
        t->until = pred;
    }
}

} // namespace tr
