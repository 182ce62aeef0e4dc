#pragma once
// Finds assets by bundle name and path: in the built-in resources under
// "BundleAssets/<bundle>/<kind folder>/<path>", or, with asset bundles on,
// by the path's last component in the fetched bundle.
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace wk {
class Object;
}

namespace wk::game {

class Loader {
public:
    static Object* LoadSceneObject(const std::string& aBundleName, const std::string& aPath);
    static Object* LoadChildObject(const std::string& aBundleName, const std::string& aPath,
                                   const std::string& aChildObjectName);
    static std::shared_ptr<Asset> LoadMaterial(const std::string& aBundleName, const std::string& aPathMaterialName);
    static std::shared_ptr<Asset> LoadTexture(const std::string& aBundleName, const std::string& aPathTextureName);
    static std::shared_ptr<Asset> LoadAudio(const std::string& aBundleName, const std::string& anAudioSourceName);
    static std::shared_ptr<Asset> LoadPhysicsMaterial(const std::string& aBundleName, const std::string& aPath);
    static std::shared_ptr<Asset> LoadTextFile(const std::string& aBundleName, const std::string& aPathTextFileName);
    // Any kind; a template comes back as an object through LoadObjectInstance.
    static std::shared_ptr<Asset> LoadObject(const std::string& aBundleName, const std::string& aPathObjectName);
    static bool IsTemplate(const std::string& aBundleName, const std::string& aPathObjectName);

    template <class T>
    static std::shared_ptr<T> Load(std::shared_ptr<Asset> anAsset) {
        return std::dynamic_pointer_cast<T>(anAsset);
    }

    // "BundleAssets/" + bundle + "/" + folder + path.
    static std::string ResourcePath(const std::string& aBundleName, const std::string& aFolder, const std::string& aPath);
};

}  // namespace wk::game
