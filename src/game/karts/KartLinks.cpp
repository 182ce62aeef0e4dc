/*
 * Gives storage to the callbacks through which karts shake the camera and create item objects.
 * Callers have to test a link before using it, and ResetForTests empties them all, so no
 * connection outlives a test.
 */
#include "game/karts/KartLinks.h"

namespace wk::game {

std::function<void(float, int)> KartLinks::shakeCamera;
std::function<Object*()> KartLinks::activeCamera;
KartLinks::AimedSpawn KartLinks::spawnItemRocket, KartLinks::spawnItemHoming, KartLinks::spawnItemBalloon;
KartLinks::PlacedSpawn KartLinks::spawnItemBlock, KartLinks::spawnItemTornado;
std::function<void(Object*, float, const std::string&)> KartLinks::spawnItemHammer;

void KartLinks::ResetForTests() {
    shakeCamera = nullptr;
    activeCamera = nullptr;
    spawnItemRocket = spawnItemHoming = spawnItemBalloon = nullptr;
    spawnItemBlock = spawnItemTornado = nullptr;
    spawnItemHammer = nullptr;
}

}  // namespace wk::game
