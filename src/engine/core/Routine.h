#pragma once
// Sequence routines: C++20 coroutines that wait across frames.
//
//   Routine Blink() {
//       while (true) { Toggle(); co_await Wait::Seconds(0.5f); }
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait; the engine resumes it when
// its wait is over (after Update, before LateUpdate). Awaiting another
// Routine runs that one to its end first. A routine stops when its owner
// is destroyed or its object becomes inactive.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace wk {

struct WaitState {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double until = 0;         // game or real time at which the wait ends
    long long frame = 0;      // frame in which the wait began
    std::function<bool()> predicate;
};

namespace Wait {
struct Awaitable {
    WaitState state;
};
// Game (scaled) seconds: no time passes while the time scale is 0.
Awaitable Seconds(float seconds);
// Real seconds, unaffected by the time scale.
Awaitable RealSeconds(float seconds);
Awaitable NextFrame();
// Until the predicate holds, tested once per frame.
Awaitable Until(std::function<bool()> predicate);
}  // namespace Wait

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitState wait;
        Handle parent;
        Handle child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                Handle p = h.promise().parent;
                if (p) {
                    p.promise().child = {};
                    return p;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(Wait::Awaitable a);
        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // The innermost routine that is waiting (a routine awaiting a child waits on the child).
    Handle Leaf() const;
    Handle handle() const { return handle_; }

private:
    friend struct promise_type;
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::promise_type::ChildAwaiter {
    Routine child;
    bool await_ready() { return !child.handle_ || child.handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) {
        child.handle_.promise().parent = parent;
        parent.promise().child = child.handle_;
        return child.handle_;
    }
    void await_resume() {
        if (child.handle_ && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
    }
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    return ChildAwaiter{std::move(child)};
}

}  // namespace wk
