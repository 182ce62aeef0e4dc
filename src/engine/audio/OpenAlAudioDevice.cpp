/*
 * Plays voices on a fixed pool of OpenAL sources, one per slot. StartVoice takes a free slot and
 * either attaches a whole-clip buffer, cached by clip id and shared between voices, or queues
 * short pieces that Commit keeps refilling. A slot is free when its voice is 0, and it holds its
 * clip while sounding, so a cached buffer outlives its use. Commit must therefore run regularly,
 * both to feed streams and to release buffers of clips that are gone.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#if !defined(__EMSCRIPTEN__)
#include <AL/alext.h>  // the browser's OpenAL has no extensions
#endif

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

namespace wk {

namespace {
constexpr int kWantedVoices = 64;
constexpr int kStereoVoices = 4;  // of them, for stereo clips (the music)
// Clips longer than this are streamed, in pieces of a quarter second.
constexpr float kStreamAboveSeconds = 12.0f;
constexpr float kStreamPieceSeconds = 0.25f;
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    // No effect sends: each voice would keep mixing state for them.
    const ALCint attributes[] = {ALC_MONO_SOURCES, kWantedVoices - kStereoVoices, ALC_STEREO_SOURCES, kStereoVoices,
#if defined(ALC_MAX_AUXILIARY_SENDS)
                                 ALC_MAX_AUXILIARY_SENDS, 0,
#endif
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    // Each failure undoes what was already opened, context before device, and returns null so that
    // the caller can fall back.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
    d->device_ = device;
    d->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    d->name_ = name ? name : "OpenAL";
    // Distance and Doppler are already in the gain and pitch handed over, so OpenAL's own versions
    // are turned off to avoid applying them twice.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    for (int i = 0; i < kWantedVoices; ++i) {
        ALuint source = 0;
        // Reading the error clears it, so the check after the call reports that call alone. The
        // pool ends at the first source that cannot be made and may hold fewer than kWantedVoices.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        d->slots_.push_back(Slot{source, 0, nullptr});
    }
    return d;
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // Order matters: OpenAL will not delete a buffer still attached to a source, and all these
    // calls need the context, which goes last along with its device.
    for (Slot& s : slots_) {
        StopSource(s);
        alDeleteSources(1, &s.source);
        if (s.streamBuffers[0]) alDeleteBuffers(kStreamBuffers, s.streamBuffers);
    }
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

OpenAlAudioDevice::Slot* OpenAlAudioDevice::Find(VoiceId voice) {
    for (Slot& s : slots_)
        if (s.voice == voice && voice != 0) return &s;
    return nullptr;
}

// Returns the clip's shared buffer, uploading it on first use, or 0 on failure. The cache key is
// the clip id, since an address could be reused by a later clip.
unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip->id());
    if (it != buffers_.end()) return it->second.buffer;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    // A clip backed by a source but short enough not to be streamed is read whole here; one in
    // memory is uploaded without a copy.
    const std::vector<int16_t> copy = clip->streamed() ? clip->CopySamples() : std::vector<int16_t>();
    const auto& pcm = clip->streamed() ? copy : clip->samples();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // The cache does not keep the clip alive; Commit deletes the buffer once the clip has expired.
    buffers_[clip->id()] = Buffer{clip, buffer};
    return buffer;
}

void OpenAlAudioDevice::Apply(unsigned source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, std::max(0.0f, p.gain));
    // OpenAL accepts only pitches above zero, so a pitch of 0 plays at 0.01.
    alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 8.0f));
    // Listener space is left-handed with +z ahead; OpenAL looks down -z.
    alSource3f(source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
#if defined(AL_SOURCE_RADIUS)
    alSourcef(source, AL_SOURCE_RADIUS, std::max(0.0f, p.radius));
#endif
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

VoiceId OpenAlAudioDevice::StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                                      float offset) {
    if (!clip || clip->frames() == 0) return 0;
    Slot* slot = nullptr;
    for (Slot& s : slots_)
        if (s.voice == 0) { slot = &s; break; }
    if (!slot) return 0;
    StopSource(*slot);
    // The slot's voice stays 0 until the very end, so each early return leaves the slot free and
    // only has to drop the clip.
    slot->clip = clip;
    slot->streamed = clip->length() > kStreamAboveSeconds;
    slot->loop = params.loop;
    if (slot->streamed) {
        if (!slot->streamBuffers[0]) {
            alGetError();
            alGenBuffers(kStreamBuffers, slot->streamBuffers);
            if (alGetError() != AL_NO_ERROR) {
                // The first entry doubles as the mark that the set exists; zeroing all of them
                // makes the next streamed clip on this slot try again.
                std::fill(std::begin(slot->streamBuffers), std::end(slot->streamBuffers), 0u);
                slot->clip.reset();
                return 0;
            }
        }
        Apply(slot->source, params);
        alSourcei(slot->source, AL_LOOPING, AL_FALSE);  // the stream loops by itself
        StartStream(*slot, offset);
    } else {
        unsigned buffer = BufferFor(clip);
        if (!buffer) {
            slot->clip.reset();
            return 0;
        }
        alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(slot->source, params);
        // OpenAL rejects an offset at or past the end, so a start at 2 seconds in a 2 second clip
        // becomes 1.998. The buffer must be attached first, as the offset refers to it.
        if (offset > 0) alSourcef(slot->source, AL_SEC_OFFSET, std::min(offset, clip->length() * 0.999f));
    }
    alSourcePlay(slot->source);
    slot->voice = next_++;
    return slot->voice;
}

void OpenAlAudioDevice::StopSource(Slot& slot) {
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);  // also unqueues every streamed buffer
}

// Queues the next piece and moves nextFrame on, or returns false at the end of a clip that does
// not loop. At 44100 Hz a piece is 11025 frames, or 22050 stereo samples. The last piece before
// the end may be shorter, and a loop wraps on the call after it.
bool OpenAlAudioDevice::FillStream(Slot& slot, unsigned buffer) {
    const AudioClip& clip = *slot.clip;
    const size_t frames = clip.frames(), channels = static_cast<size_t>(clip.channels());
    const size_t piece = std::max<size_t>(1, static_cast<size_t>(clip.sampleRate() * kStreamPieceSeconds));
    if (slot.nextFrame >= frames) {
        if (!slot.loop) return false;
        slot.nextFrame = 0;
    }
    const size_t count = std::min(piece, frames - slot.nextFrame);
    pieceSamples_.resize(count * channels);
    // A live read may give silence when the source is not ready; nextFrame advances all the same,
    // so the stream keeps its place in time.
    clip.ReadSamples(slot.nextFrame * channels, pieceSamples_.size(), pieceSamples_.data(), true);
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pieceSamples_.data(),
                 static_cast<ALsizei>(pieceSamples_.size() * sizeof(int16_t)), clip.sampleRate());
    alSourceQueueBuffers(slot.source, 1, &buffer);
    slot.nextFrame += count;
    return true;
}

void OpenAlAudioDevice::StartStream(Slot& slot, float offset) {
    const size_t frames = slot.clip->frames();
    // Relies on StartVoice having refused empty clips, since frames - 1 would wrap around at zero.
    // An offset of 3 seconds at 44100 Hz starts at frame 132300.
    slot.nextFrame = std::min(frames - 1, static_cast<size_t>(std::max(0.0f, offset) * slot.clip->sampleRate()));
    slot.ended = false;
    for (unsigned buffer : slot.streamBuffers)
        if (!FillStream(slot, buffer)) {
            // Little clip left may fill only some of the buffers; the rest stay unqueued.
            slot.ended = true;
            break;
        }
}

void OpenAlAudioDevice::RefillStream(Slot& slot) {
    ALint processed = 0;
    alGetSourcei(slot.source, AL_BUFFERS_PROCESSED, &processed);
    // Only buffers that have finished playing can be unqueued and refilled. Once the clip has
    // ended, the pieces still queued simply play out.
    for (; processed > 0 && !slot.ended; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(slot.source, 1, &buffer);
        if (!FillStream(slot, buffer)) slot.ended = true;
    }
    // A stall longer than the queued pieces (a slow frame) stops the source: go on.
    ALint state = 0, queued = 0;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    alGetSourcei(slot.source, AL_BUFFERS_QUEUED, &queued);
    // The played pieces were unqueued above, so playing again starts with fresh ones. The ended
    // test keeps a finished clip from sounding its last pieces again.
    if (state == AL_STOPPED && !slot.ended && queued > 0) alSourcePlay(slot.source);
}

void OpenAlAudioDevice::UpdateVoice(VoiceId voice, const VoiceParams& params) {
    Slot* s = Find(voice);
    if (!s) return;
    Apply(s->source, params);
    if (s->streamed) {
        s->loop = params.loop;
        // Apply has just set OpenAL's looping flag from params, which would repeat the few queued
        // pieces; FillStream does the looping through slot.loop.
        alSourcei(s->source, AL_LOOPING, AL_FALSE);
    }
}

// The buffer is detached before the clip is let go, so that Commit can delete it if this was the
// clip's last owner.
void OpenAlAudioDevice::StopVoice(VoiceId voice) {
    Slot* s = Find(voice);
    if (!s) return;
    StopSource(*s);
    s->voice = 0;
    s->clip.reset();
    s->streamed = false;
}

void OpenAlAudioDevice::Commit() {
    for (Slot& s : slots_)
        if (s.voice && s.streamed) RefillStream(s);
    // Clips that are gone and no longer played give their buffers back.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Never returns null, which AudioSystem::device() relies on when it dereferences the result.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioOutput output) {
    if (output == AudioOutput::System) {
        if (auto d = OpenAlAudioDevice::Open()) {
            Log::Message("Audio output: " + d->Name() + " (" + std::to_string(d->MaxVoices()) + " voices)");
            return d;
        }
        Log::Message("Audio output: no device found, running silent");
    }
    return std::make_unique<NullAudioDevice>();
}

}  // namespace wk
