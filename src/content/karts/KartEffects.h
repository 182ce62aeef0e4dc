#pragma once
namespace wk {
class Engine;
}

namespace wk::content {

// The kart's effect templates under "BundleAssets/Shared/Prefabs/Effects/"
// (drift sparks, wheel smoke, exhausts, puddle splash, impact sparks, the
// turbo overlay) and their materials: "Effects/KartDrift_Material",
// "Effects/Skidmarks_Material", "WheelSmoke/<x>_Material" for each x of
// kWheelSmokeMaterials, and "Misc/TrailMaterial".
void RegisterKartEffects(Engine& anEngine);

// The wheel smoke materials that the Shared "WheelSmoke" set may name.
inline constexpr const char* kWheelSmokeMaterials[] = {"Smoke", "Dust", "Sand", "Snow"};

}  // namespace wk::content
