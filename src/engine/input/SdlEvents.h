#pragma once
// The SDL side of the input service: include this where SDL events are
// polled and pass each one to Input::HandleSdlEvent.
//
// Controllers open themselves on SDL_CONTROLLERDEVICEADDED (SDL sends one for
// every pad present when its game-controller subsystem starts) and close on
// removal; CloseControllers closes the rest before SDL shuts down.
#include <SDL.h>

#include "engine/input/Input.h"

namespace wk {

void CloseControllers(Input& input);

// The key code of an SDL key, -1 for keys without a name.
int KeyCodeFromSdl(SDL_Keycode sym, SDL_Scancode scancode);

}  // namespace wk
