#pragma once
// The nine animal drivers ("Characters/" + name + "_Prefab"), each driver's
// kart paint ("Karts/Kart" + name + "_Material") and the tank's shield
// bubble ("Items/ItemShield_Prefab"), all in the "Shared" bundle.
#include <array>
#include <string>

#include "engine/core/Math.h"

namespace wk {
class Engine;
}

namespace wk::content {

inline const std::array<std::string, 9> kDriverNames = {"Rhino", "Flamingo", "Cat",    "Croc",  "Dog",
                                                         "GuineaPig", "Baboon", "Pig", "Parrot"};

// The seat in the kart root's frame (x right, y up, z forward): where the
// driver's hips rest.
inline constexpr Vec3 kSeatOnKart{0.0f, 0.72f, -0.38f};

void RegisterCharacters(Engine& anEngine);

}  // namespace wk::content
