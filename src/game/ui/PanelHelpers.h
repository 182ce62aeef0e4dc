#pragma once
// Small helpers the interface's panels share: showing and hiding objects,
// finding children by path, and setting a child's sprite or text. Each does
// nothing when the object is missing.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace wk {
class UiLabel;
}

namespace wk::game::panel {

void Show(Object* anObject, bool aShown);
inline void Show(const Ref<Object>& anObject, bool aShown) { Show(anObject.get(), aShown); }
bool Shown(const Ref<Object>& anObject);
Object* Child(Object* aParent, const std::string& aPath);
void SetSprite(Object* anObject, const std::string& aSprite);
UiLabel* LabelOf(Object* anObject);
void SetText(Object* anObject, const std::string& aText);
// The localized text of a key in the current language.
std::string Localized(const std::string& aKey);
// The label shows the text of aKey, also where it follows a key of its own.
void SetTextKey(Object* anObject, const std::string& aKey);

}  // namespace wk::game::panel
