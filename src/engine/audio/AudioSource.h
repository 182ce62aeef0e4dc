#pragma once
// Plays one clip from its object's place. Every field may change at any
// time; the audio system reads them at the end of each frame. Without an
// audio system the source still keeps its settings and play state.
#include <memory>

#include "engine/core/Component.h"

namespace wk {

class AudioClip;
class AudioSystem;

enum class RolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    // 0 is the most important; the least important give way when voices run out.
    int priority = 128;
    float dopplerLevel = 1;
    // 0 flat (heard as if at the listener), 1 fully placed in the world.
    // New sources are flat; sounds placed on objects set 1.
    float panLevel = 0;
    // Degrees (0 to 360) over which a placed sound is spread around the listener.
    float spread = 0;
    float minDistance = 1;
    float maxDistance = 500;
    RolloffMode rolloffMode = RolloffMode::Logarithmic;

    // From the start of the clip.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Place in the clip in seconds; with a loop it wraps.
    float time() const;
    void SetTime(float seconds);
    // Removes this component once `seconds` of clip (loops counted) have played.
    void RemoveAfterPlaying(float seconds) { removeAfter_ = seconds; }
    float removeAfter() const { return removeAfter_; }
    // Seconds of clip played since Play, loops counted.
    double played() const { return played_; }

    // The audio system's per-frame step: `dt` real seconds pass.
    void Advance(float dt);

    void OnAttach() override;
    void OnDetach() override;

private:
    friend class AudioSystem;
    bool playing_ = false;
    double played_ = 0;
    float removeAfter_ = -1;
    bool restart_ = false;  // the voice must start again from `time()`
    AudioSystem* system_ = nullptr;
};

}  // namespace wk
