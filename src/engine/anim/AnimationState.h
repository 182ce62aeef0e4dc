#pragma once
// The playback of one clip inside an Animation component: its time, speed,
// blend weight and the fade that moves the weight.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace wk {

struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    bool enabled = false;  // playing (also while fading out)
    float time = 0;        // seconds since it started, before the wrap mode
    float speed = 1;
    float weight = 0;

    float length() const { return clip->length; }
    float clipTime() const { return clip->WrapTime(time); }
    float normalizedTime() const { return clip->length > 0 ? time / clip->length : 0; }
    bool fading() const { return fadeRate > 0 && weight != fadeTarget; }

private:
    friend class Animation;
    float fadeTarget = 0;
    float fadeRate = 0;  // weight per second; 0 holds the weight
    std::vector<int> channels;  // channel index of each curve of the clip
};

}  // namespace wk
