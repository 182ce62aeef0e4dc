#pragma once
// The engine context: objects, scenes, time, services, routines and the
// frame loop. Tests create one and throw it away; the most recently created
// live engine is the active one that static helpers (Time, Find) read.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/HookLists.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace wk {

class Behaviour;

// An engine service with a part in the frame (physics, render, audio, input).
class Service {
public:
    virtual ~Service() = default;
    // Start of the frame, before any hook.
    virtual void BeginFrame() {}
    // One physics step, after every FixedUpdate of that step.
    virtual void FixedStep(float dt) {}
    // After LateUpdate and deferred destruction.
    virtual void EndFrame() {}
    // Draw the frame; only called by windowed or screenshot runs.
    virtual void Render() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Active();
    static bool HasActive();
    void MakeActive();

    // --- objects
    Object* CreateObject(const std::string& name, Object* parent = nullptr);
    // Destroyed at the end of the frame (or `delay` game seconds later).
    void Destroy(Object* object, float delay = 0);
    void Destroy(Component* component);
    // Removes now, outside the frame loop (tests, loaders that discard parts).
    void DestroyImmediate(Object* object);
    // A fresh copy of an object built from a template; nullptr for others.
    Object* Instantiate(const Object& original);
    // Active objects only; "a/b" finds child b of root a.
    Object* Find(const std::string& nameOrPath) const;
    Object* FindWithTag(const std::string& tag) const;
    std::vector<Object*> FindGameObjectsWithTag(const std::string& tag) const;
    std::vector<Object*> AllActiveObjects() const;
    std::vector<Object*> RootObjects() const;
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    // --- scenes, assets, time
    SceneManager& scenes() { return scenes_; }
    Resources& resources() { return resources_; }
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // --- services
    template <class T>
    T* Get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T, class... Args>
    T& AddService(Args&&... args);
    // Registers the service under its interface type as well.
    template <class Interface, class T, class... Args>
    T& AddServiceAs(Args&&... args) {
        T& s = AddService<T>(std::forward<Args>(args)...);
        services_[std::type_index(typeid(Interface))] = static_cast<Interface*>(&s);
        return s;
    }

    // --- frame
    // One frame of `dt` real seconds (see the order in Engine.cpp).
    void RunFrame(float dt);
    // Runs every Awake/OnEnable owed to behaviours added since the last flush
    // (only those below `root` when given).
    void FlushPending(Object* root = nullptr);
    void NotifyPause(bool paused);
    void NotifyQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool rendering = false;  // a window or offscreen target is drawn

    // --- routines and delayed calls (used by Behaviour)
    void StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutines(const Behaviour& owner);
    void ScheduleInvoke(Behaviour& owner, std::string message, std::function<void()> call, float delay);
    void CancelInvokes(const Behaviour& owner, const std::string* message);
    bool HasInvoke(const Behaviour& owner, const std::string& message) const;
    size_t RoutineCount() const { return routines_.size(); }

    // Called by Object when it changes; keeps hook bookkeeping right.
    void OnComponentAdded(Component& c);
    // An object's or a behaviour's activity changed (SetActive, a new
    // parent, SetEnabled): pending Awake and Start calls are looked at again.
    void NoteActivityChange() { ++activity_; }
    void OnActiveChanged(Object& o, bool nowActive);
    // Runs a hook and logs an exception that escapes it.
    static void Guard(const char* hook, Component& c, const std::function<void()>& fn);

private:
    void RemoveObject(Object* o);
    void RemoveComponentNow(Component* c);
    void CollectDestroyed(Object* o, std::vector<Object*>& out);
    void RunRoutines();
    void RunInvokes();
    void ProcessDestroys();
    template <class F>
    void ForEachBehaviour(HookLists::Hook hook, F&& f);
    HookLists hookLists_;
    unsigned long long objectsMade_ = 0;

    struct RoutineEntry {
        Ref<Behaviour> owner;
        Routine routine;
        bool stopped = false;  // removed after the routines' pass that stopped it
    };
    // Removes the matching routines, or only marks them while the routines
    // run, so that a routine that stops itself is not freed under its feet.
    template <class Pred>
    void RemoveRoutinesIf(Pred pred);
    bool runningRoutines_ = false;
    struct InvokeEntry {
        Ref<Behaviour> owner;
        std::string message;
        std::function<void()> call;
        double due;
    };
    struct DelayedDestroy {
        Ref<Object> object;
        double due;
    };

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Ref<Behaviour>> pendingAwake_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    SceneManager scenes_;
    Resources resources_;
    TimeState time_;
    std::unordered_map<std::type_index, Service*> services_;
    std::vector<std::unique_ptr<Service>> serviceOrder_;
    double accumulator_ = 0;
    bool quitRequested_ = false;
    Engine* previousActive_ = nullptr;
    std::vector<Ref<Behaviour>> pendingStart_;
    // The activity count when the pending Awake and Start calls were last
    // looked at in full: while it stands, they stay owed.
    unsigned long long activity_ = 0;
    unsigned long long awakeCheckedAt_ = ~0ull;
    unsigned long long startCheckedAt_ = ~0ull;
    void RunStarts();
    friend class SceneManager;
    std::string buildingScene_;
};

template <class T>
T* Engine::FindObjectOfType() const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy())
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T, class... Args>
T& Engine::AddService(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    services_[std::type_index(typeid(T))] = s.get();
    serviceOrder_.push_back(std::move(s));
    return ref;
}

}  // namespace wk
