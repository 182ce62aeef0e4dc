#include "game/karts/KartSounds.h"

namespace wk::game {

std::function<void(const KartSound&)> KartSounds::sink;

void KartSounds::Play(const KartSound& aSound) {
    if (sink) sink(aSound);
}

}  // namespace wk::game
