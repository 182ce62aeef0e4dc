/*
 * Works through a queue of bundle entries, starting the next fetch only when Update sees that the
 * current one is done. The owner adds the entries, calls StartDownloads and then polls Update
 * until it returns true. Each download enters Data::stringToBundle as it starts, and that same map
 * tells StartNextDownload which bundles to skip.
 */
#include "game/data/BundleLoader.h"

#include "engine/core/Log.h"
#include "game/data/AssetBundle.h"
#include "game/data/BundleEntry.h"
#include "game/data/Data.h"

namespace wk::game {

void BundleLoader::AddDownload(std::shared_ptr<BundleEntry> aBundleEntry) { pBundleDownloads.push_back(std::move(aBundleEntry)); }

void BundleLoader::StartDownloads() {
    Log::Message("Following bundles are required and may be loaded if not loaded already:");
    for (const auto& e : pBundleDownloads) Log::Message("Bundle: " + e->mapName + "\\" + e->bundleName);
    pDownloadIndex = 0;
    pCurrentDownload.reset();
}

bool BundleLoader::Update() {
    if (!pStartedDownloading) {
        if (!StartNextDownload()) return true;
        pStartedDownloading = true;
        return false;
    }
    // A failed fetch is done too, so the queue moves on; its error stays readable through the
    // download kept in the map.
    if (pCurrentDownload && pCurrentDownload->isDone()) {
        ++pDownloadIndex;
        pCurrentDownload.reset();
        return !StartNextDownload();
    }
    return !pCurrentDownload && pDownloadIndex >= static_cast<int>(pBundleDownloads.size());
}

bool BundleLoader::StartNextDownload() {
    int count = static_cast<int>(pBundleDownloads.size());
    for (; pDownloadIndex < count; ++pDownloadIndex) {
        const auto& e = pBundleDownloads[static_cast<size_t>(pDownloadIndex)];
        // The key is the bundle name without its map, so two maps naming the same bundle share one
        // download.
        if (Data::stringToBundle.count(e->bundleName)) continue;
        LoadNextAssetBundle(e->mapName + "/" + e->bundleName, e->bundleName);
        return true;
    }
    pDownloadIndex = count;
    return false;
}

std::string BundleLoader::DataFolder() { return "."; }

void BundleLoader::LoadNextAssetBundle(const std::string& anAssetBundleName, const std::string& aBundleName) {
    // Desktop players fetch from the base path; other builds from their data folder.
#if defined(__EMSCRIPTEN__)
    std::string address = "file://" + DataFolder() + "/Project Assets/Bundles/" + anAssetBundleName + kBundleExtension;
#else
    std::string address = Data::basePath + anAssetBundleName + kBundleExtension;
#endif
    pCurrentDownload = std::make_shared<BundleDownload>(address);
    // The map shares ownership, so the download outlives the reset of pCurrentDownload in Update.
    Data::stringToBundle[aBundleName] = pCurrentDownload;
}

float BundleLoader::GetProgress() const {
    float count = static_cast<float>(pBundleDownloads.size());
    if (count == 0) return 1.0f;
    // Skipped bundles count as finished. With four bundles, index 1 and the current one half
    // fetched, the result is 0.25 + 0.125 = 0.375.
    float p = static_cast<float>(pDownloadIndex) / count;
    if (pCurrentDownload) p += pCurrentDownload->progress() / count;
    return p;
}

}  // namespace wk::game
