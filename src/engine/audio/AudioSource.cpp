/*
 * Keeps a source's play state as seconds of clip consumed, independent of any device voice. Play,
 * Stop and SetTime only set fields and raise restart_, which AudioSystem acts on at the end of the
 * frame.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace wk {

void AudioSource::Play() {
    playing_ = clip != nullptr;
    played_ = 0;
    restart_ = true;
}

void AudioSource::Stop() {
    playing_ = false;
    played_ = 0;
    restart_ = true;
}

float AudioSource::time() const {
    if (!clip || clip->length() <= 0) return 0;
    double len = clip->length();
    // With 7 seconds played of a 3 second clip, a loop reports 1 and a single play reports 3.
    if (loop) return static_cast<float>(std::fmod(played_, len));
    return static_cast<float>(std::min(played_, len));
}

void AudioSource::SetTime(float seconds) {
    played_ = std::max(0.0f, seconds);
    restart_ = true;
}

void AudioSource::Advance(float dt) {
    if (!playing_ || !clip) {
        playing_ = false;
        return;
    }
    // Half a second at pitch 2 consumes one second of clip; a negative pitch counts as zero.
    played_ += static_cast<double>(dt) * std::max(0.0f, pitch);
    if (removeAfter_ >= 0 && played_ >= removeAfter_) {
        playing_ = false;
        engine().Destroy(this);
        return;
    }
    if (!loop && played_ >= clip->length()) playing_ = false;
}

void AudioSource::OnAttach() {
    system_ = engine().Get<AudioSystem>();
    if (system_) system_->Register(*this);
}

void AudioSource::OnDetach() {
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

}  // namespace wk
