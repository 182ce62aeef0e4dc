#pragma once
// Base of everything attached to an object. Engine services (renderers,
// bodies, sources) hook OnAttach/OnDetach to register themselves.
#include <string>

#include "engine/core/Ref.h"

namespace wk {

class Object;
class Transform;
class Engine;
class Behaviour;

class Component : public Tracked {
public:
    ~Component() override = default;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    // This component as a behaviour, or null (found once when attached).
    Behaviour* asBehaviour() const { return behaviour_; }

    // Right after the component is added; its object exists, siblings may not.
    virtual void OnAttach() {}
    // Before the component is removed with its object or on its own.
    virtual void OnDetach() {}
    // The object's active-in-hierarchy state changed.
    virtual void OnHierarchyActiveChanged(bool active) {}

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    // This component as a behaviour, found once when it is attached.
    Behaviour* behaviour_ = nullptr;
    bool destroyRequested_ = false;
};

}  // namespace wk
