#pragma once
namespace wk {
class Engine;
class Object;
}  // namespace wk

namespace wk::game {

// The "GameAudio" object: the audio listener and the audio manager,
// registered as Scripts::audioManager.
Object* CreateGameAudioObject(Engine& anEngine);
// Sound-effect switches of the audio manager, when there is one.
void MuteSoundEffects(bool aMute);
void StopAllSoundEffects();

}  // namespace wk::game
