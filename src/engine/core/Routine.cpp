/*
 * Builds the wait descriptions that routines pass to co_await, logs exceptions that escape an
 * outermost routine, and finds the innermost routine of an awaiting chain.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"

namespace wk {

namespace Wait {
Awaitable Seconds(float seconds) {
    Awaitable a;
    a.state.kind = WaitState::Kind::Seconds;
    // Holds the requested duration at this point, not yet a moment on the clock.
    a.state.until = seconds;
    return a;
}
Awaitable RealSeconds(float seconds) {
    Awaitable a;
    a.state.kind = WaitState::Kind::RealSeconds;
    a.state.until = seconds;
    return a;
}
Awaitable NextFrame() {
    Awaitable a;
    a.state.kind = WaitState::Kind::NextFrame;
    return a;
}
Awaitable Until(std::function<bool()> predicate) {
    Awaitable a;
    a.state.kind = WaitState::Kind::Until;
    a.state.predicate = std::move(predicate);
    return a;
}
}  // namespace Wait

void Routine::promise_type::unhandled_exception() {
    error = std::current_exception();
    if (parent) return;  // the awaiting routine rethrows it
    try {
        // Rethrown only to recover its type for the log; it goes no further than the handlers
        // below.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

Routine::Handle Routine::Leaf() const {
    // If A awaits B and B awaits C, this returns C. A finishing child clears its parent's link, so
    // the walk then stops at the parent; an empty routine gives a null handle.
    Handle h = handle_;
    while (h && h.promise().child) h = h.promise().child;
    return h;
}

}  // namespace wk
