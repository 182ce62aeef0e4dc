/*
 * Builds named pools of object instances from the "Pooling" dictionary and lends them out. The
 * constructor fills each pool under an inactive container; GetObject moves an instance from the
 * free list to the used list and detaches it, and ReturnToPool reverses that, finding the pool
 * through pObjectToPoolName. Data::Shared must be loaded and an engine active before construction.
 * The lists hold Refs, so an instance destroyed elsewhere shows up as a null entry.
 */
#include "game/data/PoolManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"

namespace wk::game {

PoolManager::PoolManager() {
    Dict& shared = *Data::Shared;
    if (!shared.Contains("Pooling")) Log::Error("There's no pooling information in SharedData.txt!");
    Dict& pooling = *shared["Pooling"]->d();
    pDefaultPoolSize = pooling["PoolDefaultSize"]->i();
    Engine& engine = Engine::Active();
    Object* container = engine.CreateObject("PoolObjects");
    // Deactivated before anything is attached, so the instances are idle as soon as they hang
    // below it.
    container->SetActive(false);
    pContainer = container;
    auto started = std::chrono::steady_clock::now();

    for (auto& [name, entry] : pooling) {
        // This key is a number beside the pool dictionaries, so it must not be read as a pool.
        if (name == "PoolDefaultSize") continue;
        Dict& pool = *entry->d();
        std::string path = pool["Path"]->s();
        // The first slash separates bundle from folder: "Shared/Prefabs/FX" with the pool "Spark"
        // gives the bundle "Shared", the folder "Prefabs/FX" and the resource
        // "BundleAssets/Shared/Prefabs/FX/Spark".
        size_t slash = path.find('/');
        std::string bundle = path.substr(0, slash);
        std::string folder = slash == std::string::npos ? "" : path.substr(slash + 1);
        pObjectNameToResource[name] = Loader::ResourcePath(bundle, "", folder + "/" + name);
        std::string sub = folder;
        // On the built-in route the Loader adds "Prefabs/" itself, so it is taken out here:
        // "Prefabs/FX" becomes "FX", and the object is asked for as "FX/Spark".
        if (auto p = sub.find("Prefabs/"); p != std::string::npos) sub.erase(p, 8);
        else if (sub == "Prefabs") sub.clear();
        std::string prefix = sub.empty() ? "" : sub + "/";
        Object* first = nullptr;
        // With a "Prefab" key the pooled object is a child of that prefab, found by the pool's
        // name.
        if (const DicEntryPtr* prefab = pool.Find("Prefab")) {
            first = Loader::LoadChildObject(bundle, prefix + (*prefab)->s(), name);
            // Later copies must come from the child's own template, not from the path built above,
            // which names no such child.
            if (first) pObjectNameToResource[name] = first->templatePath();
        } else {
            first = Loader::LoadSceneObject(bundle, prefix + name);
        }
        if (!first) {
            Log::Error("Pool error, could not find object: " + bundle + "/" + sub + "/" + name);
            // An empty object stands in, so the pool still exists and GetObject can find it.
            first = engine.CreateObject(name);
        }
        first->name = name;
        first->SetParent(container);
        pFreePoolObjects[name] = {first};
        pUsedPoolObjects[name] = {};
        pObjectToPoolName[first] = name;
        int size = pool.Contains("PoolSize") ? pool["PoolSize"]->i() : pDefaultPoolSize;
        // The first instance counts towards the size: a PoolSize of 5 makes four copies, while 0
        // or 1 leaves just the first.
        while (static_cast<int>(pFreePoolObjects[name].size()) < size) {
            Object* copy = pCreate(name);
            if (!copy) copy = engine.CreateObject(name);
            copy->SetParent(container);
            pFreePoolObjects[name].push_back(copy);
            pObjectToPoolName[copy] = name;
        }
    }
    auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Message("Pool manager initialization took: " + std::to_string(ms) + "ms");
}

// Makes an instance without entering it in the lists or in pObjectToPoolName; the callers do that.
// Returns nullptr when the template cannot be instantiated.
Object* PoolManager::pCreate(const std::string& aPool) {
    Engine& e = Engine::Active();
    Object* o = e.resources().Instantiate(e, pObjectNameToResource[aPool]);
    if (o) o->name = aPool;
    return o;
}

// Returns nullptr for an unknown pool, for an exhausted one when creation is not allowed, and when
// creation fails, so callers must test the result.
Object* PoolManager::GetObject(const std::string& anObjectName, bool anAllowCreation) {
    auto freeIt = pFreePoolObjects.find(anObjectName);
    if (freeIt == pFreePoolObjects.end()) {
        Log::Error("anObjectName: " + anObjectName + " does not exist!");
        return nullptr;
    }
    auto& freeList = freeIt->second;
    Object* instance = nullptr;
    // Takes from the back, so the instance returned last is reused first. References to destroyed
    // objects are dropped until a live one turns up.
    while (!freeList.empty() && !instance) {
        instance = freeList.back().get();
        freeList.pop_back();
    }
    if (!instance) {
        if (!anAllowCreation) return nullptr;
        instance = pCreate(anObjectName);
        if (!instance) return nullptr;
        // Without this entry ReturnToPool would not recognize the new instance and would ignore
        // it.
        pObjectToPoolName[instance] = anObjectName;
    }
    pUsedPoolObjects[anObjectName].push_back(instance);
    instance->SetParent(nullptr);
    return instance;
}

void PoolManager::ReturnToPool(Object* anInstance) {
    auto it = pObjectToPoolName.find(anInstance);
    // Null and objects that did not come from a pool are ignored without a message.
    if (!anInstance || it == pObjectToPoolName.end()) return;
    auto& used = pUsedPoolObjects[it->second];
    // Compares live pointers, so null entries of destroyed objects stay in the used list for
    // TestIntegrity to report.
    used.erase(std::remove_if(used.begin(), used.end(), [&](const Ref<Object>& r) { return r.get() == anInstance; }),
               used.end());
    pFreePoolObjects[it->second].push_back(anInstance);
    if (Object* c = pContainer.get()) anInstance->SetParent(c);
}

bool PoolManager::pInContainer(Object* anObject) const {
    Object* c = pContainer.get();
    return c && anObject->Parent() == c;
}

// Reports through warnings and repairs nothing. A free instance must be alive, hang directly below
// the container and be absent from the used list; a used one must be alive and outside the
// container.
void PoolManager::TestIntegrity() {
    Log::Message("Testing pool integrity");
    for (auto& [pool, list] : pFreePoolObjects) {
        auto& used = pUsedPoolObjects[pool];
        for (auto& r : list) {
            Object* o = r.get();
            if (!o) {
                Log::Warning("We got a tGO == null in the free pool!");
                continue;
            }
            if (!pInContainer(o)) Log::Warning("Free object " + o->name + " should be parenter to pool container!");
            if (std::any_of(used.begin(), used.end(), [&](const Ref<Object>& u) { return u.get() == o; }))
                Log::Warning("We got a duplicate!");
        }
    }
    for (auto& [pool, list] : pUsedPoolObjects)
        for (auto& r : list) {
            Object* o = r.get();
            if (!o) Log::Warning("We got a tGO == null in the used pool!");
            else if (pInContainer(o)) Log::Warning("used object " + o->name + " should not be in pool container!");
        }
}

// Counts list entries, including references whose object has since been destroyed; an unknown pool
// gives 0.
size_t PoolManager::FreeCount(const std::string& aPool) const {
    auto it = pFreePoolObjects.find(aPool);
    return it == pFreePoolObjects.end() ? 0 : it->second.size();
}

size_t PoolManager::UsedCount(const std::string& aPool) const {
    auto it = pUsedPoolObjects.find(aPool);
    return it == pUsedPoolObjects.end() ? 0 : it->second.size();
}

}  // namespace wk::game
