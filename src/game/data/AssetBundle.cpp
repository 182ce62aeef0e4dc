/*
 * Resolves asset names through a parsed dictionary of resource paths and inline texts, and builds
 * that dictionary from a fetched text. BundleDownload wraps a web request and parses its text on
 * the first assetBundle call after the fetch has succeeded. It then keeps either the bundle or the
 * error message, so later calls do not parse again.
 */
#include "game/data/AssetBundle.h"


#include "engine/core/Engine.h"
#include "game/data/Data.h"

namespace wk::game {

std::shared_ptr<AssetBundle> AssetBundle::FromText(const std::string& aText, const std::string& aName) {
    auto b = std::make_shared<AssetBundle>();
    b->name = aName;
    LoadNamedText(aText, b->pAssets, aName);
    return b;
}

// Still answers after Unload, since only the load methods test that flag.
bool AssetBundle::Contains(const std::string& anAssetName) const {
    if (pAssets.Contains(anAssetName)) return true;
    const DicEntryPtr* texts = pAssets.Find("Texts");
    return texts && (*texts)->type == DicEntry::EntryType::DICT && (*texts)->d()->Contains(anAssetName);
}

Object* AssetBundle::LoadObject(const std::string& anAssetName) const {
    const DicEntryPtr* path = pAssets.Find(anAssetName);
    if (unloaded || !path || (*path)->type != DicEntry::EntryType::STRING) return nullptr;
    Engine& e = Engine::Active();
    return e.resources().Instantiate(e, (*path)->s());
}

std::shared_ptr<Asset> AssetBundle::LoadAnyAsset(const std::string& anAssetName) const {
    if (unloaded) return nullptr;
    // An inline text wins over a path entry of the same name; one that is not a STRING falls
    // through to the path lookup.
    if (const DicEntryPtr* texts = pAssets.Find("Texts"); texts && (*texts)->type == DicEntry::EntryType::DICT)
        if (const DicEntryPtr* t = (*texts)->d()->Find(anAssetName); t && (*t)->type == DicEntry::EntryType::STRING) {
            auto asset = std::make_shared<TextAsset>((*t)->s());
            asset->name = anAssetName;
            return asset;
        }
    const DicEntryPtr* path = pAssets.Find(anAssetName);
    if (!path || (*path)->type != DicEntry::EntryType::STRING) return nullptr;
    const Resources& r = Engine::Active().resources();
    AssetKind kind;
    if (!r.KindOf((*path)->s(), kind) || kind == AssetKind::Template) return nullptr;
    return r.Load((*path)->s(), kind);
}

std::shared_ptr<Asset> AssetBundle::LoadAsset(const std::string& anAssetName, AssetKind aKind) const {
    auto a = LoadAnyAsset(anAssetName);
    return a && a->Kind() == aKind ? a : nullptr;
}

// ---------------------------------------------------------------- download

BundleDownload::BundleDownload(std::string anAddress) : pRequest(WebRequest::Get(anAddress)) {}

std::string BundleDownload::error() const {
    std::lock_guard<std::mutex> lock(pMutex);
    // A parse error can arise only after a successful fetch, so when there is none the request's
    // own error is the one to report.
    return pError.empty() ? pRequest->error() : pError;
}

std::shared_ptr<AssetBundle> BundleDownload::assetBundle() const {
    if (!isDone() || !pRequest->error().empty()) return nullptr;
    std::lock_guard<std::mutex> lock(pMutex);
    // The text reader is not thread-safe: the bundle is read here, on the main thread.
    if (!pBundle && pError.empty()) {
        const std::string& a = pRequest->address();
        try {
            // The bundle is named after whatever follows the last slash: "maps/City.wkb" gives
            // "City.wkb". Without a slash, npos + 1 wraps to 0 and the whole address is kept.
            pBundle = AssetBundle::FromText(pRequest->text(), a.substr(a.rfind('/') + 1));
        } catch (const DataError& e) {
            pError = e.what();
        }
    }
    return pBundle;
}

}  // namespace wk::game
