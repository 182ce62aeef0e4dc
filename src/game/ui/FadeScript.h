#pragma once
// The full-screen colour fades by preset name. A fade is an instance of
// the built-in template "Prefabs/Fade" (a full-screen sprite with a colour
// tween and a Destroy behaviour) put under the scene object "FadePanel";
// its tween runs from the preset's start to its end colour and then sends
// the preset's finish notification, after the preset's hold if it has one.
#include <string>

#include "engine/core/Math.h"

namespace wk {
class Object;
}

namespace wk::game {

struct FadePreset {
    const char* name;
    Color from, to;
    float seconds;
    bool easeIn;           // ease-in, else ease-out
    const char* receiver;  // scene object by name; "" for the fade object itself
    const char* method;
    const char* holdType;  // "In", "Out" or "" for none
    float holdSeconds;
};

class FadeScript {
public:
    static constexpr const char* kTemplate = "Prefabs/Fade";
    static constexpr const char* kPanel = "FadePanel";

    // The preset of that name; any other name gives the last row (an instant fade that removes itself).
    static const FadePreset& Preset(const std::string& aName);
    // Starts the fade; returns the fade object, or nullptr when there is no "FadePanel" (logged).
    static Object* Fade(const std::string& aFadePreset);
};

}  // namespace wk::game
