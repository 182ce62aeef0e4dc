#pragma once
// A named transform animation: keyframe curves over the parts of an object,
// a length and a wrap mode. Clips are shared assets; build them with
// ClipBuilder and register them under a resource path.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Asset.h"

namespace wk {

enum class WrapMode {
    Once,          // plays to the end, then its state stops
    Loop,          // starts over at the end
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose and keeps playing
};

class AnimationClip : public Asset {
public:
    static constexpr AssetKind kAssetKind = AssetKind::Other;
    AssetKind Kind() const override { return kAssetKind; }

    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;

    // Clip time for `time` seconds since the start, after the wrap mode.
    float WrapTime(float time) const;
    // The time has run past the end of a clip that plays once.
    bool Finished(float time) const { return wrapMode == WrapMode::Once && time >= length; }

    // The clip registered under the path; nullptr when absent or of another kind.
    static std::shared_ptr<const AnimationClip> Load(const Resources& resources, const std::string& path);
    // A clip without a name takes the last component of the path.
    static void Register(Resources& resources, const std::string& path, std::shared_ptr<AnimationClip> clip);
};

}  // namespace wk
