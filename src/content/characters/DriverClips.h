#pragma once
// The nine animation clips of a driver, keyed on the parts "Body",
// "Body/Head", "Body/ArmL" and "Body/ArmR" of its template.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/characters/DriverModels.h"

namespace wk {
class AnimationClip;
class Object;
}  // namespace wk

namespace wk::content {

// Clip names are the driver's name followed by one of these.
inline const std::array<std::string, 9> kDriverClipSuffixes = {
    "Idle_Animation", "Right_Animation",   "Left_Animation",    "Reverse_Animation", "Use_Animation",
    "Hit_Animation",  "Yeah_Animation",    "Victory_Animation", "Defeat_Animation"};

// Where the body sits on the template root and the yaw that turns the
// driver's own frame into the root's (the kart seats its driver facing
// back along the root's z).
struct BodyMount {
    Vec3 position;
    float yaw = 180;
};

std::vector<std::shared_ptr<AnimationClip>> BuildDriverClips(const DriverModel& aModel, const BodyMount& aMount);

// Gives the driver's root an Animation with the clips, idling by default.
// (Kept apart from the render headers, whose texture wrap mode shares the
// animation wrap mode's name.)
void AttachDriverClips(Object& aRoot, const std::vector<std::shared_ptr<AnimationClip>>& aClips,
                       const std::string& aDefaultClip);
// Plays the named clip on the driver under aKart; false when there is none.
bool PlayDriverClip(Object& aKart, const std::string& aClip);

}  // namespace wk::content
