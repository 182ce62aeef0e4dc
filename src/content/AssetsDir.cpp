// Where the data texts are: $WILDKART_ASSETS when set; else "assets" beside
// the executable; else, for a program still in its build folder, the source
// tree's; else the install prefix's share folder, found from the
// executable's bin folder (so that an installed tree can be moved) and then
// as configured.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/GameContent.h"

#ifndef WK_ASSETS_DIR
#define WK_ASSETS_DIR "assets"
#endif
#ifndef WK_BUILD_DIR
#define WK_BUILD_DIR ""
#endif
#ifndef WK_INSTALL_ASSETS_DIR
#define WK_INSTALL_ASSETS_DIR ""
#endif
#ifndef WK_BIN_TO_ASSETS
#define WK_BIN_TO_ASSETS "../share/wildkart/assets"
#endif
#ifndef WK_INSTALL_BAKED_DIR
#define WK_INSTALL_BAKED_DIR ""
#endif
#ifndef WK_BIN_TO_BAKED
#define WK_BIN_TO_BAKED "../share/wildkart/baked"
#endif

namespace wk::content {

namespace fs = std::filesystem;

namespace {
fs::path ExecutableFolder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return {};
    return fs::path(std::string(buf, static_cast<size_t>(n))).parent_path();
}

bool HoldsAssets(const fs::path& aFolder) {
    std::error_code ec;
    return !aFolder.empty() && fs::is_regular_file(aFolder / "Globals.txt", ec);
}

bool InFolder(const fs::path& aPath, const std::string& aFolder) {
    const std::string p = aPath.string();
    return !aFolder.empty() && p.compare(0, aFolder.size(), aFolder) == 0 &&
           (p.size() == aFolder.size() || p[aFolder.size()] == '/');
}

std::string FindAssets() {
    // Looked up at each call: a handful of file checks, and tests may set the variable.
    if (const char* env = std::getenv("WILDKART_ASSETS"); env && *env) return env;
    const fs::path exe = ExecutableFolder();
    if (HoldsAssets(exe / "assets")) return (exe / "assets").string();
    if (InFolder(exe, WK_BUILD_DIR) && HoldsAssets(WK_ASSETS_DIR)) return WK_ASSETS_DIR;
    for (const fs::path& c : {exe / WK_BIN_TO_ASSETS, fs::path(WK_INSTALL_ASSETS_DIR)})
        if (HoldsAssets(c)) return c.lexically_normal().string();
    return WK_ASSETS_DIR;
}
}  // namespace

std::string AssetsDir() { return FindAssets(); }

std::string BakedDir() {
    static const std::string dir = [] {
        const fs::path exe = ExecutableFolder();
        std::error_code ec;
        // A page has no executable: its data package holds the build's folder.
        if (exe.empty() || InFolder(exe, WK_BUILD_DIR)) return std::string(WK_BUILD_DIR) + "/baked";
        for (const fs::path& c : {exe / "baked", exe / WK_BIN_TO_BAKED, fs::path(WK_INSTALL_BAKED_DIR)})
            if (!c.empty() && fs::is_directory(c, ec)) return c.lexically_normal().string();
        return (exe / "baked").string();
    }();
    return dir;
}

}  // namespace wk::content
