/*
 * Maps running time into a clip's range according to its wrap mode, and stores and finds clips in
 * Resources by path.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace wk {

float AnimationClip::WrapTime(float time) const {
    if (length <= 0) return 0;
    switch (wrapMode) {
    case WrapMode::Once:
    case WrapMode::ClampForever:
        return std::clamp(time, 0.0f, length);
    case WrapMode::Loop:
        return math::Repeat(time, length);
    case WrapMode::PingPong: {
        // One cycle is there and back: with length 2, time 3 stays 3 and is mirrored to 1.
        float t = math::Repeat(time, 2 * length);
        return t > length ? 2 * length - t : t;
    }
    }
    return 0;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const Resources& resources, const std::string& path) {
    return resources.Load<AnimationClip>(path, kAssetKind);
}

void AnimationClip::Register(Resources& resources, const std::string& path, std::shared_ptr<AnimationClip> clip) {
    // Named before registration, so "karts/spin" becomes "spin"; the clip must not be null.
    if (clip->name.empty()) {
        auto slash = path.rfind('/');
        clip->name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    resources.RegisterAsset(path, std::move(clip));
}

}  // namespace wk
