#pragma once
// Building the interface's panels from their layouts in assets/ui, and
// finding the children a panel cannot do without (their absence is a
// content error naming the layout and the path).
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"

namespace wk {
class Engine;
}

namespace wk::content {

// The layout assets/ui/<aName>.txt (its set of the same name) under aRoot.
Object* Layout(Engine& anEngine, Object* aRoot, const std::string& aName);
Object* Need(Object* aParent, const std::string& aPath);
// Lets keys press a button: aKey on its release (empty: none), Return when
// aReturn, and the controller button aPadButton ("a", "b", ...; empty:
// none) on any controller.
void AddKeys(Object* aButton, const std::string& aKey, bool aReturn, const std::string& aPadButton);

template <class T>
T* NeedComponent(Object* aParent, const std::string& aPath) {
    T* c = Need(aParent, aPath)->GetComponent<T>();
    if (!c) throw std::runtime_error("interface layout " + aParent->name + ": " + aPath + " is not the right widget");
    return c;
}

}  // namespace wk::content
