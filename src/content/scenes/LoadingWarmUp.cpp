#include "content/scenes/LoadingWarmUp.h"

#include <iterator>

#include "content/sound/SoundBank.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/data/Data.h"
#include "game/ui/Options.h"

namespace wk::content {

namespace {
// Made by every race as its karts and countdown start.
const char* const kRaceSounds[] = {"Effects/KartEngineLoop", "Effects/KartEngineIdle", "Effects/KartSlide",
                                   "Jingles/GetReady", "Interface/CountDown"};
}  // namespace

void LoadingWarmUp::LateUpdate() {
    if (done_) return;
    Renderer* renderer = engine().Get<Renderer>();
    // Only the loading screen on its way to the menu waits; on the way to a
    // race it hands over as soon as the track is there.
    if (!engine().rendering || !renderer || game::Data::scene == "Level") {
        done_ = true;
        return;
    }
    // The first picture goes out as soon as it can.
    if (!started_) {
        started_ = true;
        return;
    }
    if (!programsDone_) {
        const QualityLevel& quality = QualitySettings::Levels().at(static_cast<size_t>(game::Options::VisualsLevel()));
        // The menu's first frame draws from the interface atlas (uploaded here too).
        programsDone_ = !renderer->WarmUpStep(quality, {UiSystem::Of(engine()).AtlasTexture()});
        return;
    }
    const SoundBank& bank = GameSoundBank();
    while (nextSound_ < std::size(kRaceSounds)) {
        const std::string name = kRaceSounds[nextSound_++];
        if (!bank.Has(name)) continue;
        engine().resources().Load(bank.ResourcePath(name), AssetKind::AudioClip);
        return;
    }
    done_ = true;
}

}  // namespace wk::content
