/*
 * Owns the objects and drives them frame by frame. New behaviours wait in pendingAwake_, move to
 * pendingStart_ once woken, and then receive per-frame hooks through ForEachBehaviour. Routines
 * and delayed calls sit in their own lists and are resumed between Update and LateUpdate. Destroy
 * only marks and queues; ProcessDestroys does the removal late in the frame, so hooks can destroy
 * things while the lists are being walked. Much of the code below copies, swaps or marks lists for
 * the same reason: a hook may add or remove entries at any point.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace wk {
namespace {
Engine* gActive = nullptr;
constexpr int kMaxStepsPerFrame = 8;
}  // namespace

Engine::Engine() : scenes_(*this) {
    // Remembered so that the destructor can hand the active role back, which lets engines nest.
    previousActive_ = gActive;
    gActive = this;
}

Engine::~Engine() {
    // Tear down objects while the engine is still whole, then services.
    for (auto& o : objects_) o->destroyRequested_ = true;
    // Raw pointers are copied because an OnDestroy hook may create objects and so reallocate
    // objects_; the objects themselves do not move.
    std::vector<Object*> all;
    for (auto& o : objects_) all.push_back(o.get());
    for (Object* o : all)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) Guard("OnDestroy", *b, [b] { b->OnDestroy(); });
    // Routines go after the last OnDestroy but before objects_ is cleared, so coroutine locals are
    // destroyed while the objects they may refer to still exist.
    routines_.clear();
    for (Object* o : all)
        for (auto& c : o->components_) c->OnDetach();
    objects_.clear();
    serviceOrder_.clear();
    services_.clear();
    if (gActive == this) gActive = previousActive_;
}

Engine& Engine::Active() {
    if (!gActive) throw std::logic_error("no active engine");
    return *gActive;
}
bool Engine::HasActive() { return gActive != nullptr; }
void Engine::MakeActive() { gActive = this; }

// Turns an exception from a hook into a log line, so one failing behaviour does not keep the
// others from running. The component and its object must still exist when fn throws, as the
// message reads the object's name.
void Engine::Guard(const char* hook, Component& c, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(c.object().name + " " + hook + ": " + e.what());
    } catch (...) {
        Log::Error(c.object().name + " " + hook + ": unknown exception");
    }
}

// ---------------------------------------------------------------- objects

Object* Engine::CreateObject(const std::string& name, Object* parent) {
    auto o = std::make_unique<Object>(*this, name);
    Object* raw = o.get();
    raw->serial_ = ++objectsMade_;
    // While buildingScene_ is set, new objects belong to that scene rather than to the active one.
    raw->scene_ = buildingScene_.empty() ? scenes_.ActiveScene() : buildingScene_;
    objects_.push_back(std::move(o));
    if (parent) raw->transform().SetParent(&parent->transform(), false);
    return raw;
}

void Engine::OnComponentAdded(Component& c) {
    NoteActivityChange();
    if (Behaviour* b = c.behaviour_) {
        // Waking is deferred so that the code adding the component can finish setting it up;
        // hookLists_ learns of the object at once.
        pendingAwake_.push_back(b);
        hookLists_.Add(c.object());
    }
}

// Wakes the pending behaviours under root, or all that can wake when root is null. Those on
// inactive objects stay queued in order until a later call finds them active.
void Engine::FlushPending(Object* root) {
    // A full pass is skipped while activity_ has not moved since the last one, because nothing
    // could have become ready.
    if (!root && awakeCheckedAt_ == activity_) return;
    // Awake may add further components; loop until nothing new is owed.
    for (bool again = true; again;) {
        again = false;
        // Those that can wake now move out; the rest close up in order.
        std::vector<Ref<Behaviour>> now;
        // Counts the entries that stay and compacts in place: with A, B, C pending and only B
        // ready, A stays at 0, C moves to 1 and the list shrinks to two. Dead entries are dropped
        // by not being counted.
        size_t kept = 0;
        for (size_t i = 0; i < pendingAwake_.size(); ++i) {
            Ref<Behaviour>& r = pendingAwake_[i];
            Behaviour* b = r.get();
            if (!b) continue;
            bool inScope = !root || b->transform().IsChildOf(root->transform());
            if (inScope && b->object().activeInHierarchy() && !b->object().destroyRequested_) now.push_back(std::move(r));
            else if (kept++ != i) pendingAwake_[kept - 1] = std::move(r);
        }
        pendingAwake_.resize(kept);
        for (auto& r : now) {
            Behaviour* b = r.get();
            // An Awake earlier in this batch may have destroyed this behaviour, or woken it
            // through a nested FlushPending.
            if (!b || b->awoken_) continue;
            b->awoken_ = true;
            Guard("Awake", *b, [b] { b->Awake(); });
            // Awake may have destroyed or disabled the behaviour, or toggled it through
            // SetEnabled, which already sends OnEnable; enabledNotified_ prevents a second call.
            if (r.get() && b->isActiveAndEnabled() && !b->enabledNotified_) {
                b->enabledNotified_ = true;
                Guard("OnEnable", *b, [b] { b->OnEnable(); });
            }
            if (r.get()) {
                pendingStart_.push_back(r);
                // Clears the mark so that RunStarts cannot skip the entry just added.
                startCheckedAt_ = ~0ull;
            }
            again = true;
        }
    }
    // Recorded for full passes only, since a pass limited to root leaves other behaviours
    // unexamined.
    if (!root) awakeCheckedAt_ = activity_;
}

void Engine::RunStarts() {
    if (pendingStart_.empty() || startCheckedAt_ == activity_) return;
    // Marked before the hooks run, so an activity change made by a Start is seen as new by the
    // next call.
    startCheckedAt_ = activity_;
    std::vector<Ref<Behaviour>> list;
    // A Start may create objects whose behaviours join pendingStart_; swapping keeps those
    // additions out of the list being walked.
    list.swap(pendingStart_);
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (!b || b->started_) continue;
        if (!b->isActiveAndEnabled()) {
            // Disabled or inactive behaviours keep their claim to a Start and are tried again
            // after a later activity change.
            pendingStart_.push_back(r);
            continue;
        }
        b->started_ = true;
        Guard("Start", *b, [b] { b->Start(); });
    }
}

// While RunRoutines is walking the list, matches are only marked and its final sweep removes them.
// Erasing at once would shift the entries under its index and could destroy the coroutine that is
// making this call.
template <class Pred>
void Engine::RemoveRoutinesIf(Pred pred) {
    if (runningRoutines_) {
        for (RoutineEntry& e : routines_)
            if (pred(e)) e.stopped = true;
        return;
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), pred), routines_.end());
}

void Engine::OnActiveChanged(Object& o, bool nowActive) {
    if (nowActive) return;
    // Deactivation ends the object's routines for good; activating it again does not resume them.
    // Entries whose owner is gone are cleared along the way.
    RemoveRoutinesIf([&](RoutineEntry& e) {
        Behaviour* b = e.owner.get();
        return !b || &b->object() == &o;
    });
}

void Engine::Destroy(Object* object, float delay) {
    if (!object || object->destroyRequested_) return;
    if (delay > 0) {
        // The object is not marked yet, so it keeps running and can be found until its time comes.
        // With time 10 and delay 2, it goes in the first ProcessDestroys at time 12 or later.
        delayedDestroys_.push_back({object, time_.time + delay});
        return;
    }
    // The mark hides the object from the Find functions and stops its hooks at once, although its
    // memory stays until ProcessDestroys. Its children are marked later, in RemoveObject.
    object->destroyRequested_ = true;
    destroyQueue_.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    componentDestroyQueue_.push_back(component);
}

void Engine::CollectDestroyed(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().Children()) CollectDestroyed(&c->object(), out);
}

// Sends OnDisable only if OnEnable was delivered and OnDestroy only if it woke. MarkDead comes
// last, so the hooks and OnDetach still run on a live component. The caller must release the
// component's memory.
void Engine::RemoveComponentNow(Component* c) {
    if (Behaviour* b = c->behaviour_) {
        if (b->enabledNotified_) {
            b->enabledNotified_ = false;
            Guard("OnDisable", *b, [b] { b->OnDisable(); });
        }
        if (b->awoken_) Guard("OnDestroy", *b, [b] { b->OnDestroy(); });
        StopRoutines(*b);
    }
    c->OnDetach();
    c->MarkDead();
}

void Engine::RemoveObject(Object* root) {
    std::vector<Object*> doomed;
    CollectDestroyed(root, doomed);
    // The whole subtree is marked before any hook runs, so a teardown hook cannot find these
    // objects or queue them again.
    for (Object* o : doomed) o->destroyRequested_ = true;
    for (Object* o : doomed)
        for (auto& c : o->components_)
            if (c->Alive()) RemoveComponentNow(c.get());
    // Objects die only after all their components are torn down, so a child's hooks can still
    // reach its parent and siblings.
    for (Object* o : doomed) {
        o->MarkDead();
        hookLists_.Drop(*o);
    }
    // Detached first, so that a surviving parent keeps no link to a transform about to be freed.
    root->transform().SetParent(nullptr, true);
    auto dead = [](const std::unique_ptr<Object>& p) { return !p->Alive(); };
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), dead), objects_.end());
}

// Removes the object within this call instead of queueing it, so pointers into its subtree are
// invalid on return.
void Engine::DestroyImmediate(Object* object) {
    if (object && object->Alive()) RemoveObject(object);
}

void Engine::ProcessDestroys() {
    // Destroy queues those that are due and marks them, which is what lets the erase below drop
    // their entries.
    for (auto& d : delayedDestroys_)
        if (d.object && d.due <= time_.time) Destroy(d.object.get());
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [&](const DelayedDestroy& d) { return !d.object || d.object->destroyRequested_; }),
                           delayedDestroys_.end());
    // Teardown hooks may call Destroy again, so this repeats until both queues are empty.
    // Components go before objects in each round.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) {
            Object& o = c->object();
            if (!o.Alive() || !c->Alive()) continue;
            RemoveComponentNow(c);
            auto& v = o.components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](const std::unique_ptr<Component>& p) { return p.get() == c; }), v.end());
        }
        // Held as Ref because removing a parent also frees its children; a queued child then reads
        // as null and is skipped.
        std::vector<Ref<Object>> objs(destroyQueue_.begin(), destroyQueue_.end());
        destroyQueue_.clear();
        for (auto& r : objs)
            if (Object* o = r.get()) RemoveObject(o);
    }
}

// Builds a fresh object from the same template and copies only name, position and rotation; other
// changes made to the original are not carried over. Awake has already run by the time these are
// set.
Object* Engine::Instantiate(const Object& original) {
    if (original.templatePath_.empty()) {
        Log::Error("Instantiate: " + original.name + " was not built from a template");
        return nullptr;
    }
    Object* o = resources_.Instantiate(*this, original.templatePath_);
    if (!o) return nullptr;
    o->name = original.name;
    o->transform().localPosition = original.transform().Position();
    o->transform().localRotation = original.transform().Rotation();
    return o;
}

// Without a slash, returns the first active object of that name at any depth. For "A/B/C", "A"
// must be a root and "B/C" is looked up below it; if that fails, the search goes on to the next
// root named "A".
Object* Engine::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->name != head || o->destroyRequested_ || !o->activeInHierarchy()) continue;
        if (slash == std::string::npos) return o.get();
        if (o->Parent()) continue;
        Transform* t = o->transform().Find(path.substr(slash + 1));
        if (t && t->object().activeInHierarchy()) return &t->object();
    }
    return nullptr;
}

Object* Engine::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy() && !o->destroyRequested_) return o.get();
    return nullptr;
}

std::vector<Object*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy() && !o->destroyRequested_) out.push_back(o.get());
    return out;
}

std::vector<Object*> Engine::AllActiveObjects() const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy() && !o->destroyRequested_) out.push_back(o.get());
    return out;
}

// Unlike the searches above, this includes inactive objects and those waiting for destruction.
std::vector<Object*> Engine::RootObjects() const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (!o->Parent()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------- routines

std::suspend_always Routine::promise_type::await_transform(Wait::Awaitable a) {
    // A coroutine holds no engine pointer, so its clock comes from the active engine, which
    // RunFrame sets.
    const TimeState& t = Engine::Active().time();
    wait = std::move(a.state);
    wait.frame = t.frameCount;
    // Until arrives as a duration and becomes a point in time: 2 seconds awaited at time 10 gives
    // 12.
    if (wait.kind == WaitState::Kind::Seconds) wait.until += t.time;
    if (wait.kind == WaitState::Kind::RealSeconds) wait.until += t.realtimeSinceStartup;
    return {};
}

void Engine::StartRoutine(Behaviour& owner, Routine routine) {
    if (!owner.object().activeInHierarchy()) {
        Log::Warning("Routine couldn't be started because " + owner.object().name + " is inactive");
        return;
    }
    Routine::Handle h = routine.handle();
    if (!h) return;
    // The first part runs inside the caller, before the routine is listed, so one that finishes
    // without waiting is never stored.
    h.resume();
    if (!routine.Done()) routines_.push_back({&owner, std::move(routine)});
}

void Engine::StopRoutines(const Behaviour& owner) {
    RemoveRoutinesIf([&](RoutineEntry& e) { return !e.owner || e.owner.get() == &owner; });
}

void Engine::RunRoutines() {
    runningRoutines_ = true;
    // Fixed before the walk, so routines started by a resumed one are first considered next frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        Behaviour* owner = routines_[i].owner.get();
        if (!owner || !owner->object().activeInHierarchy()) continue;
        Routine::Handle leaf = routines_[i].routine.Leaf();
        if (!leaf || leaf.done()) continue;
        const WaitState& w = leaf.promise().wait;
        // A wait begun in frame 5 is first tested in frame 6, even if its time has already passed,
        // so a routine cannot go through several waits in one frame.
        if (w.frame >= time_.frameCount && w.kind != WaitState::Kind::None) continue;
        bool ready = true;
        switch (w.kind) {
            case WaitState::Kind::Seconds: ready = time_.time >= w.until; break;
            case WaitState::Kind::RealSeconds: ready = time_.realtimeSinceStartup >= w.until; break;
            case WaitState::Kind::Until:
                try {
                    // An absent predicate counts as not ready. One that throws is logged and asked
                    // again next frame.
                    ready = w.predicate && w.predicate();
                } catch (const std::exception& e) {
                    Log::Error(owner->object().name + " routine: " + e.what());
                    ready = false;
                }
                break;
            default: break;
        }
        if (ready) leaf.resume();
    }
    runningRoutines_ = false;
    // Erasing is left until the walk is over. This also collects what RemoveRoutinesIf marked,
    // finished routines and those whose owner died or went inactive.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](RoutineEntry& e) {
                                       Behaviour* b = e.owner.get();
                                       return e.stopped || !b || e.routine.Done() || !b->object().activeInHierarchy();
                                   }),
                    routines_.end());
}

void Engine::ScheduleInvoke(Behaviour& owner, std::string message, std::function<void()> call, float delay) {
    // Due in game time, which timeScale stretches and a scale of 0 halts.
    invokes_.push_back({&owner, std::move(message), std::move(call), time_.time + delay});
}

void Engine::CancelInvokes(const Behaviour& owner, const std::string* message) {
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [&](const InvokeEntry& e) {
                                      return e.owner.get() == &owner && (!message || e.message == *message);
                                  }),
                   invokes_.end());
}

bool Engine::HasInvoke(const Behaviour& owner, const std::string& message) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const InvokeEntry& e) { return e.owner.get() == &owner && e.message == message; });
}

void Engine::RunInvokes() {
    // Due entries are moved out before any call runs, since a call may schedule or cancel and so
    // change invokes_. A call scheduled here therefore waits for the next frame even with delay 0,
    // and cancelling does not reach entries already taken.
    std::vector<InvokeEntry> due;
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        if (!it->owner) {
            it = invokes_.erase(it);
        } else if (it->due <= time_.time) {
            due.push_back(std::move(*it));
            it = invokes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& e : due) {
        Behaviour* b = e.owner.get();
        // An earlier call may have destroyed the owner. Only its existence is checked, so delayed
        // calls also reach disabled behaviours and inactive objects.
        if (!b) continue;
        if (e.call) Guard(e.message.c_str(), *b, e.call);
        else Guard(e.message.c_str(), *b, [&] { b->CallMessage(e.message); });
    }
}

// ---------------------------------------------------------------- frame

template <class F>
void Engine::ForEachBehaviour(HookLists::Hook hook, F&& f) {
    // With kAny the bit is 0, which no unusedHooks_ value can match, so no behaviour is filtered
    // out. Otherwise a behaviour that inherits the empty hook is called once, sets its bit and is
    // passed over from then on.
    const unsigned bit = hook == HookLists::kAny ? 0u : HookLists::Bit(hook);
    hookLists_.ForEach(hook, [&](Object& o) {
        bool needed = false;
        for (const auto& c : o.components_)
            if (const Behaviour* b = c->behaviour_; b && !(b->unusedHooks_ & bit)) needed = true;
        // Decided before the activity test, so an inactive object that does use the hook still
        // reports true to the hook list.
        if (!needed) return false;
        if (o.destroyRequested_ || !o.activeInHierarchy()) return true;
        size_t m = o.components_.size();
        // Components added by a hook wait for the next round; the second bound covers a list that
        // has shrunk meanwhile.
        for (size_t j = 0; j < m && j < o.components_.size(); ++j) {
            Behaviour* b = o.components_[j]->behaviour_;
            if (b && !(b->unusedHooks_ & bit) && b->awoken_ && b->enabled_ && b->Alive() && !b->destroyRequested_) f(*b);
        }
        return true;
    });
}

// One frame, in this order:
//  1. services begin the frame (input rolls its key states);
//  2. owed Awake/Start; then each due physics step: FixedUpdate, world step, contacts;
//  3. Start for behaviours new this frame, then Update;
//  4. routines and delayed calls that are due;
//  5. LateUpdate;
//  6. deferred destruction, then a requested scene change;
//  7. services end the frame (audio follows objects), and render when drawing.
void Engine::RunFrame(float dt) {
    Engine* before = gActive;
    gActive = this;
    TimeState& t = time_;
    t.frameCount += 1;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    // Moves a fifth of the way to the current delta each frame, so a single long frame shows only
    // in part.
    t.smoothDeltaTime += (t.deltaTime - t.smoothDeltaTime) * 0.2f;

    for (auto& s : serviceOrder_) s->BeginFrame();
    FlushPending();
    RunStarts();

    accumulator_ += t.deltaTime;
    int steps = 0;
    // Time left over carries into the next frame: at a step of 1/60, a frame of 1/40 runs one step
    // and keeps 1/120.
    while (accumulator_ >= t.fixedDeltaTime && steps < kMaxStepsPerFrame) {
        t.inFixedStep = true;
        ForEachBehaviour(HookLists::kFixedUpdate, [](Behaviour& b) { Guard("FixedUpdate", b, [&b] { b.FixedUpdate(); }); });
        for (auto& s : serviceOrder_) s->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        accumulator_ -= t.fixedDeltaTime;
        ++steps;
        // Objects created during a step are woken and started before the next step's FixedUpdate.
        FlushPending();
        RunStarts();
    }
    // Drops the backlog after a long stall so that it does not burden later frames: 0.5 s at 1/60
    // owes 30 steps, of which 8 run and the rest are discarded.
    if (steps == kMaxStepsPerFrame) accumulator_ = 0;

    ForEachBehaviour(HookLists::kUpdate, [](Behaviour& b) { Guard("Update", b, [&b] { b.Update(); }); });
    FlushPending();
    RunRoutines();
    RunInvokes();
    FlushPending();
    // Behaviours woken since the steps get Start here, ahead of their first LateUpdate.
    RunStarts();
    ForEachBehaviour(HookLists::kLateUpdate, [](Behaviour& b) { Guard("LateUpdate", b, [&b] { b.LateUpdate(); }); });
    FlushPending();

    // Runs after the last hook pass, so objects queued with Destroy this frame stay in memory
    // through LateUpdate and are gone before the services' EndFrame.
    ProcessDestroys();
    scenes_.ProcessPending();

    for (auto& s : serviceOrder_) s->EndFrame();
    if (rendering)
        for (auto& s : serviceOrder_) s->Render();
    (void)before;
}

void Engine::NotifyPause(bool paused) {
    // Goes through ForEachBehaviour, so disabled behaviours and inactive objects are not told.
    ForEachBehaviour(HookLists::kAny, [paused](Behaviour& b) { Guard("OnApplicationPause", b, [&] { b.OnApplicationPause(paused); }); });
}

void Engine::NotifyQuit() {
    ForEachBehaviour(HookLists::kAny, [](Behaviour& b) { Guard("OnApplicationQuit", b, [&b] { b.OnApplicationQuit(); }); });
}

}  // namespace wk
