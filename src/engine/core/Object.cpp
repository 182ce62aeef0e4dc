/*
 * Keeps a scene object's components and active state in line with the transform tree. An object
 * counts as active only while it and all its ancestors are, so switching one object walks down its
 * subtree and tells the components there. Attaching a component sets the owner and the cached
 * behaviour pointer that the message and activation code rely on. Parent and child lookups go
 * through the transforms, which hold the links.
 */
#include "engine/core/Object.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace wk {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name; }

Object::Object(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine), transform_(*this) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->Parent())
        if (!o->active_) return false;
    return true;
}

Object* Object::Parent() const {
    Transform* p = transform_.Parent();
    return p ? &p->object() : nullptr;
}

bool Object::persistent() const {
    // Only the root's scene name counts, so everything below a persistent root is persistent,
    // whatever its own scene_ says.
    const Object* root = &transform_.Root().object();
    return root->scene_ == "DontDestroyOnLoad";
}

void Object::MarkPersistent() {
    // Detaching makes this object its own root; below a parent, the scene name set next would not
    // be consulted.
    transform_.SetParent(nullptr, true);
    scene_ = "DontDestroyOnLoad";
}

Component* Object::Attach(std::unique_ptr<Component> c) {
    // The owner must be set before OnAttach runs, because the component's transform(), engine()
    // and name() go through object_.
    c->object_ = this;
    c->behaviour_ = dynamic_cast<Behaviour*>(c.get());
    hasBehaviours_ = hasBehaviours_ || c->behaviour_;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    raw->OnAttach();
    engine_->OnComponentAdded(*raw);
    return raw;
}

Object* Object::FindChild(const std::string& path) const {
    Transform* t = transform_.Find(path);
    return t ? &t->object() : nullptr;
}

void Object::SendMessage(const std::string& message, const MessageArg& arg) {
    if (!activeInHierarchy()) return;
    // The count is taken up front, so components that a handler adds do not get this message; the
    // second bound covers a list that shrinks meanwhile.
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Behaviour* b = components_[i]->behaviour_;
        if (b && b->HasMessage(message)) Engine::Guard(message.c_str(), *b, [&] { b->CallMessage(message, arg); });
    }
}

bool Object::HasMessage(const std::string& message) const {
    for (const auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->HasMessage(message)) return true;
    return false;
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    // Read before the flag changes. Below an inactive parent the state is false both before and
    // after, so no notice goes out.
    bool was = activeInHierarchy();
    active_ = active;
    engine_->NoteActivityChange();
    NotifyActiveChanged(was);
}

void Object::OnParentChanged() {
    engine_->NoteActivityChange();
    // The old state is not known here, so its opposite is passed and the walk always runs;
    // enabledNotified_ keeps OnEnable and OnDisable from repeating.
    NotifyActiveChanged(!activeInHierarchy());
}

// Brings OnEnable/OnDisable and the components' notices in line with the
// subtree's new state. `wasActive` is the state before the change.
void Object::NotifyActiveChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->active_ && o != this) continue;  // its subtree keeps its own (inactive) state
        for (auto& c : o->components_) {
            c->OnHierarchyActiveChanged(now);
            if (Behaviour* b = c->behaviour_) {
                bool want = b->awoken_ && now && b->enabled_;
                // The flag is flipped before the hook is called, so a nested activity change
                // inside the hook does not send the same notice twice.
                if (want && !b->enabledNotified_) {
                    b->enabledNotified_ = true;
                    Engine::Guard("OnEnable", *b, [b] { b->OnEnable(); });
                } else if (!want && b->enabledNotified_) {
                    b->enabledNotified_ = false;
                    Engine::Guard("OnDisable", *b, [b] { b->OnDisable(); });
                }
            }
        }
        engine_->OnActiveChanged(*o, now);
        for (Transform* t : o->transform_.Children()) stack.push_back(&t->object());
    }
}

}  // namespace wk
