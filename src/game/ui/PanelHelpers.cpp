/*
 * Wraps the lookups panels do all the time so that callers can chain them without null checks:
 * Child, LabelOf and the setters take a null object and pass the absence on.
 */
#include "game/ui/PanelHelpers.h"

#include "engine/core/Engine.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiLocalize.h"
#include "engine/ui/UiSprite.h"

namespace wk::game::panel {

void Show(Object* anObject, bool aShown) {
    if (anObject) anObject->SetActive(aShown);
}

// Asks for the state in the hierarchy, so an active object under a hidden parent does not count as
// shown.
bool Shown(const Ref<Object>& anObject) { return anObject && anObject->activeInHierarchy(); }

Object* Child(Object* aParent, const std::string& aPath) { return aParent ? aParent->FindChild(aPath) : nullptr; }

void SetSprite(Object* anObject, const std::string& aSprite) {
    if (auto* s = anObject ? anObject->GetComponent<UiSprite>() : nullptr) s->SetSprite(aSprite);
}

UiLabel* LabelOf(Object* anObject) { return anObject ? anObject->GetComponent<UiLabel>() : nullptr; }

void SetText(Object* anObject, const std::string& aText) {
    if (UiLabel* l = LabelOf(anObject)) l->SetText(aText);
}

std::string Localized(const std::string& aKey) {
    // Without an active engine there is no table to ask, and the key itself serves as the text.
    if (!Engine::HasActive()) return aKey;
    return Localization::Of(Engine::Active()).Get(aKey);
}

void SetTextKey(Object* anObject, const std::string& aKey) {
    if (!anObject) return;
    // The follower gets the new key as well, so that it does not hold on to the old one after the
    // text has changed.
    if (auto* follow = anObject->GetComponent<UiLocalize>()) follow->key = aKey;
    SetText(anObject, Localized(aKey));
}

}  // namespace wk::game::panel
