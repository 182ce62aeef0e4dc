#pragma once
// Plays transform clips on an object and its parts, with cross-fades.
//
// Each frame (Update, by the scaled frame time, so nothing moves while the
// time scale is 0) every playing state advances its time and fade, then the
// pose is sampled: per part and property, the playing states' values are
// blended by weight (slerp for rotations). Where the weights add up to less
// than 1 (fading in from nothing), the rest goes to the part's rest pose,
// the local value it had when first animated. Parts are found by path once
// and found again when they move in the hierarchy or are destroyed; a part
// that is missing is skipped and logged once.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace wk {

class Animation : public Behaviour {
public:
    // Played by Start when set and nothing plays yet.
    std::string defaultClip;
    bool playAutomatically = true;

    // Adds the clip under `name` (its own name when empty); replaces a clip of that name.
    void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = "");
    // Adds the clip registered under the resource path; false (and an error) when there is none.
    bool AddClip(const Resources& resources, const std::string& path);
    void RemoveClip(const std::string& name);
    const AnimationClip* GetClip(const std::string& name) const;
    bool HasClip(const std::string& name) const { return Find(name) != nullptr; }
    int ClipCount() const { return static_cast<int>(states_.size()); }
    // Length in seconds; 0 when there is no such clip.
    float ClipLength(const std::string& name) const;

    // Plays the clip at full weight and stops every other. A clip already
    // playing keeps its time. False (and a warning) when there is no such clip.
    bool Play(const std::string& name);
    // Fades the clip in and every other playing clip out over `fadeSeconds`;
    // faded-out clips stop. A clip already playing keeps its time, so calling
    // this every frame with the same clip is harmless.
    bool CrossFade(const std::string& name, float fadeSeconds);
    void Stop();
    void Stop(const std::string& name);
    void Rewind(const std::string& name);

    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    AnimationState* GetState(const std::string& name);
    const AnimationState* GetState(const std::string& name) const;

    // Advances the playing states by dt seconds and writes the pose.
    void Advance(float dt);
    // Writes the pose of the playing states at their current times.
    void Sample();

    // Before the first frame: plays the default clip.
    void Start() override;
    // Every frame: advances by the scaled frame time.
    void Update() override;

private:
    enum class ChannelKind { Position, Rotation, Scale };
    struct Channel {
        std::string path;
        std::vector<std::string> segments;
        ChannelKind kind = ChannelKind::Position;
        Ref<Object> target;
        Vec3 restVec;
        Quat restRot;
        bool missingLogged = false;
        bool needed = false;
        float weight = 0;
        Vec3 sum;
        Quat acc;
    };

    static void Halt(AnimationState& s);
    AnimationState* Find(const std::string& name) const;
    AnimationState* FindOrWarn(const std::string& name);
    int ChannelFor(const AnimationCurve& curve);
    bool Bound(const Channel& ch) const;
    bool Bind(Channel& ch, const AnimationState& user);
    void Write(Channel& ch) const;

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Channel> channels_;
    std::set<std::string> warnedNames_;
};

}  // namespace wk
