// The stored-progress loader on any stored file: the store and the progress
// load without a crash, every field then holds a value of its kind, and the
// next save writes a text that loads again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/TextLoader.h"
#include "game/data/UserData.h"

using namespace wk;
using namespace wk::game;
namespace fs = std::filesystem;

namespace {
std::string ReadFile(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
const std::string& Folder() {
    static const std::string folder =
        (fs::temp_directory_path() / ("wildkart-fuzz-" + std::to_string(::getpid()))).string();
    return folder;
}
}  // namespace

// An input that starts with '{' is the store file itself; any other is the
// progress text stored in it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
    static const std::string globals = ReadFile(WK_ASSETS_SOURCE "/Globals.txt");
    static const std::string shared = ReadFile(WK_ASSETS_SOURCE "/SharedData.txt");
    const std::string input(reinterpret_cast<const char*>(aData), aSize);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    if (!input.empty() && input[0] == '{') {
        std::ofstream(Folder() + "/prefs.json", std::ios::binary) << input;
    } else {
        SettingsStore(UserData::kStoreSpace, Folder()).SetString(UserData::kSaveKey, input);
    }
    Data::ResetForTests();
    GameData::ResetForTests();
    UserData::UseStoreFolder(Folder());
    Data::Init(globals, shared);
    UserData::Load();
    UserData::Save();
    Dict again;
    TextLoader::LoadText(UserData::Store().GetString(UserData::kSaveKey, ""), again);
    if (again["Stars"]->i() != GameData::stars || again["NumPlays"]->i() != GameData::numPlays) __builtin_trap();
    return 0;
}
