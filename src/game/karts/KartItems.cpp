// What happens to a participant: hits, pads, puddles and hazards, item
// crates, the use of items, and the sounds and effects that go with them.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Loader.h"
#include "game/camera/TextureScrollScript.h"
#include "game/data/Scripts.h"
#include "game/karts/KartController.h"
#include "game/karts/KartData.h"
#include "game/karts/KartLinks.h"
#include "game/karts/KartScript.h"
#include "game/karts/KartSounds.h"
#include "game/race/MedalsManager.h"

namespace wk::game {

namespace {

// An effect template placed under `aParent` at local zero with the given
// local rotation; null when the template is not registered.
Object* AttachEffect(const char* aPath, Object* aParent, const Vec3& aLocalEuler) {
    Object* effect = Loader::LoadSceneObject("Shared", aPath);
    if (!effect) return nullptr;
    effect->SetParent(aParent, false);
    effect->transform().localPosition = Vec3::Zero();
    effect->transform().SetLocalEulerAngles(aLocalEuler);
    return effect;
}

// Without a medals manager the event is simply not counted.
void Medal(int aMedal) {
    if (Scripts::medalsManager) Scripts::medalsManager->UpdateMedal(aMedal, 1);
}

}  // namespace

// ---- hits

// A rocket or a hammer: the body is launched and the timer of `aState` runs.
void KartController::Launch(ControllerState aState, float& aTimer) {
    if (pKartScript) {
        if (aState == ControllerState::HITHAMMER) pKartScript->hitItemHammer();
        else pKartScript->hitItemRocket();
        pKartScript->PlayHitAnimation();
    }
    inputVerAxis = 0;
    pSpeedHandicap = 0;
    controllerState = aState;
    // While this is set, further rocket, hammer, tornado and hazard hits return early, and so do
    // the equipItem methods.
    pGotHit = true;
    // aTimer is the caller's own state timer, so it must be the one that belongs to aState.
    aTimer = 1;
}

void KartController::hitItemRocket() {
    if (pTankEquiped || pGotHit) return;
    Launch(ControllerState::HITROCKET, pStateHitRocketTime);
    Voice("Hit");
}

void KartController::hitItemHammer() {
    if (pTankEquiped || pGotHit) return;
    Launch(ControllerState::HITHAMMER, pStateHitHammerTime);
    PlayItemSFX("Effects/HammerHit");
    Voice("Hit");
}

// Does not go through Launch: the throttle stays at 0.5 instead of 0, the body gets its own
// reaction, and no hit animation is started here.
void KartController::hitItemTornado() {
    if (pTankEquiped || pGotHit) return;
    controllerState = ControllerState::HITTORNADO;
    pGotHit = true;
    pStateHitTornadoTime = 1;
    inputVerAxis = 0.5f;
    pSpeedHandicap = 0;
    if (pKartScript) pKartScript->hitItemTornado();
    Voice("Hit");
}

// Sets no state and no timer, so whatever state is running goes on. There is no tank check either:
// a tank loses its throttle input here as well.
void KartController::hitItemBlock() {
    inputVerAxis = 0;
    if (pKartScript) pKartScript->hitItemBlock();
    pGotHit = false;
}

// ClassifySurface calls this on each ground check that finds a hazard under the kart, so the
// guards decide whether a contact counts as a new hit.
void KartController::hitHazard(const std::string& aHazardName) {
    if (pTankEquiped || pGotHit || pHazardImmuneTime > 0) return;
    if (pKartScript) pKartScript->hitHazard();
    if (IsHuman()) PlayItemSFX("Effects/KartSpin");
    SetSplashMaterial(aHazardName, "HazardData", "PartOil_Material", "Hazards/");
    SetSplashEmitting(true);
    if (pKartScript) pKartScript->PlayHitAnimation();
    pGotHit = true;
    inputHorAxis = inputVerAxis = 0;
    pSpeedHandicap = 0;
    controllerState = ControllerState::HITHAZARD;
    pStateHazardTime = 1;
    // Longer than the 1 second spin, so that a kart still standing on the hazard can drive off
    // before it is spun again.
    pHazardImmuneTime = 3;
    Voice("Hit");
}

// Also called for as long as the ground ray finds the puddle. The HITPUDDLE test keeps the sound
// and the 0.5 second timer from restarting on each call, and a kart on a turbo boost crosses
// without being slowed.
void KartController::hitPuddle(const std::string& aPuddleName) {
    if (pTankEquiped || controllerState == ControllerState::HITTURBOPAD ||
        controllerState == ControllerState::HITPUDDLE)
        return;
    controllerState = ControllerState::HITPUDDLE;
    SetSplashMaterial(aPuddleName, "PuddleData", "PartWaterDefault_Material", "Puddles/");
    SetSplashEmitting(true);
    PlayItemSFX("Effects/PuddleSplash");
    pSpeedHandicap = -30;
    pStatePuddleTime = 0.5f;
}

void KartController::hitTurboPad() {
    // The timer starts at 2, so repeated calls from the same pad are ignored for the first half
    // second. After that, a pad refreshes the boost to the full 2 seconds.
    if (pStateTurboPadTime > 1.5f) return;
    // A pad ends the hit condition, so the kart can be hit and can use items again at once.
    pGotHit = false;
    SpawnExhaustNitroEffect();
    if (pKartScript) pKartScript->PlayYeahAnimation();
    controllerState = ControllerState::HITTURBOPAD;
    // Tests the old timer, so it must come before the timer is set to 2. A pad taken with 1.2
    // seconds left renews the boost but adds nothing to the medal; one taken with 0.3 left counts.
    if (IsHuman() && pStateTurboPadTime < 0.5f && !isFinished) {
        Log::Warning("Update Medal HIT100TURBOPADS");
        Medal(MedalsManager::HIT100TURBOPADS);
    }
    pStateTurboPadTime = 2;
    pSpeedHandicap = 30;
    inputVerAxis = 30;
    if (IsHuman()) PlayItemSFX("Effects/Nitro");
    Voice("Cheer");
}

// A human still racing draws from "PlayerPickupItem", an AI driver or a finished human from
// "PickupItem". In both, the race position is the key, so racePosition must be one that the table
// holds, or SharedEntry throws.
void KartController::hitPickupItem() {
    std::string prefix;
    if (IsHuman() && !isFinished) {
        prefix = "Player";
        Medal(MedalsManager::COLLECT100ITEMS);
    }
    Voice("Cheer");
    pGotFirstPickupCrate = true;
    // Three items are the limit. A crate taken with full hands still gives the cheer, the medal
    // count and the first-crate flag, but no item.
    if (items.size() >= 3) return;
    const std::string table = prefix + "PickupItem";
    const std::string position = std::to_string(racePosition);
    const ListPtr& list = SharedEntry({table, position, "Items"}).l();
    if (list->empty()) throw DataError("SharedData.txt: key " + table + "/" + position + "/Items: the list is empty");
    // An item named twice in the list fills two of the slots drawn from, so the list itself sets
    // the odds.
    const std::string item = (*list)[static_cast<size_t>(Random::Range(0, static_cast<int>(list->size())))]->s();
    // The newest item goes to the front. Both vectors are inserted at the same index because
    // itemsCount[i] holds the uses of items[i]; a change to one needs the same change to the
    // other.
    items.insert(items.begin(), item);
    itemsCount.insert(itemsCount.begin(), item == "Balloon" ? 5 : 1);
}

// ---- item use

Vec3 KartController::AlongModel(float aDistance) const {
    // Without a model, the root's forward axis stands in for the driving direction.
    Vec3 up = pKartScript && pKartScript->kart ? pKartScript->kart->transform().Up() : transform().Forward();
    return transform().Position() + up * aDistance;
}

// Gives the same 2 second boost as a turbo pad but no medal count, and is refused while the kart
// is hit, where a pad is not.
void KartController::equipItemTurbo() {
    if (pGotHit) return;
    ++GameData::itemsUsed["Turbo"];
    SpawnExhaustNitroEffect();
    if (pKartScript) pKartScript->PlayYeahAnimation();
    pGotHit = false;
    controllerState = ControllerState::HITTURBOPAD;
    // Also shuts out pads for the first half second, since hitTurboPad returns while more than 1.5
    // is left.
    pStateTurboPadTime = 2;
    pSpeedHandicap = 30;
    inputVerAxis = 30;
    Voice("Use");
    if (IsHuman()) PlayItemSFX("Effects/Nitro");
}

// Counts the use and launches, but leaves `items` and itemsCount alone, as the other equipItem
// methods do; taking the item away is up to the caller.
void KartController::equipItemRocket() {
    if (pGotHit) return;
    ++GameData::itemsUsed["Rocket"];
    if (pKartScript) pKartScript->PlayUseAnimation();
    // The difference of two points 1 apart is the unit vector along the model, so the rocket
    // follows the tilt of the road. Homing and balloon pass the root's forward axis instead.
    Vec3 direction = AlongModel(1) - transform().Position();
    if (KartLinks::spawnItemRocket) KartLinks::spawnItemRocket(AlongModel(3), direction, controllerName);
    Voice("Use");
    PlayItemSFX("Effects/RocketFire");
}

void KartController::equipItemHoming() {
    if (pGotHit) return;
    ++GameData::itemsUsed["Homing"];
    if (pKartScript) pKartScript->PlayUseAnimation();
    if (KartLinks::spawnItemHoming) KartLinks::spawnItemHoming(AlongModel(3), transform().Forward(), controllerName);
    Voice("Use");
}

void KartController::equipItemBalloon() {
    if (pGotHit) return;
    // Counted per throw, so the five balloons of one crate can add 5.
    ++GameData::itemsUsed["Balloon"];
    if (pKartScript) pKartScript->PlayUseAnimation();
    if (KartLinks::spawnItemBalloon) KartLinks::spawnItemBalloon(AlongModel(3), transform().Forward(), controllerName);
    Voice("Use");
    PlayItemSFX("Effects/PaintDrop");
}

void KartController::equipItemBlock() {
    if (pGotHit) return;
    ++GameData::itemsUsed["Block"];
    if (pKartScript) pKartScript->PlayUseAnimation();
    // A negative distance puts the block 3 units behind the kart; the tornado is dropped the same
    // way.
    if (KartLinks::spawnItemBlock) KartLinks::spawnItemBlock(AlongModel(-3), controllerName);
    Voice("Use");
    PlayItemSFX("Effects/BlockThrow");
}

void KartController::equipItemTornado() {
    if (pGotHit) return;
    ++GameData::itemsUsed["Tornado"];
    if (pKartScript) pKartScript->PlayUseAnimation();
    if (KartLinks::spawnItemTornado) KartLinks::spawnItemTornado(AlongModel(-3), controllerName);
    Voice("Use");
}

void KartController::equipItemHammer() {
    // A second hammer is refused while one is out, whereas equipItemTank has no such test and
    // starts its 7 seconds again.
    if (pGotHit || pHammerEquiped) return;
    ++GameData::itemsUsed["Hammer"];
    pStateEquipHammerTime = 7;
    if (pKartScript) pKartScript->PlayUseAnimation();
    pSpeedHandicap = pHammerSpeedHandicap;
    Object* model = pKartScript ? pKartScript->kart.get() : nullptr;
    // The spawner gets the same 7 as pStateEquipHammerTime; change both together, or the hammer
    // and its speed bonus no longer match.
    if (KartLinks::spawnItemHammer) KartLinks::spawnItemHammer(model, 7, controllerName);
    Voice("Use");
    pHammerEquiped = true;
    pGotHit = false;
}

void KartController::equipItemTank() {
    if (pGotHit) return;
    ++GameData::itemsUsed["Tank"];
    if (pKartScript) pKartScript->equipItemTank();
    // Must be set before SpawnExhaustTankEffect, which uses it as the lifetime of the exhaust.
    pStateEquipTankTime = 7;
    if (pKartScript) pKartScript->PlayYeahAnimation();
    SpawnExhaustTankEffect();
    pGotHit = false;
    // From here on, rockets, hammers, tornados, hazards and puddles are ignored.
    pTankEquiped = true;
    // Set, not added: a tank taken while the hammer's bonus of 2 is active gives 7, not 9.
    pSpeedHandicap = pTankSpeedHandicap;
    Voice("Use");
    PlayItemSFX("Effects/TankTransform");
    if (IsHuman()) SetEngineClips("Audio/SFX/Effects/TankEngineLoop_SFX", "Audio/SFX/Effects/TankEngineIdle_SFX");
}

// ---- sounds and effects

void KartController::PlayItemSFX(const std::string& anAudioSource) {
    // Items fall silent once the race phase is FINISHED, for all karts alike.
    if (RaceLevelState() != LevelScript::gameState::FINISHED) KartSounds::PlaySFX3D(anAudioSource, &object());
}

// A human's voice plays without a position and ignores the delay. An AI voice plays at the kart
// and is dropped, not queued, while pSpeechDelay is above 0; as that starts at 1, AI drivers are
// silent at first.
void KartController::PlayCharacterSFX(const std::string& anAudioSource) {
    if (RaceLevelState() == LevelScript::gameState::FINISHED) return;
    if (IsHuman()) {
        KartSounds::PlaySFX(anAudioSource);
    } else {
        if (pSpeechDelay > 0) return;
        KartSounds::PlaySFX3D(anAudioSource, &object());
    }
    pSpeechDelay = 0.3f;
}

// Each boosted kart gets the exhaust for 2 seconds, the length of the boost. The camera effect is
// added only for a human still racing on an unsplit screen.
void KartController::SpawnExhaustNitroEffect() {
    Object* model = pKartScript ? pKartScript->kart.get() : nullptr;
    if (Object* exhaust = AttachEffect("Effects/ExhaustNitro_PS", model, KartScript::RestEuler()))
        engine().Destroy(exhaust, 2);
    if (!IsHuman() || isFinished || GameData::splitScreen || !KartLinks::activeCamera) return;
    if (Object* turbo = AttachEffect("Effects/TurboFX_Prefab", KartLinks::activeCamera(), {0, 180, 0})) {
        // Replaces the local zero set by AttachEffect, so it has to come after that call.
        turbo->transform().localPosition = {0, 0, 25};
        turbo->transform().localScale = {2.5f, 2.5f, 2.5f};
        turbo->AddComponent<TextureScrollScript>()->ScrollVector = {0, -2};
        engine().Destroy(turbo, 2);
    }
}

void KartController::SpawnExhaustTankEffect() {
    Object* model = pKartScript ? pKartScript->kart.get() : nullptr;
    if (Object* exhaust = AttachEffect("Effects/ExhaustTank_PS", model, KartScript::RestEuler()))
        engine().Destroy(exhaust, pStateEquipTankTime);
}

// Built once and left switched off; puddle and hazard hits then only change its material and turn
// it on.
void KartController::BuildPuddleSplash() {
    Object* model = pKartScript ? pKartScript->kart.get() : nullptr;
    pPuddleSplash = AttachEffect("Effects/PuddleSplash_PS", model, Vec3::Zero());
    SetSplashEmitting(false);
}

void KartController::SetSplashEmitting(bool anOn) {
    if (!pPuddleSplash) return;
    for (ParticleSystem* ps : pPuddleSplash->GetComponentsInChildren<ParticleSystem>(true)) ps->emitting = anOn;
}

void KartController::SetSplashMaterial(const std::string& aName, const std::string& aTable,
                                       const std::string& aDefault, const std::string& aFolder) {
    // A dropped item's instance has no key of its own; a numeric suffix of
    // three characters is not part of the key.
    std::string key = aName.find("_Prefab") != std::string::npos ? "Default000" : aName;
    // A name such as "PuddleMud001" becomes "PuddleMud", and a "_Prefab" name ends up as
    // "Default". Names shorter than three characters give an empty key, as the subtraction would
    // otherwise wrap around.
    key = key.size() >= 3 ? key.substr(0, key.size() - 3) : std::string();
    const Dict& table = *SharedEntry({aTable}).d();
    std::string m = aDefault;
    // Testing first avoids the DataError that SharedEntry throws for a missing key; such names
    // keep the caller's default.
    if (table.Contains(key)) m = SharedEntry({aTable, key, "Material"}).s();

    ParticleSystem* ps = pPuddleSplash ? pPuddleSplash->GetComponentInChildren<ParticleSystem>(true) : nullptr;
    if (!ps) return;
    if (ps->material && ps->material->name == m + "_Material (Instance)") return;
    auto loaded = Loader::Load<Material>(Loader::LoadMaterial("Shared", aFolder + m));
    // A failed load keeps the splash on its previous material.
    if (!loaded) return;
    // Cloned so that the new name is not written onto the loaded material.
    auto instance = loaded->Clone();
    instance->name = loaded->name + " (Instance)";
    ps->material = instance;
}

}  // namespace wk::game
