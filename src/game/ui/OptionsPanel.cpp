#include "game/ui/OptionsPanel.h"

#include "engine/core/Object.h"
#include "engine/ui/UiSprite.h"
#include "game/data/Data.h"

namespace wk::game {

void OptionsPanel::Update() {
    if (UiSprite* s = AudioToggleButton.get()) s->SetSprite(Data::muteAllSound ? "SoundOffBtn" : "SoundOnBtn");
    if (Data::platform == "PC") return;
    for (UiSprite* s : {FullscreenToggleButton.get(), QualityToggleButton.get(), LeaderboardsButton.get()})
        if (s) s->object().SetActive(false);
}

}  // namespace wk::game
