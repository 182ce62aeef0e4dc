#include "game/data/Localize.h"

#include "game/audio/GlobalAudio.h"
#include "game/data/Scripts.h"

namespace wk::game {

std::string Localize(const std::string& aKey) { return aKey; }

void PlayInterfaceSound(const std::string& aName) {
    if (GlobalAudio* audio = Scripts::audioManager.get()) audio->PlaySFX(aName);
}

}  // namespace wk::game
