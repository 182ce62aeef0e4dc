/*
 * Holds configuration and session state in static fields and moves the configuration between them
 * and the Globals dictionary. Init parses both texts, runs the rule checks, settles the base path,
 * empties the session lists and then copies Globals into the fields. CopyFromDataToGlobals goes
 * the other way, updating entries that must already exist. Both directions pass through Read and
 * Write, which add the text's name and the key to a DataError. Globals is null before Init, so the
 * copy methods and GetGlobals need it to have run.
 */
#include "game/data/Data.h"

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/data/GameData.h"
#include "game/data/KeyRules.h"
#include "game/data/TextLoader.h"
#include "game/race/ItemTables.h"

namespace wk::game {

DictPtr Data::Globals;
DictPtr Data::Shared;
std::string Data::pGlobalsName = "Globals.txt";
// ResetForTests repeats the defaults from here on by hand, so a changed default has to be changed
// there as well.
std::string Data::scene = "Menu";
std::string Data::versionNumber;
bool Data::loadUserData = false;
std::vector<std::string> Data::saveList;
bool Data::sfx = true;
bool Data::music = true;
// The two volumes have no Read or Write below; CopyFromGlobalsToData and CopyFromDataToGlobals do
// not handle them themselves.
float Data::sfxVolume = 1.0f;
float Data::musicVolume = 1.0f;
bool Data::highDetails = false;
int Data::fullScreenWidth = 800;
int Data::fullScreenHeight = 450;
int Data::targetFrameRate = -1;
std::string Data::basePath;
bool Data::clickLinks = true;
std::string Data::branding = "None";
std::string Data::platform = "PC";
bool Data::splash = false;
bool Data::debug = false;
bool Data::cheats = false;
bool Data::useAssetBundles = false;
std::vector<std::shared_ptr<BundleEntry>> Data::requiredBundles;
bool Data::skipToTracks = false;
std::map<std::string, std::shared_ptr<BundleDownload>> Data::stringToBundle;
bool Data::muteAllSound = false;
std::vector<std::shared_ptr<PlayerBaseData>> Data::playerBaseList;
bool Data::pause = false;
bool Data::pausingAllowed = true;
bool Data::retried = false;
std::string Data::kartPlayerOne = "Rhino";
std::string Data::kartPlayerTwo = "Croc";
std::string Data::track = "CityTrack1";
bool Data::hmd = false;
bool Data::buildAI = true;
bool Data::AIActive = true;

void LoadNamedText(const std::string& aText, Dict& aDict, const std::string& aName) {
    try {
        TextLoader::LoadText(aText, aDict);
    } catch (const DataError& e) {
        // The line number comes from the loader's static state, so it is taken here, before
        // another text is parsed.
        throw DataError(aName + " line " + std::to_string(TextLoader::CurrentLine()) + ": " + e.what());
    }
}

namespace {
// The folder of the running program as an address ending in '/'.
std::string ApplicationAddress() {
    char buf[4096];
    // readlink does not terminate the buffer, so the string is built from the returned length. A
    // program at /opt/game/kart yields the folder /opt/game/, and when the link cannot be read
    // "./" stands in.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./");
    return "file://" + path.substr(0, path.rfind('/') + 1);
}
}  // namespace

void Data::Init(const std::string& aGlobalsText, const std::string& aSharedText, const std::string& aGlobalsName,
                const std::string& aSharedName) {
    // New dictionaries are made instead of clearing the old ones, so a pointer obtained earlier
    // from GetGlobalsPtr still refers to the previous tree.
    Globals = std::make_shared<Dict>();
    Shared = std::make_shared<Dict>();
    pGlobalsName = aGlobalsName;
    LoadNamedText(aGlobalsText, *Globals, aGlobalsName);
    LoadNamedText(aSharedText, *Shared, aSharedName);
    // The checks run before the lists are cleared and the fields copied, so a text they reject
    // does not reach the settings.
    CheckRules(GlobalsRules(), *Globals, aGlobalsText, aGlobalsName);
    CheckRules(SharedRules(), *Shared, aSharedText, aSharedName);
    ItemTables::Check(*Shared, aSharedName);
    // BasePath is optional, hence Find, which returns nullptr for an absent key where operator[]
    // would throw.
    if (const DicEntryPtr* bp = Globals->Find("BasePath"))
        basePath = WithKey(aGlobalsName, "BasePath", [&] { return (*bp)->s(); });
    else
        basePath = ApplicationAddress();
    requiredBundles.clear();
    // BundleLoader skips names present in this map, so clearing it lets every bundle be fetched
    // again after a new Init.
    stringToBundle.clear();
    playerBaseList.clear();
    // GameData is initialised first because the copy on the next line ends by filling it from
    // Globals.
    GameData::Init();
    CopyFromGlobalsToData();
}

Dict& Data::GetGlobals() { return *Globals; }

namespace {
template <class T, class Get>
void Read(T& field, const char* key, Get get) {
    Dict& g = Data::GetGlobals();
    // The lookup sits inside the function given to WithKey, so a missing key is reported with its
    // context too: "Globals.txt: key Track: Key not found: Track". When anything throws, the field
    // keeps its old value.
    field = WithKey(Data::GlobalsName(), key, [&] { return get(*g[key]); });
}
template <class Set>
void Write(const char* key, Set set) {
    Dict& g = Data::GetGlobals();
    // The setter assigns through the reference that the accessor returns, so the entry is changed
    // in place and keeps its kind. A key that is absent throws and is not added.
    WithKey(Data::GlobalsName(), key, [&] { set(*g[key]); return 0; });
}
// These accessors throw when the entry has another kind, which is how Read rejects, say, an INT
// where a BOOL is expected.
auto S = [](DicEntry& e) { return e.s(); };
auto B = [](DicEntry& e) { return e.b(); };
auto I = [](DicEntry& e) { return e.i(); };
}  // namespace

// Throws DataError when the entry is not a LIST or one of its items is not a STRING.
std::vector<std::string> StringsOf(const DicEntry& aList) {
    std::vector<std::string> out;
    for (const auto& e : *aList.l()) out.push_back(e->s());
    return out;
}

void FillStrings(DicEntry& aList, const std::vector<std::string>& aValues) {
    ListPtr& l = aList.l();
    // The list itself is kept and refilled, so anything else that shares this ListPtr sees the new
    // strings.
    l->clear();
    for (const auto& v : aValues) l->push_back(DicEntry::Make(v));
}

void Data::CopyFromGlobalsToData() {
    Read(scene, "Scene", S);
    Read(versionNumber, "VersionNumber", S);
    Read(loadUserData, "LoadUserData", B);
    Read(saveList, "SaveList", [](DicEntry& e) { return StringsOf(e); });
    Read(sfx, "SFX", B);
    Read(music, "Music", B);
    Read(highDetails, "HighDetails", B);
    Read(fullScreenWidth, "FullScreenWidth", I);
    Read(fullScreenHeight, "FullScreenHeight", I);
    Read(targetFrameRate, "TargetFrameRate", I);
    Read(clickLinks, "ClickLinks", B);
    Read(branding, "Branding", S);
    // This must come before the touch screen test below, which looks at the value just read and
    // may replace it.
    Read(platform, "Platform", S);
    // A PC build on a touch screen (a browser on a phone or tablet) drives
    // with the on-screen controls.
    if (platform == "PC" && Platform::HasTouchScreen()) platform = "Touch";
    Read(splash, "Splash", B);
    Read(debug, "Debug", B);
    Read(cheats, "Cheats", B);
    Read(useAssetBundles, "UseAssetBundles", B);
    Read(kartPlayerOne, "KartPlayerOne", S);
    Read(kartPlayerTwo, "KartPlayerTwo", S);
    Read(track, "Track", S);
    Read(hmd, "HMD", B);
    Read(buildAI, "BuildAI", B);
    Read(AIActive, "AIActive", B);
    GameData::CopyFromGlobalsToGameData();
}

void Data::CopyFromDataToGlobals() {
    Write("Scene", [](DicEntry& e) { e.s() = scene; });
    Write("VersionNumber", [](DicEntry& e) { e.s() = versionNumber; });
    Write("LoadUserData", [](DicEntry& e) { e.b() = loadUserData; });
    Write("SaveList", [](DicEntry& e) { FillStrings(e, saveList); });
    Write("SFX", [](DicEntry& e) { e.b() = sfx; });
    Write("Music", [](DicEntry& e) { e.b() = music; });
    Write("HighDetails", [](DicEntry& e) { e.b() = highDetails; });
    Write("FullScreenWidth", [](DicEntry& e) { e.i() = fullScreenWidth; });
    Write("FullScreenHeight", [](DicEntry& e) { e.i() = fullScreenHeight; });
    Write("TargetFrameRate", [](DicEntry& e) { e.i() = targetFrameRate; });
    Write("ClickLinks", [](DicEntry& e) { e.b() = clickLinks; });
    Write("Branding", [](DicEntry& e) { e.s() = branding; });
    // If "PC" was replaced by "Touch" on reading, "Touch" is what goes back into Globals.
    Write("Platform", [](DicEntry& e) { e.s() = platform; });
    Write("Splash", [](DicEntry& e) { e.b() = splash; });
    Write("Debug", [](DicEntry& e) { e.b() = debug; });
    Write("Cheats", [](DicEntry& e) { e.b() = cheats; });
    Write("UseAssetBundles", [](DicEntry& e) { e.b() = useAssetBundles; });
    Write("KartPlayerOne", [](DicEntry& e) { e.s() = kartPlayerOne; });
    Write("KartPlayerTwo", [](DicEntry& e) { e.s() = kartPlayerTwo; });
    Write("Track", [](DicEntry& e) { e.s() = track; });
    Write("HMD", [](DicEntry& e) { e.b() = hmd; });
    Write("BuildAI", [](DicEntry& e) { e.b() = buildAI; });
    Write("AIActive", [](DicEntry& e) { e.b() = AIActive; });
    GameData::CopyFromGameDataToGlobals();
}

// Drops both dictionaries, so GetGlobals must not be used again until the next Init.
void Data::ResetForTests() {
    Globals.reset();
    Shared.reset();
    scene = "Menu";
    versionNumber.clear();
    loadUserData = false;
    saveList.clear();
    sfx = music = true;
    sfxVolume = musicVolume = 1.0f;
    highDetails = false;
    fullScreenWidth = 800;
    fullScreenHeight = 450;
    targetFrameRate = -1;
    basePath.clear();
    clickLinks = true;
    branding = "None";
    platform = "PC";
    splash = debug = cheats = useAssetBundles = false;
    requiredBundles.clear();
    skipToTracks = false;
    stringToBundle.clear();
    muteAllSound = false;
    playerBaseList.clear();
    pause = false;
    pausingAllowed = true;
    retried = false;
    kartPlayerOne = "Rhino";
    kartPlayerTwo = "Croc";
    track = "CityTrack1";
    hmd = false;
    buildAI = AIActive = true;
}

}  // namespace wk::game
