#pragma once
// An asset bundle: a text in the data format whose entries map asset names
// to resource paths of the built-in registry ("Kart_Prefab
// BundleAssets/Shared/Prefabs/Karts/Kart_Prefab"), and a set "Texts" of
// text assets held inline.
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Asset.h"
#include "engine/net/WebRequest.h"
#include "game/data/DicEntry.h"

namespace wk {
class Object;
}

namespace wk::game {

class AssetBundle {
public:
    // Throws DataError when the text is malformed.
    static std::shared_ptr<AssetBundle> FromText(const std::string& aText, const std::string& aName);

    bool Contains(const std::string& anAssetName) const;
    // A new instance when the asset is a template, nullptr otherwise.
    Object* LoadObject(const std::string& anAssetName) const;
    // The asset if it has that kind, nullptr otherwise.
    std::shared_ptr<Asset> LoadAsset(const std::string& anAssetName, AssetKind aKind) const;
    // Any kind: nullptr for templates (use LoadObject).
    std::shared_ptr<Asset> LoadAnyAsset(const std::string& anAssetName) const;
    void Unload() { unloaded = true; }

    std::string name;
    bool unloaded = false;

private:
    Dict pAssets;
};

// A bundle fetched in the background (http, https or file) and polled on
// the main thread.
class BundleDownload {
public:
    explicit BundleDownload(std::string anAddress);

    bool isDone() const { return pRequest->isDone(); }
    float progress() const { return pRequest->progress(); }
    const std::string& address() const { return pRequest->address(); }
    // After isDone(): empty on success (read after assetBundle() to see text errors).
    std::string error() const;
    // After isDone(): the bundle, or nullptr when the fetch or the text failed.
    std::shared_ptr<AssetBundle> assetBundle() const;
    // Waits for the fetch (tests and shutdown).
    void Wait() { pRequest->Wait(); }

private:
    std::shared_ptr<WebRequest> pRequest;
    mutable std::mutex pMutex;
    mutable std::string pError;
    mutable std::shared_ptr<AssetBundle> pBundle;
};

}  // namespace wk::game
