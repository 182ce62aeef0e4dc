/*
 * Turns registered sources into device voices once per frame. EndFrame places the ears, advances
 * the active sources, mixes the playing ones through SpatialMix, ranks them, and then stops,
 * updates or starts voices to match. Components register themselves by raw pointer, so each must
 * unregister before it dies. The device is opened on first use unless one was passed in.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SpatialMix.h"

namespace wk {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(engine), device_(std::move(device)) {}

AudioSystem::AudioSystem(Engine& engine, AudioOutput output) : engine_(engine), output_(output) {}

AudioDevice& AudioSystem::device() {
    if (!device_) {
        AudioOutput output = output_;
        // Auto is settled once, at the first call; a later change of the engine's rendering flag
        // does not reopen the device.
        if (output == AudioOutput::Auto) output = engine_.rendering ? AudioOutput::System : AudioOutput::None;
        device_ = OpenAudioDevice(output);
    }
    return *device_;
}

AudioSystem::~AudioSystem() {
    for (Entry& t : sources_) {
        // Uses device_ directly, because device() could open an output during shutdown. Clearing
        // system_ keeps a component that outlives this service from calling back into it.
        if (t.voice && device_) device_->StopVoice(t.voice);
        t.source->system_ = nullptr;
    }
    for (AudioListener* l : listeners_) l->system_ = nullptr;
}

AudioSystem& AudioSystem::Install(Engine& engine, AudioOutput output) {
    return engine.AddService<AudioSystem>(engine, output);
}

void AudioSystem::Register(AudioSource& source) {
    Entry e;
    e.source = &source;
    sources_.push_back(e);
}

void AudioSystem::Unregister(AudioSource& source) {
    auto it = std::find_if(sources_.begin(), sources_.end(), [&](const Entry& t) { return t.source == &source; });
    if (it == sources_.end()) return;
    if (it->voice) device().StopVoice(it->voice);
    sources_.erase(it);
}

void AudioSystem::Register(AudioListener& listener) { listeners_.push_back(&listener); }

void AudioSystem::Unregister(AudioListener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
}

AudioListener* AudioSystem::listener() const {
    for (AudioListener* l : listeners_)
        if (l->object().activeInHierarchy()) return l;
    return nullptr;
}

VoiceId AudioSystem::VoiceOf(const AudioSource& source) const {
    for (const Entry& t : sources_)
        if (t.source == &source) return t.voice;
    return 0;
}

void AudioSystem::EndFrame() {
    AudioDevice& out = device();
    const float dt = engine_.time().unscaledDeltaTime;

    Ears ears;
    if (AudioListener* l = listener()) {
        ears.position = l->transform().Position();
        ears.rotation = l->transform().Rotation();
        // Needs a position from an earlier frame and a nonzero dt, which avoids both a false jump
        // in speed and a division by zero.
        if (earsKnown_ && dt > 0) ears.velocity = (ears.position - earsLastPosition_) / dt;
        earsLastPosition_ = ears.position;
        earsKnown_ = true;
    }

    // The index points into sources_, so that list must not change from here on; advancing, which
    // may remove entries, is finished before any index is taken.
    struct Heard {
        size_t index;
        VoiceParams params;
    };
    std::vector<Heard> heard;
    // Advancing may remove a source; work on a copy of the list.
    std::vector<AudioSource*> order;
    for (const Entry& t : sources_) order.push_back(t.source);
    for (AudioSource* s : order) {
        if (s->object().activeInHierarchy()) s->Advance(dt);
    }
    for (size_t i = 0; i < sources_.size(); ++i) {
        Entry& t = sources_[i];
        AudioSource& s = *t.source;
        Emitter emitter;
        emitter.position = s.transform().Position();
        if (t.moved && dt > 0) emitter.velocity = (emitter.position - t.lastPosition) / dt;
        // Recorded for silent sources too, so one that starts later gets its velocity from the
        // last frame's movement and not from a stale place.
        t.lastPosition = emitter.position;
        t.moved = true;
        if (!s.isPlaying() || !s.object().activeInHierarchy() || !s.clip) continue;
        VoiceParams p = SpatialMix(s, emitter, ears);
        p.gain *= std::clamp(AudioListener::volume, 0.0f, 1.0f);
        if (p.gain <= 0) continue;
        heard.push_back(Heard{i, p});
    }
    // Lower priority numbers come first, then louder gains. With two voices, sources of (priority,
    // gain) (128, 0.2), (128, 0.9) and (0, 0.1) keep the third and the second.
    std::stable_sort(heard.begin(), heard.end(), [&](const Heard& a, const Heard& b) {
        int pa = sources_[a.index].source->priority, pb = sources_[b.index].source->priority;
        return pa != pb ? pa < pb : a.params.gain > b.params.gain;
    });
    size_t voices = static_cast<size_t>(std::max(0, out.MaxVoices()));
    if (heard.size() > voices) heard.resize(voices);

    std::vector<const VoiceParams*> paramsOf(sources_.size(), nullptr);
    // These pointers refer into heard, which must not be resized or reordered after this.
    for (const Heard& h : heard) paramsOf[h.index] = &h.params;
    // Silence first, so that freed voices can start the newly heard.
    for (size_t i = 0; i < sources_.size(); ++i) {
        Entry& t = sources_[i];
        if (t.voice && (!paramsOf[i] || t.source->restart_)) {
            out.StopVoice(t.voice);
            t.voice = 0;
        }
    }
    for (size_t i = 0; i < sources_.size(); ++i) {
        Entry& t = sources_[i];
        t.source->restart_ = false;
        if (!paramsOf[i]) continue;
        // A source that lost its voice resumes at its current time, as Advance went on counting. A
        // failed start leaves voice at 0 and is tried again next frame.
        if (t.voice) out.UpdateVoice(t.voice, *paramsOf[i]);
        else t.voice = out.StartVoice(t.source->clip, *paramsOf[i], t.source->time());
    }
    out.Commit();
}

}  // namespace wk
