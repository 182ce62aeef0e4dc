#pragma once
// The ears of the scene: sources are heard from this object's place and
// facing. With several, the first one added whose object is active hears.
#include "engine/core/Component.h"

namespace wk {

class AudioSystem;

class AudioListener : public Component {
public:
    void OnAttach() override;
    void OnDetach() override;

private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace wk
