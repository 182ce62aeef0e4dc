/*
 * Tracks a behaviour's enabled state, dispatches its named messages, and hands delayed calls and
 * routines to the engine, which stores them with this behaviour as owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace wk {

bool Behaviour::isActiveAndEnabled() const { return enabled_ && object().activeInHierarchy(); }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    engine().NoteActivityChange();
    // Before Awake only the flag changes; Engine::FlushPending sends OnEnable after Awake if the
    // behaviour is still enabled and active.
    if (!awoken_) return;
    bool want = isActiveAndEnabled();
    if (want && !enabledNotified_) {
        // Set before the hook runs, so a SetEnabled call made inside it sees the current state and
        // OnEnable and OnDisable stay paired.
        enabledNotified_ = true;
        Engine::Guard("OnEnable", *this, [this] { OnEnable(); });
    } else if (!want && enabledNotified_) {
        enabledNotified_ = false;
        Engine::Guard("OnDisable", *this, [this] { OnDisable(); });
    }
}

void Behaviour::RegisterMessage(const std::string& name, Handler handler) { messages_[name] = std::move(handler); }

void Behaviour::RegisterMessage(const std::string& name, std::function<void()> handler) {
    messages_[name] = [h = std::move(handler)](const MessageArg&) { h(); };
}

bool Behaviour::CallMessage(const std::string& name, const MessageArg& arg) {
    auto it = messages_.find(name);
    if (it == messages_.end()) return false;
    // Calling through the map entry would destroy the running function if the handler registered a
    // new one under this name.
    Handler h = it->second;  // the handler may replace itself
    h(arg);
    return true;
}

void Behaviour::Invoke(const std::string& message, float delay) { engine().ScheduleInvoke(*this, message, nullptr, delay); }
void Behaviour::Invoke(std::function<void()> call, float delay) { engine().ScheduleInvoke(*this, "", std::move(call), delay); }
// The null name matches each pending call of this behaviour, whatever its message.
void Behaviour::CancelInvoke() { engine().CancelInvokes(*this, nullptr); }
void Behaviour::CancelInvoke(const std::string& message) { engine().CancelInvokes(*this, &message); }
bool Behaviour::IsInvoking(const std::string& message) const { return engine().HasInvoke(*this, message); }
void Behaviour::StartCoroutine(Routine routine) { engine().StartRoutine(*this, std::move(routine)); }
void Behaviour::StopAllCoroutines() { engine().StopRoutines(*this); }

}  // namespace wk
