#pragma once
// Helpers of the menu's panels: showing objects, a child's text and
// texture, and whether a fade that leaves the current panel is running.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/ui/PanelHelpers.h"

namespace wk {
class Asset;
}

namespace wk::game::menu {

using panel::SetSprite;
using panel::SetText;
using panel::Show;
// The text of the object's label; empty without one.
std::string TextOf(Object* anObject);
// The texture widget of the object shows the texture asset (nothing when either is missing).
void SetTexture(Object* anObject, const std::shared_ptr<Asset>& aTexture);
// The loading screen shows the picture and the name of Data::track.
void DressLoadingScreen(Object* aLoaderPanel);
// A fade under "FadePanel" is on its way to a scene change or the loading screen.
bool LeavingFadeRunning();
// Whether the progression list holds the name.
bool Listed(const std::vector<std::string>& aList, const std::string& aName);
// Of a selection panel's buttons, aMain (none when null) is the one the
// keyboard focus starts on.
void MarkMainButton(std::span<const Ref<Object>> aButtons, const Object* aMain);

}  // namespace wk::game::menu
