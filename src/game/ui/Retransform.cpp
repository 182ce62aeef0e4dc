/*
 * Writes stored absolute values into the object's transform and sprite when the names match.
 * Repeating it gives the same result, and puts back what other code moved in between.
 */
#include "game/ui/Retransform.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSystem.h"
#include "game/data/Data.h"

namespace wk::game {

void Retransform::CheckTransform() {
    if (branding.empty() && platform.empty()) {
        ChangeTransform();
        return;
    }
    if (!branding.empty() && branding.find(Data::branding) != std::string::npos) ChangeTransform();
    // When both fields match, the same values are written twice, with no added effect.
    if (!platform.empty() && platform.find(Data::platform) != std::string::npos) ChangeTransform();
}

void Retransform::ChangeTransform() {
    transform().localPosition = newPosition;
    transform().localScale = newScale;
    if (auto* sprite = GetComponent<UiSprite>()) {
        if (useFullScreenDimension) newDimensions = UiSystem::Of(engine()).ScreenPixels();
        // Fractions are cut off, so 100.7 becomes 100.
        sprite->SetDimensions(std::trunc(newDimensions.x), std::trunc(newDimensions.y));
    }
}

}  // namespace wk::game
