/*
 * Keeps one state per added clip and one channel per animated part and property, and blends the
 * enabled states into the object's transforms. AddClip links the two by storing, for each curve of
 * a clip, the index of its channel, so clips that move the same part meet in the same channel.
 * Play, CrossFade and Stop only change state fields; the transforms change in Sample, which
 * Advance calls between moving the times and halting finished states. Sample binds channels to
 * live parts, accumulates weighted values, then writes each result once.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace wk {

namespace {

// Empty components are dropped, so "a//b/" gives "a" and "b". An empty path gives no segments,
// which Bind and Bound treat as this object itself.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) out.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

// Looks at direct children only, and the first match wins, so a later sibling of the same name is
// not reached.
Transform* ChildNamed(const Transform& parent, const std::string& name) {
    for (Transform* c : parent.Children())
        if (c->name() == name) return c;
    return nullptr;
}

}  // namespace

// --- clips

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
    if (!clip) {
        Log::Error("Animation on '" + object().name + "': no clip given for '" + name + "'");
        return;
    }
    std::string key = name.empty() ? clip->name : name;
    // An existing state is reused, so replacing a clip while it plays keeps its time, weight and
    // fade.
    AnimationState* s = Find(key);
    if (!s) {
        states_.push_back(std::make_unique<AnimationState>());
        s = states_.back().get();
        s->name = key;
    }
    s->clip = std::move(clip);
    s->channels.clear();
    // channels[i] belongs to curves[i], and Sample relies on the two lists matching. Curves must
    // therefore not be added to or removed from a clip after it is given here.
    for (const AnimationCurve& c : s->clip->curves) s->channels.push_back(ChannelFor(c));
}

bool Animation::AddClip(const Resources& resources, const std::string& path) {
    auto clip = AnimationClip::Load(resources, path);
    if (!clip) {
        Log::Error("Animation on '" + object().name + "': no animation clip at '" + path + "'");
        return false;
    }
    AddClip(std::move(clip));
    return true;
}

void Animation::RemoveClip(const std::string& name) {
    // Destroys the state, so pointers from GetState to it become invalid. Its channels stay,
    // because other states refer to channels by index and erasing one would shift the rest.
    std::erase_if(states_, [&](const auto& s) { return s->name == name; });
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s ? s->clip.get() : nullptr;
}

float Animation::ClipLength(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s ? s->clip->length : 0.0f;
}

AnimationState* Animation::Find(const std::string& name) const {
    for (const auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

AnimationState* Animation::FindOrWarn(const std::string& name) {
    AnimationState* s = Find(name);
    // The insert succeeds only the first time, so a name requested every frame is logged once.
    if (!s && warnedNames_.insert(name).second)
        Log::Warning("Animation on '" + object().name + "': no clip named '" + name + "'");
    return s;
}

AnimationState* Animation::GetState(const std::string& name) { return Find(name); }
const AnimationState* Animation::GetState(const std::string& name) const { return Find(name); }

// --- playback

bool Animation::Play(const std::string& name) {
    AnimationState* s = FindOrWarn(name);
    if (!s) return false;
    for (auto& other : states_)
        if (other.get() != s) Halt(*other);
    // Only a stopped clip starts from 0. One that was fading out keeps its time and jumps back to
    // full weight.
    if (!s->enabled) s->time = 0;
    s->enabled = true;
    s->weight = s->fadeTarget = 1;
    s->fadeRate = 0;
    return true;
}

bool Animation::CrossFade(const std::string& name, float fadeSeconds) {
    // Also keeps the division below away from zero.
    if (fadeSeconds <= 0) return Play(name);
    AnimationState* s = FindOrWarn(name);
    if (!s) return false;
    // Weight per second for a full fade: 0.25 seconds gives 4, so a frame of 0.05 seconds moves a
    // weight by 0.2. A clip that is only at weight 0.5 is gone in half the time.
    float rate = 1.0f / fadeSeconds;
    for (auto& other : states_) {
        if (other.get() == s || !other->enabled) continue;
        other->fadeTarget = 0;
        other->fadeRate = rate;
    }
    // A clip still fading out skips this block and turns round from its current weight, without a
    // jump.
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    s->fadeTarget = 1;
    s->fadeRate = rate;
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) Halt(*s);
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = Find(name)) Halt(*s);
}

// Touches no transform, so the parts keep the pose last written.
void Animation::Halt(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = s.fadeTarget = 0;
    s.fadeRate = 0;
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = Find(name)) s->time = 0;
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    for (const auto& s : states_)
        if (s->enabled) return true;
    return false;
}

void Animation::Start() {
    if (playAutomatically && !defaultClip.empty() && !isPlaying()) Play(defaultClip);
}

void Animation::Update() {
    if (isPlaying()) Advance(engine().time().deltaTime);
}

void Animation::Advance(float dt) {
    for (auto& s : states_) {
        if (!s->enabled) continue;
        s->time += dt * s->speed;
        if (s->fadeRate > 0) s->weight = math::MoveTowards(s->weight, s->fadeTarget, s->fadeRate * dt);
    }
    // Sampling comes before the halting below, so a clip that plays once still writes its last
    // pose on the frame it ends; a halted state would be left out.
    Sample();
    for (auto& s : states_) {
        if (!s->enabled) continue;
        // The target is checked too, because a clip that has just begun to fade in can also have
        // weight 0, for instance when dt is 0.
        bool fadedOut = s->fadeTarget == 0 && s->weight <= 0;
        if (fadedOut || s->clip->Finished(s->time)) Halt(*s);
    }
}

// --- sampling

int Animation::ChannelFor(const AnimationCurve& curve) {
    // Quaternion and Euler curves share the Rotation kind, so clips of either sort blend on the
    // same part. Channels are only ever appended, which keeps the indices held by states valid.
    ChannelKind kind = curve.IsRotation() ? ChannelKind::Rotation
                    : curve.property == AnimProperty::Scale ? ChannelKind::Scale
                                                            : ChannelKind::Position;
    for (size_t i = 0; i < channels_.size(); ++i)
        if (channels_[i].kind == kind && channels_[i].path == curve.path) return static_cast<int>(i);
    Channel ch;
    ch.path = curve.path;
    ch.segments = SplitPath(curve.path);
    ch.kind = kind;
    channels_.push_back(std::move(ch));
    return static_cast<int>(channels_.size() - 1);
}

// The bound part is alive and still sits at the channel's path below this object.
bool Animation::Bound(const Channel& ch) const {
    Object* t = ch.target.get();
    if (!t) return false;
    const Transform* cur = &t->transform();
    // Climbs from the part, comparing names from the last segment to the first. For "Body/Arm" the
    // part must be called Arm and its parent Body, and the next parent must be this object. This
    // catches renamed and moved parts.
    for (size_t i = ch.segments.size(); i-- > 0;) {
        if (cur->name() != ch.segments[i]) return false;
        cur = cur->Parent();
        if (!cur) return false;
    }
    return cur == &transform();
}

bool Animation::Bind(Channel& ch, const AnimationState& user) {
    if (Bound(ch)) return true;
    const Transform* cur = &transform();
    // An empty segment list skips the loop and leaves this object as the target.
    for (const std::string& seg : ch.segments)
        if (!(cur = ChildNamed(*cur, seg))) break;
    if (!cur) {
        ch.target.reset();
        if (!ch.missingLogged)
            Log::Warning("Animation on '" + object().name + "': clip '" + user.name + "' moves '" + ch.path +
                         "', which is not there; skipped");
        ch.missingLogged = true;
        return false;
    }
    const Transform& t = *cur;
    ch.target = &t.object();
    // Cleared on success, so a part that disappears again later is logged again.
    ch.missingLogged = false;
    // Taken only on a new binding, before this pass writes anything. Reading it every frame would
    // pick up the animated pose instead of the rest pose.
    ch.restVec = ch.kind == ChannelKind::Scale ? t.localScale : t.localPosition;
    ch.restRot = t.localRotation;
    return true;
}

void Animation::Sample() {
    for (Channel& ch : channels_) {
        ch.needed = false;
        ch.weight = 0;
        ch.sum = Vec3{};
    }
    for (const auto& s : states_) {
        if (!s->enabled || s->weight <= 0) continue;
        for (int c : s->channels) {
            Channel& ch = channels_[static_cast<size_t>(c)];
            // A channel shared by several states is bound once per call. If the part is missing,
            // needed stays false and the channel is skipped below.
            if (!ch.needed) ch.needed = Bind(ch, *s);
        }
    }
    for (const auto& s : states_) {
        if (!s->enabled || s->weight <= 0) continue;
        float t = s->clipTime();
        float w = s->weight;
        const auto& curves = s->clip->curves;
        for (size_t i = 0; i < curves.size(); ++i) {
            Channel& ch = channels_[static_cast<size_t>(s->channels[i])];
            if (!ch.needed) continue;
            if (ch.kind == ChannelKind::Rotation) {
                Quat q = curves[i].SampleQuat(t);
                // A running average: the new rotation gets its share of the weight so far. With
                // weights 0.25, 0.25 and 0.5 the factors are 0.5 for the second and 0.5 for the
                // third. The first value replaces acc outright, so acc needs no reset above.
                ch.acc = ch.weight == 0 ? q : Quat::Slerp(ch.acc, q, w / (ch.weight + w));
            } else {
                ch.sum += curves[i].SampleVec3(t) * w;
            }
            ch.weight += w;
        }
    }
    for (Channel& ch : channels_)
        if (ch.needed && ch.weight > 0) Write(ch);
}

void Animation::Write(Channel& ch) const {
    Transform& t = ch.target->transform();
    float w = ch.weight;
    switch (ch.kind) {
    case ChannelKind::Rotation:
        t.localRotation = w >= 1 ? ch.acc : Quat::Slerp(ch.restRot, ch.acc, w);
        break;
    case ChannelKind::Position:
        // The sum is already weighted. At w = 0.25, a rest value of 2 and a clip value of 6 give
        // 1.5 + 1.5 = 3. Above 1, dividing by w makes it an average, so overlapping clips do not
        // overshoot.
        t.localPosition = w >= 1 ? ch.sum / w : ch.restVec * (1 - w) + ch.sum;
        break;
    case ChannelKind::Scale:
        t.localScale = w >= 1 ? ch.sum / w : ch.restVec * (1 - w) + ch.sum;
        break;
    }
}

}  // namespace wk
