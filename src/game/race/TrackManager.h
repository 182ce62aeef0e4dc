#pragma once
// Turns a streamed-in track scene into a race: the driver roster, the karts
// on the start grid, physics for the loose scenery and the skybox layer.
// All operations are static; the component only registers itself.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace wk {
class Object;
}

namespace wk::game {

class TrackManager : public Behaviour {
public:
    // Before the first frame: registers in Scripts.trackManager.
    void Start() override;

    static void SetupTrack(const std::string& aTrack);
    // The kart built from "Karts/" + aCar + "_Prefab"; nullptr (logged) when the template is missing.
    static Object* SetupCar(const std::string& aCar, const std::string& aCharacter);
    static void SetupDynamicObjects();
    static void SetupSkybox(const std::string& aTrack);
    // Every kart's flat shadow plane shows in low detail and hides in high
    // detail; nothing in the menu or before the karts exist.
    static void ToggleKartShadowPlanes();

    // The eight drivers in grid order: computer drivers in the fixed order
    // with one random character left out, then player one (and player two).
    static std::vector<std::string> BuildRoster();
    // Moves a kart down onto layer-12 ground within 50 units; elsewhere it keeps its height.
    static void DropOnGround(Object& aKart);
};

}  // namespace wk::game
