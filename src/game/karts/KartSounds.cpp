/*
 * Hands a kart's sound request to the installed sink if there is one, and otherwise to the audio
 * manager, where the request's kind picks the call.
 */
#include "game/karts/KartSounds.h"

#include "game/audio/GlobalAudio.h"
#include "game/data/Scripts.h"

namespace wk::game {

std::function<void(const KartSound&)> KartSounds::sink;

void KartSounds::Play(const KartSound& aSound) {
    if (sink) {
        sink(aSound);
        return;
    }
    // Without an audio manager the request is dropped, so callers need no check of their own.
    GlobalAudio* audio = Scripts::audioManager.get();
    if (!audio) return;
    switch (aSound.kind) {
        case KartSound::Kind::Flat: audio->PlaySFX(aSound.name); break;
        case KartSound::Kind::Placed:
            if (aSound.set.empty()) audio->PlaySFX3D(aSound.name, aSound.boundTo);
            else audio->PlaySFX3D(aSound.name, aSound.boundTo, aSound.set);
            break;
        case KartSound::Kind::MusicVolume: audio->SetMusicVolume(aSound.name, aSound.volume); break;
        case KartSound::Kind::StopAllEffects: audio->StopAllSFX(); break;
    }
}

}  // namespace wk::game
