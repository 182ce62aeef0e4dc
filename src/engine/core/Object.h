#pragma once
// A scene object: name, tag, layer, active flag, a transform and components.
// Objects are owned by the engine; hold them through Ref<Object> across frames.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Transform.h"

namespace wk {

class Behaviour;

class Object : public Tracked {
public:
    Object(Engine& engine, std::string name);
    ~Object() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Survives scene loads (the engine's persistent set).
    bool persistent() const;
    void MarkPersistent();
    const std::string& sceneName() const { return scene_; }
    // Template path this object was built from ("" when built by hand).
    const std::string& templatePath() const { return templatePath_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    // False when no behaviour was ever attached: no hook can run on it.
    bool hasBehaviours() const { return hasBehaviours_; }

    // Child by '/'-separated path; nullptr when absent.
    Object* FindChild(const std::string& path) const;
    Object* Parent() const;
    void SetParent(Object* parent, bool worldPositionStays = true) {
        transform_.SetParent(parent ? &parent->transform() : nullptr, worldPositionStays);
    }

    // Calls the named message on every behaviour of this object that has it.
    void SendMessage(const std::string& message, const MessageArg& arg = {});
    bool HasMessage(const std::string& message) const;

    bool CompareTag(const std::string& t) const { return tag == t; }

private:
    friend class Engine;
    friend class Transform;
    friend class Resources;
    friend class HookLists;
    Component* Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    void NotifyActiveChanged(bool wasActive);
    template <class T>
    T* FirstInSubtree(bool includeInactive) const;
    template <class T>
    void CollectInSubtree(bool includeInactive, std::vector<T*>& out) const;

    Engine* engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyRequested_ = false;
    // Whether a behaviour was ever attached (the frame's passes skip the rest).
    bool hasBehaviours_ = false;
    std::string scene_;
    std::string templatePath_;
    unsigned long long serial_ = 0;  // creation order
    unsigned char hookLists_ = 0;    // the engine's hook lists that hold it, by HookLists::Bit
};

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->Alive() && !c->destroyRequested_) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    return out;
}

// Below an object active in the hierarchy, a child is so exactly when it is
// active itself: the walks look up the parents once, at the top.
template <class T>
T* Object::FirstInSubtree(bool includeInactive) const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.Children()) {
        const Object& child = c->object();
        if (!includeInactive && !child.active_) continue;
        if (T* t = child.FirstInSubtree<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void Object::CollectInSubtree(bool includeInactive, std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    for (Transform* c : transform_.Children()) {
        const Object& child = c->object();
        if (includeInactive || child.active_) child.CollectInSubtree<T>(includeInactive, out);
    }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    return FirstInSubtree<T>(includeInactive);
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    CollectInSubtree<T>(includeInactive, out);
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Object* o = this; o; o = o->Parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace wk
