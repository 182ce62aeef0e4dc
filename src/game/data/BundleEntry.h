#pragma once
#include <string>

namespace wk::game {

// One asset bundle to fetch: its address is map name + "/" + bundle name.
class BundleEntry {
public:
    BundleEntry(std::string aMapName, std::string aBundleName)
        : mapName(std::move(aMapName)), bundleName(std::move(aBundleName)) {}
    std::string mapName;
    std::string bundleName;
};

}  // namespace wk::game
