/*
 * Records voices in a map without playing them; ids count up from 1, StartVoice returns 0 when
 * full or without a clip, and updates to unknown ids are ignored.
 */
#include "engine/audio/NullAudioDevice.h"

namespace wk {

VoiceId NullAudioDevice::StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                                    float offset) {
    if (!clip || static_cast<int>(voices_.size()) >= maxVoices_) return 0;
    VoiceId id = next_++;
    voices_[id] = Voice{clip, params, offset};
    return id;
}

void NullAudioDevice::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.params = params;
}

}  // namespace wk
