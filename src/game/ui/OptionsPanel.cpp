/*
 * Each frame matches the sound button to the mute flag and, off the PC, switches the three desktop
 * buttons off again in case something else has shown them. The first such frame also calls
 * CloseUp, after the hiding, since it lays out just the buttons still active.
 */
#include "game/ui/OptionsPanel.h"

#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UiWidget.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"

namespace wk::game {

void OptionsPanel::Update() {
    if (UiSprite* s = AudioToggleButton.get()) s->SetSprite(Data::muteAllSound ? "SoundOffBtn" : "SoundOnBtn");
    if (Data::platform == "PC") return;
    for (UiSprite* s : {FullscreenToggleButton.get(), QualityToggleButton.get(), LeaderboardsButton.get()})
        if (s) s->object().SetActive(false);
    if (!pClosedUp) CloseUp();
}

void OptionsPanel::CloseUp() {
    // One run only: a second would work out the margin from the already shortened strip.
    pClosedUp = true;
    std::vector<Transform*> all, shown;
    for (UiSprite* s : {AchievementsButton.get(), HelpButton.get(), AudioToggleButton.get(), QualityToggleButton.get(),
                        FullscreenToggleButton.get(), LeaderboardsButton.get()}) {
        if (!s) continue;
        all.push_back(&s->object().transform());
        if (s->object().activeSelf()) shown.push_back(all.back());
    }
    // The spacing needs two buttons, and the first two present are taken as neighbours.
    if (all.size() < 2 || shown.empty()) return;
    // The layout's spacing and the strip's margin beyond its buttons.
    const float spacing = std::fabs(all[1]->localPosition.x - all[0]->localPosition.x);
    const float margin = strip ? strip->width() - spacing * static_cast<float>(all.size()) : 0;
    // Centres the row on x 0. With six buttons 60 apart in a strip of 400 the margin is 40; three
    // left over go to -60, 0 and 60, and the strip becomes 220 wide.
    const float middle = (static_cast<float>(shown.size()) - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i) shown[i]->localPosition.x = (static_cast<float>(i) - middle) * spacing;
    if (UiWidget* w = strip.get()) w->SetDimensions(spacing * static_cast<float>(shown.size()) + margin, w->height());
}

}  // namespace wk::game
