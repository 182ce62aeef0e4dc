/*
 * Turns a request for an item into a running scene object. Spawn loads the template and adds the
 * behaviour, and the matching spawn function then hands that behaviour its starting values through
 * Initialize. Connect installs these functions as callbacks in KartLinks and TrackData, so it has
 * to run before karts or tracks rely on them. The counters are shared static state that the spawn
 * functions here leave untouched.
 */
#include "game/race/ItemManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/camera/TextureScrollScript.h"
#include "game/data/Loader.h"
#include "game/karts/KartLinks.h"
#include "game/karts/items/ItemBalloon.h"
#include "game/karts/items/ItemBlock.h"
#include "game/karts/items/ItemHammer.h"
#include "game/karts/items/ItemHoming.h"
#include "game/karts/items/ItemRocket.h"
#include "game/karts/items/ItemTornado.h"
#include "game/karts/items/ItemVent.h"
#include "game/race/TrackData.h"

namespace wk::game {

int ItemManager::itemRocketCount = 0;
int ItemManager::itemBalloonCount = 0;
int ItemManager::itemBlockCount = 0;
int ItemManager::itemTornadoCount = 0;

namespace {

// Takes the template name without its folder: "ItemRocket_Prefab" is loaded as
// "Items/ItemRocket_Prefab". The behaviour comes back not yet initialized, so the caller must do
// that. A missing template is logged here, and the callers just pass the null on.
template <class T>
T* Spawn(const char* aTemplate) {
    Object* o = Loader::LoadSceneObject("Shared", std::string("Items/") + aTemplate);
    if (!o) {
        Log::Error(std::string("ItemManager: the template Items/") + aTemplate + " is missing");
        return nullptr;
    }
    return o->AddComponent<T>();
}

}  // namespace

// Touches only the counters; items already in the scene and the connected callbacks stay as they
// are.
void ItemManager::Initialize() { itemRocketCount = itemBalloonCount = itemBlockCount = itemTornadoCount = 0; }

ItemRocket* ItemManager::spawnItemRocket(const Vec3& aSpawnPosition, const Vec3& aDirection,
                                         const std::string& anOriginController) {
    ItemRocket* item = Spawn<ItemRocket>("ItemRocket_Prefab");
    // The null check keeps a missing template from ending in a crash; the same pattern guards each
    // spawn function below.
    if (item) item->Initialize(aSpawnPosition, aDirection, anOriginController);
    return item;
}

ItemHoming* ItemManager::spawnItemHoming(const Vec3& aSpawnPosition, const Vec3& aDirection,
                                         const std::string& anOriginController) {
    ItemHoming* item = Spawn<ItemHoming>("ItemHoming_Prefab");
    // The offset is applied here, so callers pass the unraised point: (2, 0, 5) reaches the
    // missile as (2, 1, 5).
    if (item) item->Initialize(aSpawnPosition + Vec3::Up(), aDirection, anOriginController);
    return item;
}

ItemHammer* ItemManager::spawnItemHammer(Object* aParent, float aLifeTime, const std::string& anOriginController) {
    ItemHammer* item = Spawn<ItemHammer>("ItemHammer_Prefab");
    // The hammer gets a parent object and a lifetime where the other items get a spawn position.
    if (item) item->Initialize(aParent, aLifeTime, anOriginController);
    return item;
}

ItemTornado* ItemManager::spawnItemTornado(const Vec3& aSpawnPosition, const std::string& anOriginController) {
    ItemTornado* item = Spawn<ItemTornado>("ItemTornado_Prefab");
    // Takes no direction, as with the block: only the place and the originating controller are
    // passed on.
    if (item) item->Initialize(aSpawnPosition, anOriginController);
    return item;
}

ItemBalloon* ItemManager::spawnItemBalloon(const Vec3& aSpawnPosition, const Vec3& aDirection,
                                           const std::string& anOriginController) {
    ItemBalloon* item = Spawn<ItemBalloon>("ItemBalloon_Prefab");
    if (item) item->Initialize(aSpawnPosition, aDirection, anOriginController);
    return item;
}

ItemBlock* ItemManager::spawnItemBlock(const Vec3& aSpawnPosition, const std::string& anOriginController) {
    ItemBlock* item = Spawn<ItemBlock>("ItemBlock_Prefab");
    if (item) item->Initialize(aSpawnPosition, anOriginController);
    return item;
}

void ItemManager::Connect() {
    // The callbacks drop the returned pointer, so a kart using KartLinks does not learn that a
    // spawn failed; the log is the only sign. They capture nothing and therefore depend on no
    // object's lifetime. Calling Connect again merely assigns them anew.
    KartLinks::spawnItemRocket = [](const Vec3& p, const Vec3& d, const std::string& o) { spawnItemRocket(p, d, o); };
    KartLinks::spawnItemHoming = [](const Vec3& p, const Vec3& d, const std::string& o) { spawnItemHoming(p, d, o); };
    KartLinks::spawnItemBalloon = [](const Vec3& p, const Vec3& d, const std::string& o) { spawnItemBalloon(p, d, o); };
    KartLinks::spawnItemBlock = [](const Vec3& p, const std::string& o) { spawnItemBlock(p, o); };
    KartLinks::spawnItemTornado = [](const Vec3& p, const std::string& o) { spawnItemTornado(p, o); };
    KartLinks::spawnItemHammer = [](Object* aParent, float t, const std::string& o) { spawnItemHammer(aParent, t, o); };
    // Vents bypass Spawn because their object already exists; it only gains the behaviour and its
    // position.
    TrackData::ventSetUp = [](Object& aVent, const Vec3& aPosition) {
        aVent.AddComponent<ItemVent>()->Initialize(aPosition);
    };
    // The pad's behaviour needs no starting values, so adding it is enough.
    TrackData::turboPadSetUp = [](Object& aPad) { aPad.AddComponent<TextureScrollScript>(); };
}

// The callbacks set by Connect survive this reset.
void ItemManager::ResetForTests() { Initialize(); }

}  // namespace wk::game
