#pragma once
// Configuration and session state read from the Globals and Shared texts.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/DicEntry.h"

namespace wk::game {

class BundleEntry;
class BundleDownload;
class PlayerBaseData;

class Data {
public:
    static DictPtr Shared;
    static std::string scene;
    static std::string versionNumber;
    static bool loadUserData;
    static std::vector<std::string> saveList;
    static bool sfx;
    static bool music;
    static float sfxVolume;
    static float musicVolume;
    static bool highDetails;
    static int fullScreenWidth;
    static int fullScreenHeight;
    static int targetFrameRate;
    static std::string basePath;
    static bool clickLinks;
    static std::string branding;
    static std::string platform;
    static bool splash;
    static bool debug;
    static bool cheats;
    static bool useAssetBundles;
    static std::vector<std::shared_ptr<BundleEntry>> requiredBundles;
    static bool skipToTracks;
    static std::map<std::string, std::shared_ptr<BundleDownload>> stringToBundle;
    static bool muteAllSound;
    static std::vector<std::shared_ptr<PlayerBaseData>> playerBaseList;
    static bool pause;
    static bool pausingAllowed;
    static bool retried;
    static std::string kartPlayerOne;
    static std::string kartPlayerTwo;
    static std::string track;
    static bool hmd;
    static bool buildAI;
    static bool AIActive;

    // Reads both texts and prepares all state. A malformed text, a missing
    // key or a key of the wrong kind throws DataError naming the text
    // (aGlobalsName / aSharedName), the line or key and the reader's message.
    static void Init(const std::string& aGlobalsText, const std::string& aSharedText,
                     const std::string& aGlobalsName = "Globals.txt",
                     const std::string& aSharedName = "SharedData.txt");
    static void CopyFromGlobalsToData();
    static void CopyFromDataToGlobals();
    static Dict& GetGlobals();
    static DictPtr GetGlobalsPtr() { return Globals; }
    static const std::string& GlobalsName() { return pGlobalsName; }

    // Back to the defaults before any text was read (tests).
    static void ResetForTests();

private:
    static DictPtr Globals;
    static std::string pGlobalsName;
};

// Reads a text into `dict`, turning a reader failure into one message that
// names the text and the line: "<name> line <n>: <message>".
void LoadNamedText(const std::string& aText, Dict& aDict, const std::string& aName);

// The strings of a LIST entry; refilling a LIST entry with new STRING entries.
std::vector<std::string> StringsOf(const DicEntry& aList);
void FillStrings(DicEntry& aList, const std::vector<std::string>& aValues);

// Runs `fn`, prefixing a DataError with "<name>: key <key>: ".
template <class F>
auto WithKey(const std::string& aName, const std::string& aKey, F&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const DataError& e) {
        throw DataError(aName + ": key " + aKey + ": " + e.what());
    }
}

}  // namespace wk::game
