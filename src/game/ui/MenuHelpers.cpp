/*
 * Reads and sets widgets through their objects and tells whether a fade is about to leave the
 * panel. Null objects and missing widgets are passed over, so a failed FindChild can be handed in
 * unchecked. Nothing is kept between calls.
 */
#include "game/ui/MenuHelpers.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTexture.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/data/Localize.h"
#include "game/ui/FadeScript.h"
#include "game/ui/HoldFade.h"

namespace wk::game::menu {

// An absent label and an empty one both give "".
std::string TextOf(Object* anObject) {
    auto* label = anObject ? anObject->GetComponent<UiLabel>() : nullptr;
    return label ? label->text() : std::string();
}

void SetTexture(Object* anObject, const std::shared_ptr<Asset>& aTexture) {
    auto* widget = anObject ? anObject->GetComponent<UiTexture>() : nullptr;
    // A null asset or one that is not a Texture leaves the current picture in place.
    if (auto texture = std::dynamic_pointer_cast<Texture>(aTexture); widget && texture) widget->mainTexture = texture;
}

void DressLoadingScreen(Object* aLoaderPanel) {
    if (!aLoaderPanel) return;
    SetTexture(aLoaderPanel->FindChild("TrackImageTexture"),
               Loader::LoadTexture("Shared", "TrackImages/" + Data::track + "_Texture"));
    SetText(aLoaderPanel->FindChild("TrackName"), Localize(Data::track));
}

bool Listed(const std::vector<std::string>& aList, const std::string& aName) {
    return std::find(aList.begin(), aList.end(), aName) != aList.end();
}

// Writes false as well as true, so an earlier main button loses its mark; a null aMain clears the
// mark on every button given.
void MarkMainButton(std::span<const Ref<Object>> aButtons, const Object* aMain) {
    for (const Ref<Object>& b : aButtons)
        if (auto* button = b ? b->GetComponent<UiButton>() : nullptr) button->focusFirst = b.get() == aMain;
}

// A fade counts as leaving when its finishing call is neither empty nor "DestroyMe", which only
// ends the fade itself. With a HoldFade present, its stored call is judged first: a hold storing
// "QuitGame" counts, whatever the tween calls.
bool LeavingFadeRunning() {
    if (!Engine::HasActive()) return false;
    Object* panel = Engine::Active().Find(FadeScript::kPanel);
    if (!panel) return false;
    for (Transform* t : panel->transform().Children()) {
        Object& fade = t->object();
        if (!fade.activeSelf()) continue;
        // A hold passes the fade's own notice on at its end.
        auto* hold = fade.GetComponent<HoldFade>();
        for (UiTween* tween : fade.GetComponents<UiTween>()) {
            if (!tween->enabled()) continue;
            const std::string& m = hold && !hold->fadeTweenCall.empty() ? hold->fadeTweenCall : tween->callWhenFinished;
            if (!m.empty() && m != "DestroyMe") return true;
        }
    }
    return false;
}

}  // namespace wk::game::menu
