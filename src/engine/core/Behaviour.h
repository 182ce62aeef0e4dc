#pragma once
// A component with hooks that the engine calls, messages callable by name,
// delayed calls and sequence routines.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Routine.h"

namespace wk {

struct Collision;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Once, on creation, after the building code that added it has finished
    // (template or scene builder, or the current hook); siblings all exist.
    virtual void Awake() {}
    // Each time it becomes enabled while its object is active; after Awake.
    virtual void OnEnable() {}
    // Once, before its first FixedUpdate or Update: every object built with it has woken.
    virtual void Start() {}
    // Each physics step (1/60 s of game time), before the world steps.
    // These three, left as they are here, note that they do nothing, and
    // the engine stops calling them (so an override never calls them).
    virtual void FixedUpdate() { unusedHooks_ |= 1u << 0; }
    // Once per frame, after the physics steps of the frame.
    virtual void Update() { unusedHooks_ |= 1u << 1; }
    // Once per frame, after every Update and the routines due this frame.
    virtual void LateUpdate() { unusedHooks_ |= 1u << 2; }
    // When it is disabled or its object becomes inactive or is destroyed.
    virtual void OnDisable() {}
    // Once, when it or its object is destroyed (only if it woke).
    virtual void OnDestroy() {}
    // Contacts of this object's colliders, after the physics step that found them.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // The application lost (true) or regained (false) the foreground.
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

    // Messages this behaviour answers to by name (SendMessage, Invoke, tween notices).
    using Handler = std::function<void(const MessageArg&)>;
    void RegisterMessage(const std::string& name, Handler handler);
    void RegisterMessage(const std::string& name, std::function<void()> handler);
    bool HasMessage(const std::string& name) const { return messages_.count(name) > 0; }
    // Returns false when this behaviour has no such message.
    bool CallMessage(const std::string& name, const MessageArg& arg = {});

    // Calls the named message on this behaviour after `delay` game seconds.
    void Invoke(const std::string& message, float delay);
    void Invoke(std::function<void()> call, float delay);
    void CancelInvoke();
    void CancelInvoke(const std::string& message);
    bool IsInvoking(const std::string& message) const;

    // Runs the routine now up to its first wait; the engine resumes it later.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

private:
    friend class Engine;
    friend class Object;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;
    // Per-frame hooks found to be Behaviour's own, by HookLists::Bit.
    unsigned char unusedHooks_ = 0;
    std::unordered_map<std::string, Handler> messages_;
};

}  // namespace wk
