/*
 * Turns a bundle name and an asset path into a loaded asset or a scene object by one of two
 * routes, chosen at the call by Data::useAssetBundles. With bundles on, Bundle looks up the entry
 * in Data::stringToBundle and the asset is asked for by its last path component; otherwise
 * ResourcePath builds a path for the active engine's resources. The typed loaders differ in folder
 * and asset kind and share LoadKind. An unfetched bundle throws DataError, while an entry without
 * a bundle gives nullptr.
 */
#include "game/data/Loader.h"

#include "engine/core/Engine.h"
#include "game/data/AssetBundle.h"
#include "game/data/Data.h"

namespace wk::game {

namespace {
// Without a slash rfind gives npos, and adding one wraps to 0, so the whole path is returned:
// "Cars/Red" gives "Red", and "Red" stays "Red".
std::string LastComponent(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The fetched bundle of that name; a bundle that was never fetched is an error.
std::shared_ptr<AssetBundle> Bundle(const std::string& aBundleName) {
    auto it = Data::stringToBundle.find(aBundleName);
    if (it == Data::stringToBundle.end())
        throw DataError("Loader: the asset bundle " + aBundleName + " was never fetched");
    return it->second ? it->second->assetBundle() : nullptr;
}

std::shared_ptr<Asset> LoadKind(const std::string& bundle, const char* folder, const std::string& path, AssetKind kind) {
    if (Data::useAssetBundles) {
        auto b = Bundle(bundle);
        return b ? b->LoadAsset(LastComponent(path), kind) : nullptr;
    }
    return Engine::Active().resources().Load(Loader::ResourcePath(bundle, folder, path), kind);
}
}  // namespace

std::string Loader::ResourcePath(const std::string& aBundleName, const std::string& aFolder, const std::string& aPath) {
    return "BundleAssets/" + aBundleName + "/" + aFolder + aPath;
}

Object* Loader::LoadSceneObject(const std::string& aBundleName, const std::string& aPath) {
    if (Data::useAssetBundles) {
        auto b = Bundle(aBundleName);
        return b ? b->LoadObject(LastComponent(aPath)) : nullptr;
    }
    Engine& e = Engine::Active();
    return e.resources().Instantiate(e, ResourcePath(aBundleName, "Prefabs/", aPath));
}

// Instantiates the whole prefab to get one child out of it. The caller receives the child without
// a parent, or nullptr when the prefab or the child is missing.
Object* Loader::LoadChildObject(const std::string& aBundleName, const std::string& aPath,
                                const std::string& aChildObjectName) {
    Object* whole = LoadSceneObject(aBundleName, aPath);
    if (!whole) return nullptr;
    Engine& e = Engine::Active();
    Object* child = whole->FindChild(aChildObjectName);
    // Detach first, or destroying the whole would take the child with it.
    if (child) child->SetParent(nullptr);
    e.DestroyImmediate(whole);
    return child;
}

std::shared_ptr<Asset> Loader::LoadMaterial(const std::string& b, const std::string& p) {
    return LoadKind(b, "Materials/", p, AssetKind::Material);
}
std::shared_ptr<Asset> Loader::LoadTexture(const std::string& b, const std::string& p) {
    return LoadKind(b, "Textures/", p, AssetKind::Texture);
}
std::shared_ptr<Asset> Loader::LoadAudio(const std::string& b, const std::string& p) {
    return LoadKind(b, "Audio/", p, AssetKind::AudioClip);
}
std::shared_ptr<Asset> Loader::LoadPhysicsMaterial(const std::string& b, const std::string& p) {
    return LoadKind(b, "PhysicMaterials/", p, AssetKind::PhysicsMaterial);
}
std::shared_ptr<Asset> Loader::LoadTextFile(const std::string& b, const std::string& p) {
    return LoadKind(b, "", p, AssetKind::Text);
}

std::shared_ptr<Asset> Loader::LoadObject(const std::string& aBundleName, const std::string& aPath) {
    if (Data::useAssetBundles) {
        auto b = Bundle(aBundleName);
        return b ? b->LoadAnyAsset(LastComponent(aPath)) : nullptr;
    }
    const Resources& r = Engine::Active().resources();
    std::string path = ResourcePath(aBundleName, "", aPath);
    AssetKind kind;
    // A template has to be instantiated, so it is refused here, as is a path the resources do not
    // know.
    if (!r.KindOf(path, kind) || kind == AssetKind::Template) return nullptr;
    return r.Load(path, kind);
}

bool Loader::IsTemplate(const std::string& aBundleName, const std::string& aPath) {
    AssetKind kind;
    // KindOf must succeed before kind is compared, since kind starts uninitialized.
    return Engine::Active().resources().KindOf(ResourcePath(aBundleName, "", aPath), kind) && kind == AssetKind::Template;
}

}  // namespace wk::game
