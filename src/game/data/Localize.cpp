/*
 * Two thin helpers that tolerate missing subsystems: without an active engine or a Localization
 * table the key comes back unchanged, and without an audio manager a sound request does nothing.
 */
#include "game/data/Localize.h"

#include "engine/core/Engine.h"
#include "engine/ui/Localization.h"
#include "game/audio/GlobalAudio.h"
#include "game/data/Scripts.h"

namespace wk::game {

std::string Localize(const std::string& aKey) {
    if (!Engine::HasActive()) return aKey;
    const auto* table = Engine::Active().Get<Localization>();
    return table ? table->Get(aKey) : aKey;
}

void PlayInterfaceSound(const std::string& aName) {
    if (GlobalAudio* audio = Scripts::audioManager.get()) audio->PlaySFX(aName);
}

}  // namespace wk::game
