#include "game/data/StartUpAudio.h"

#include "engine/core/Engine.h"

namespace wk::game {

Object* CreateGameAudioObject(Engine& anEngine) {
    Object* audio = anEngine.CreateObject("GameAudio");
    return audio;
}

}  // namespace wk::game

namespace wk::game {
void MuteSoundEffects(bool) {}
void StopAllSoundEffects() {}
}  // namespace wk::game
