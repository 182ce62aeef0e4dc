#pragma once
// The ears of the scene: sources are heard from this object's place and
// facing. With several, the first one added whose object is active hears.
#include "engine/core/Component.h"

namespace wk {

class AudioSystem;

class AudioListener : public Component {
public:
    // The loudness of everything heard, 0..1, for all listeners.
    static float volume;

    void OnAttach() override;
    void OnDetach() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace wk
