/*
 * Holds the player's progress and race-wide values as statics and moves the progress part to and
 * from the globals dictionary. Init takes the globals pointer and layer numbers and empties the
 * race values. The two copy methods carry difficulty, stars, play count and seven string lists in
 * opposite directions, through helpers that look up one global by key. FinishStartUp needs those
 * globals already loaded, since it reads further keys, and it ends by saving the user data and
 * loading the next scene.
 */
#include "game/data/GameData.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "game/data/BundleEntry.h"
#include "game/data/Data.h"
#include "game/data/Scripts.h"
#include "game/data/UserData.h"
#include "game/portal/InterstitialAdsScript.h"
#include "game/portal/PortalBridges.h"
#include "game/race/MedalsManager.h"
#include "game/ui/Options.h"

namespace wk::game {

DictPtr GameData::Globals;
std::string GameData::difficulty = "Easy";
// FinishStartUp points this at the dictionary inside the globals entry, so a change made through
// it is a change to the globals and needs no copying back. trackRecords and trackFinishPositions
// work the same way.
DictPtr GameData::medalProgression;
Ref<PlinovaManager> GameData::plinovaManager;
int GameData::defaultLayer = 0, GameData::interfaceLayer = 0, GameData::skyboxLayer = 0, GameData::playerLayer = 0,
    GameData::destructiblesLayer = 0;
bool GameData::invertMouse = false;
bool GameData::disableInput = false;
float GameData::sensitivity = 5.0f;
std::vector<std::string> GameData::unlockedCharacters;
std::vector<std::string> GameData::unlockedTracks;
std::vector<std::string> GameData::finishedFirstTracks;
std::vector<std::string> GameData::setTrackRecords;
std::vector<std::string> GameData::newTracks;
std::vector<std::string> GameData::newCharacters;
DictPtr GameData::trackRecords;
DictPtr GameData::trackFinishPositions;
std::vector<std::string> GameData::WonTracks;
float GameData::carSpeed = 0, GameData::nitroPercentage = 0, GameData::driftPercentage = 0;
float GameData::rallyStageTime = 0;
float GameData::timeToBeat = 0;
std::vector<Ref<KartController>> GameData::kartPosition;
std::map<float, Ref<KartController>> GameData::finishList;
std::map<std::string, int> GameData::itemsUsed;
std::array<GameData::PlayerData, 3> GameData::playerData;
float GameData::touchForward = 0, GameData::touchPrimaryFire = 0, GameData::touchSecondaryFire = 0;
float GameData::touchPrimaryFireTwo = 0, GameData::touchSecondaryFireTwo = 0;
int GameData::numPlays = 0;
// One-shot flag: the first call of OnPauseChanged clears it and does nothing else.
bool GameData::pAvoidStartUpPauseAndroid = true;
int GameData::stars = 0;
int GameData::raceLaps = 3;
bool GameData::enableTwoPlayerButton = false;
bool GameData::splitScreen = false;
bool GameData::verticalSplit = false;

void GameData::Init() {
    Globals = Data::GetGlobalsPtr();
    defaultLayer = Layers::NameToLayer("Default");
    interfaceLayer = Layers::NameToLayer("Interface");
    skyboxLayer = Layers::NameToLayer("Skybox");
    playerLayer = Layers::NameToLayer("Player");
    destructiblesLayer = Layers::NameToLayer("Destructibles");
    carSpeed = nitroPercentage = driftPercentage = 0;
    kartPosition.clear();
    finishList.clear();
    itemsUsed.clear();
    // Assigning an empty value restores the member defaults of all three slots, such as race
    // position -1 and name "NotSet", not plain zeros.
    playerData = {};
}

namespace {
// The order must match the pointer array in ProgressList, because both are read with the same
// index. Inserting a name in one place only would store each later list under another list's key.
const char* const kProgressLists[] = {"UnlockedCharacters", "UnlockedTracks", "FinishedFirstTracks", "SetTrackRecords",
                                      "NewTracks", "NewCharacters", "WonTracks"};

// The index must be 0 to 6; it is used without a check. A new list also needs the loops that stop
// at 7 to be raised.
std::vector<std::string>* ProgressList(int i) {
    std::vector<std::string>* lists[] = {&GameData::unlockedCharacters, &GameData::unlockedTracks,
                                         &GameData::finishedFirstTracks, &GameData::setTrackRecords,
                                         &GameData::newTracks, &GameData::newCharacters, &GameData::WonTracks};
    return lists[i];
}

// Returns the stored entry itself, so callers can write through it. The lambda spells out its
// reference return type because a plain lambda would return a copy of the pointer.
DicEntry& G(const char* key) {
    return *WithKey(Data::GlobalsName(), key, [&]() -> DicEntryPtr& { return Data::GetGlobals()[key]; });
}
// Runs fn inside WithKey as well, so a failing typed accessor in fn is handled under the same key
// as a failing lookup.
template <class F>
auto K(const char* key, F&& fn) {
    return WithKey(Data::GlobalsName(), key, [&] { return fn(G(key)); });
}
}  // namespace

// Every key must be present and of the expected kind, or the lookup or accessor fails. Values are
// assigned one by one, so a failure at "Stars" comes after difficulty has already been replaced.
void GameData::CopyFromGlobalsToGameData() {
    difficulty = K("Difficulty", [](DicEntry& e) { return e.s(); });
    stars = K("Stars", [](DicEntry& e) { return e.i(); });
    for (int i = 0; i < 7; ++i) *ProgressList(i) = K(kProgressLists[i], [](DicEntry& e) { return StringsOf(e); });
    numPlays = K("NumPlays", [](DicEntry& e) { return e.i(); });
}

// Writes through the checked accessors, as in e.i() = stars, so an entry of another kind fails;
// the one-argument setters would fill a field that its kind does not use. The entries must already
// exist, since none are created here.
void GameData::CopyFromGameDataToGlobals() {
    K("Difficulty", [](DicEntry& e) { e.s() = difficulty; return 0; });
    K("Stars", [](DicEntry& e) { e.i() = stars; return 0; });
    for (int i = 0; i < 7; ++i) K(kProgressLists[i], [i](DicEntry& e) { FillStrings(e, *ProgressList(i)); return 0; });
    K("NumPlays", [](DicEntry& e) { e.i() = numPlays; return 0; });
}

void GameData::FinishStartUp() {
    Engine& engine = Engine::Active();
    if (Data::branding == "Plinova") {
        Object* api = engine.CreateObject("PlinovaAPI");
        api->MarkPersistent();
        plinovaManager = api->AddComponent<PlinovaManager>();
    }
    if (Data::scene == "Level") {
        Data::requiredBundles.push_back(std::make_shared<BundleEntry>("Shared", "Shared"));
        Data::requiredBundles.push_back(std::make_shared<BundleEntry>("World", "World"));
    }
    // The lambda returns the shared pointer by value, which copies the pointer and not the
    // dictionary behind it.
    medalProgression = K("MedalProgression", [](DicEntry& e) { return e.d(); });
    trackRecords = K("TrackRecords", [](DicEntry& e) { return e.d(); });
    trackFinishPositions = K("TrackFinishPositions", [](DicEntry& e) { return e.d(); });
    enableTwoPlayerButton = K("EnableTwoPlayerButton", [](DicEntry& e) { return e.b(); });
    splitScreen = K("SplitScreen", [](DicEntry& e) { return e.b(); });
    verticalSplit = K("VerticalSplit", [](DicEntry& e) { return e.b(); });
    Scripts::medalsManager = std::make_shared<MedalsManager>();
    if (Data::branding == "Brelloc") Brelloc::Initialize();
    if (Data::branding == "Jovarra") JovarraScript::Initialize();
    Options::SetVisuals();
    // A count of 2147483647 stays there, because adding one would overflow a signed int. That is
    // also the top of the range GlobalsRules accepts for NumPlays.
    if (numPlays < std::numeric_limits<int>::max()) numPlays += 1;
    UserData::Save();
    engine.scenes().LoadScene("Loading");
}

// After the first call, only a change to not paused has an effect. For calls with true, false,
// true, false, the first is swallowed, the second and fourth show the ad, and the third does
// nothing.
void GameData::OnPauseChanged(bool aPaused) {
    if (pAvoidStartUpPauseAndroid) {
        pAvoidStartUpPauseAndroid = false;
        return;
    }
    if (!aPaused) {
        InterstitialAdsScript::Initialize();
        InterstitialAdsScript::ShowInterstitial("StartFromDock");
    }
}

// Repeats the starting values of the static definitions above, such as 3 laps and sensitivity 5,
// so a changed default has to be changed here too. The layer numbers are left alone; Init assigns
// them.
void GameData::ResetForTests() {
    Globals.reset();
    difficulty = "Easy";
    medalProgression.reset();
    plinovaManager.reset();
    invertMouse = disableInput = false;
    sensitivity = 5.0f;
    for (int i = 0; i < 7; ++i) ProgressList(i)->clear();
    trackRecords.reset();
    trackFinishPositions.reset();
    carSpeed = nitroPercentage = driftPercentage = rallyStageTime = timeToBeat = 0;
    kartPosition.clear();
    finishList.clear();
    itemsUsed.clear();
    playerData = {};
    touchForward = touchPrimaryFire = touchSecondaryFire = 0;
    touchPrimaryFireTwo = touchSecondaryFireTwo = 0;
    screenJoystick.reset();
    screenJoystickTwo.reset();
    numPlays = 0;
    pAvoidStartUpPauseAndroid = true;
    stars = 0;
    raceLaps = 3;
    enableTwoPlayerButton = splitScreen = verticalSplit = false;
}

}  // namespace wk::game
