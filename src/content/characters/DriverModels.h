#pragma once
// The nine animal drivers as low-poly meshes, one per moving part. Every
// part is laid out in the seated driver's own frame: origin on the seat at
// the hips, x to the driver's right, y up, z forward.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace wk::content {

struct DriverModel {
    std::string name;
    Color kartColor;                   // the body colour of the driver's kart
    std::shared_ptr<Mesh> body;        // torso and legs, pivot at the hips
    std::shared_ptr<Mesh> head;        // pivot at the neck
    std::shared_ptr<Mesh> armL, armR;  // pivot at the shoulder, hand on the wheel
    Vec3 neck;                         // head pivot on the body
    Vec3 shoulder;                     // right shoulder on the body; the left one mirrors it
    float liveliness = 1;              // scales the size of the idle and cheer motions
};

// In the order the game lists the drivers.
std::vector<DriverModel> BuildDriverModels();

}  // namespace wk::content
