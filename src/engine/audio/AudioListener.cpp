/*
 * Registers the listener with the engine's AudioSystem on attach and unregisters on detach, doing
 * neither without that service.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace wk {

float AudioListener::volume = 1;

void AudioListener::OnAttach() {
    system_ = engine().Get<AudioSystem>();
    if (system_) system_->Register(*this);
}

void AudioListener::OnDetach() {
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

}  // namespace wk
