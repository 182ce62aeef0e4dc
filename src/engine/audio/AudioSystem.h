#pragma once
// The engine's audio service. At the end of every frame it advances each
// playing source by the real frame time, lets sources follow their
// objects (place and velocity, measured from frame to frame), and hands
// the most important audible sources to the device as voices.
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace wk {

class AudioSource;
class AudioListener;

class AudioSystem : public Service {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
    // Opens the device for `output` at the first frame, when the engine
    // knows whether it draws (see AudioOutput::Auto).
    AudioSystem(Engine& engine, AudioOutput output);
    ~AudioSystem() override;

    // Adds the service with the device for `output` (see OpenAudioDevice).
    static AudioSystem& Install(Engine& engine, AudioOutput output);

    AudioDevice& device();
    void EndFrame() override;

    // The listener that hears, or nullptr.
    AudioListener* listener() const;
    // The device voice a source sounds on, 0 when it is not heard.
    VoiceId VoiceOf(const AudioSource& source) const;
    size_t SourceCount() const { return sources_.size(); }

    // Called by the components themselves.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);

private:
    struct Entry {
        AudioSource* source = nullptr;
        VoiceId voice = 0;
        Vec3 lastPosition;
        bool moved = false;  // lastPosition is known
    };
    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    AudioOutput output_ = AudioOutput::None;
    std::vector<Entry> sources_;
    std::vector<AudioListener*> listeners_;
    Vec3 earsLastPosition_;
    bool earsKnown_ = false;
};

}  // namespace wk
