#pragma once
// Fetches a list of asset bundles one after the other into Data::stringToBundle.
#include <memory>
#include <string>
#include <vector>

namespace wk::game {

class BundleEntry;
class BundleDownload;

class BundleLoader {
public:
    static constexpr const char* kBundleExtension = ".wkb";

    void AddDownload(std::shared_ptr<BundleEntry> aBundleEntry);
    void StartDownloads();
    // Called every frame by the owner; true when every download is done.
    bool Update();
    float GetProgress() const;
    bool StartNextDownload();
    void LoadNextAssetBundle(const std::string& anAssetBundleName, const std::string& aBundleName);

    // Where bundles are fetched from when not on a desktop player.
    static std::string DataFolder();

private:
    std::vector<std::shared_ptr<BundleEntry>> pBundleDownloads;
    int pDownloadIndex = 0;
    std::shared_ptr<BundleDownload> pCurrentDownload;
    bool pStartedDownloading = false;
};

}  // namespace wk::game
