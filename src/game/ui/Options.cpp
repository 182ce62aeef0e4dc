/*
 * Carries the detail choice in Data over to the quality level, the cameras' effects and the karts'
 * shadow planes, and switches full screen. The choice is read afresh on each call, so a caller
 * changes Data::highDetails first and then calls SetVisuals.
 */
#include "game/ui/Options.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "game/data/Data.h"
#include "game/race/TrackManager.h"

namespace wk::game {

int Options::setVisualsCalls = 0;
int Options::fullScreenToggles = 0;

namespace {
// Goes by a part of the material's name, so an effect without a material is left as it is.
bool IsDetailEffect(const ImageEffect& e) {
    if (!e.material) return false;
    const std::string& n = e.material->name;
    return n.find("AmbientOcclusion") != std::string::npos || n.find("TiltShift") != std::string::npos;
}
}  // namespace

int Options::VisualsLevel() {
    const int level = QualitySettings::IndexOf(Data::highDetails ? "Fantastic" : "Very Low");
    if (level < 0) throw std::runtime_error("Unknown quality setting!");
    return level;
}

void Options::SetVisuals() {
    ++setVisualsCalls;
    // An unknown level throws while the argument is worked out, before any visual has changed.
    QualitySettings::SetQualityLevel(VisualsLevel(), true);
    // Without an active engine there are no cameras to search; the quality level is applied all
    // the same.
    if (Engine::HasActive())
        for (Camera* camera : Engine::Active().FindObjectsOfType<Camera>())
            for (ImageEffect* effect : camera->ImageEffects())
                if (IsDetailEffect(*effect)) effect->enabled = Data::highDetails;
    TrackManager::ToggleKartShadowPlanes();
}

void Options::ToggleFullScreen() {
    ++fullScreenToggles;
    if (Platform::IsFullScreen())
        Platform::SetFullScreen(false, 0, 0);
    else
        Platform::SetFullScreen(true, Data::fullScreenWidth, Data::fullScreenHeight);
}

}  // namespace wk::game
