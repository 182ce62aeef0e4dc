#pragma once
// Silent output for headless runs and tests. It keeps the voices it was
// given, so a test can see what would have been heard.
#include <map>

#include "engine/audio/AudioDevice.h"

namespace wk {

class NullAudioDevice : public AudioDevice {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        float offset = 0;
    };

    explicit NullAudioDevice(int maxVoices = 64) : maxVoices_(maxVoices) {}
    std::string Name() const override { return "null"; }
    int MaxVoices() const override { return maxVoices_; }
    VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params, float offset) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override { voices_.erase(voice); }

    const std::map<VoiceId, Voice>& Voices() const { return voices_; }

private:
    int maxVoices_;
    VoiceId next_ = 1;
    std::map<VoiceId, Voice> voices_;
};

}  // namespace wk
