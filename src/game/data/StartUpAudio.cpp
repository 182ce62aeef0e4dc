/*
 * Builds the audio object and offers two switches that reach its GlobalAudio through
 * Scripts::audioManager. While that reference is empty, as before CreateGameAudioObject has run,
 * the switches do nothing.
 */
#include "game/data/StartUpAudio.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "game/audio/GlobalAudio.h"
#include "game/data/Scripts.h"

namespace wk::game {

Object* CreateGameAudioObject(Engine& anEngine) {
    Object* audio = anEngine.CreateObject("GameAudio");
    audio->AddComponent<AudioListener>();
    Scripts::audioManager = audio->AddComponent<GlobalAudio>();
    return audio;
}

void MuteSoundEffects(bool aMute) {
    if (GlobalAudio* audio = Scripts::audioManager.get()) audio->MuteSFX(aMute);
}

void StopAllSoundEffects() {
    if (GlobalAudio* audio = Scripts::audioManager.get()) audio->StopAllSFX();
}

}  // namespace wk::game
