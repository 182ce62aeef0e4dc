#pragma once
namespace wk {
class Engine;
}

namespace wk::content {

// The kart's effect templates under "BundleAssets/Shared/Prefabs/Effects/"
// (drift sparks, wheel smoke, exhausts, puddle splash, impact sparks, the
// turbo overlay) and their materials: "Effects/KartDrift_Material",
// "Effects/Skidmarks_Material", "WheelSmoke/<x>_Material" for each x of
// kWheelSmokeMaterials, "Misc/TrailMaterial", and the splash materials that
// the Shared "PuddleData" and "HazardData" name, "Puddles/<x>" and "Hazards/<x>"
// for each x of kSplashMaterials.
void RegisterKartEffects(Engine& anEngine);

// The wheel smoke materials that the Shared "WheelSmoke" set may name.
inline constexpr const char* kWheelSmokeMaterials[] = {"Smoke", "Dust", "Sand", "Snow"};

// The splash materials by folder and name.
struct SplashMaterial {
    const char* folder;
    const char* name;
};
inline constexpr SplashMaterial kSplashMaterials[] = {
    {"Puddles/", "PartWaterDefault_Material"}, {"Puddles/", "PartPaint_Material"}, {"Puddles/", "PartMud_Material"},
    {"Hazards/", "PartOil_Material"},          {"Hazards/", "PartSlime_Material"},
};

}  // namespace wk::content
