/*
 * Builds a panel from its layout file, looks up the children it must have and ties keys to its
 * buttons. Need throws when a path finds nothing, so callers use its result without a null check.
 * AddKeys adds a new KeyButton at each call.
 */
#include "content/ui/PanelLayout.h"

#include "content/GameContent.h"
#include "game/input/KeyButton.h"
#include "game/ui/UiLayout.h"

namespace wk::content {

Object* Layout(Engine& anEngine, Object* aRoot, const std::string& aName) {
    return game::UiLayout::BuildFile(anEngine, AssetsDir() + "/ui/" + aName + ".txt", aRoot);
}

Object* Need(Object* aParent, const std::string& aPath) {
    Object* o = aParent->FindChild(aPath);
    if (!o) throw std::runtime_error("interface layout " + aParent->name + " has no " + aPath);
    return o;
}

void AddKeys(Object* aButton, const std::string& aKey, bool aReturn, const std::string& aPadButton) {
    auto* k = aButton->AddComponent<game::KeyButton>();
    k->stringKey = !aKey.empty();
    if (!aKey.empty()) k->key = aKey;
    k->returnKey = aReturn;
    k->padButton = aPadButton;
}

}  // namespace wk::content
