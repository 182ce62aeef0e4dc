#include "game/data/AssetBundle.h"

#include <curl/curl.h>

#include "engine/core/Engine.h"
#include "game/data/Data.h"

namespace wk::game {

std::shared_ptr<AssetBundle> AssetBundle::FromText(const std::string& aText, const std::string& aName) {
    auto b = std::make_shared<AssetBundle>();
    b->name = aName;
    LoadNamedText(aText, b->pAssets, aName);
    return b;
}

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

BundleDownload::BundleDownload(std::string anAddress) : pAddress(std::move(anAddress)) {
    pThread = std::thread([this] { Run(); });
}

BundleDownload::~BundleDownload() { Wait(); }

void BundleDownload::Wait() {
    if (pThread.joinable()) pThread.join();
}

std::string BundleDownload::error() const {
    std::lock_guard<std::mutex> lock(pMutex);
    return pError;
}

std::shared_ptr<AssetBundle> BundleDownload::assetBundle() const {
    if (!isDone()) return nullptr;
    std::lock_guard<std::mutex> lock(pMutex);
    // The text reader is not thread-safe: the bundle is read here, on the main thread.
    if (!pBundle && pError.empty()) {
        try {
            pBundle = AssetBundle::FromText(pBody, pAddress.substr(pAddress.rfind('/') + 1));
        } catch (const DataError& e) {
            pError = e.what();
        }
    }
    return pBundle;
}

namespace {
size_t Append(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}
int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    if (total > 0) static_cast<std::atomic<float>*>(user)->store(static_cast<float>(now) / static_cast<float>(total));
    return 0;
}
}  // namespace

void BundleDownload::Run() {
    std::string body;
    std::string failure;
    CURL* curl = curl_easy_init();
    if (!curl) {
        failure = "could not start a web request";
    } else {
        char message[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl, CURLOPT_URL, pAddress.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &pProgress);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
        CURLcode rc = curl_easy_perform(curl);
        if (rc != CURLE_OK) failure = pAddress + ": " + (message[0] ? message : curl_easy_strerror(rc));
        curl_easy_cleanup(curl);
    }
    {
        std::lock_guard<std::mutex> lock(pMutex);
        pError = failure;
        pBody = std::move(body);
    }
    pProgress = 1.0f;
    pDone = true;
}

}  // namespace wk::game
