// The race-end sequences of the interface controller: jingles and voice,
// the unlock step, the banner in the player's block for five seconds, then
// the results (with the TV view of the race camera in single play).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/GlobalAudio.h"
#include "game/camera/CameraManager.h"
#include "game/camera/CameraScript.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Scripts.h"
#include "game/portal/InterstitialAdsScript.h"
#include "game/race/LevelScript.h"
#include "game/ui/InterfacePanel.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/PanelHelpers.h"

namespace wk::game {
namespace {

using panel::Show;
constexpr float kBannerSeconds = 5;

GlobalAudio* Audio() { return Scripts::audioManager.get(); }

void PlaySFX(const std::string& aName) {
    if (GlobalAudio* audio = Audio()) audio->PlaySFX(aName);
}

// The character's name is both folder and file prefix: for a kart "X" the line "Cheer" gives
// "Characters/X/XCheer".
std::string Voice(const char* aLine) {
    return "Characters/" + Data::kartPlayerOne + "/" + Data::kartPlayerOne + aLine;
}

// The cup of a finishing position.
std::string CupSprite(int aPosition) {
    return aPosition == 2 ? "CupSilverBig" : aPosition == 3 ? "CupBronzeBig" : "CupGoldBig";
}

// Null without an interface panel or for a player outside 0 to 2; callers then skip the banner but
// still go on to the results.
InterfacePanel::PlayerElements* Block(int aPlayer) {
    InterfacePanel* hud = Scripts::interfacePanel.get();
    if (!hud || aPlayer < 0 || aPlayer > 2) return nullptr;
    return &hud->playerElement[static_cast<size_t>(aPlayer)];
}

// The block keeps its root (and in single play its race time); the race
// readouts make way for the banner. In split screen the time goes with its
// backing, which would otherwise stay as an empty box.
void BlockToBanner(InterfacePanel::PlayerElements& b, bool aHideTime) {
    Show(b.root, true);
    Show(b.itemsParent, false);
    Show(b.positionParent, false);
    Show(b.lapParent, false);
    // Hides the backing where there is one, and the label by itself otherwise.
    if (aHideTime) Show(b.TimeBG ? b.TimeBG : b.TimeLabel, false);
}

// Indexes playerData without a check of its own; the callers get here only after Block has
// accepted the player number.
void ShowCup(Object* aFinished, int aPlayer) {
    Show(aFinished, true);
    panel::SetSprite(panel::Child(aFinished, "CupSprite"),
                     CupSprite(GameData::playerData[static_cast<size_t>(aPlayer)].playerControllerRacePosition));
}

void ResultsCamera() {
    if (Object* camera = CameraManager::GetActiveCamera())
        if (auto* script = camera->GetComponent<CameraScript>()) script->ShowResultsCamera();
}

// Both pairs of operations: everything but the sequence they start.
void EndWith(InterfaceScript& aUi, const std::string& aResult, int aPlayer, bool aSplit) {
    // Silence comes first, because stopping the sounds later would also cut off the jingle and
    // voice started below.
    if (GlobalAudio* audio = Audio()) {
        audio->StopAllSFX();
        audio->StopAllMusic();
    }
    // Runs for any result, before the sequence that leads to the results panel is started.
    if (LevelScript* level = Scripts::levelScript.get()) level->UnlockCharactersAndTracks(Data::track, aResult);
    if (aResult == "Victory") {
        Log::Warning("Victory!");
        if (GlobalAudio* audio = Audio()) audio->PlaySFX("Jingles/Win", 1, -1);
        PlaySFX(Voice("Cheer"));
        // The sequence runs on the interface controller and returns here at its first wait, so the
        // rest of this function does not wait for the banner.
        aUi.StartCoroutine(aSplit ? aUi.VictoryInterfaceSequenceSplitScreen(aPlayer) : aUi.VictoryInterfaceSequence(aPlayer));
    } else if (aResult == "Defeat") {
        Log::Warning("Defeat!");
        PlaySFX("Jingles/Lose");
        PlaySFX(Voice("Hit"));
        aUi.StartCoroutine(aSplit ? aUi.DefeatInterfaceSequenceSplitScreen(aPlayer) : aUi.DefeatInterfaceSequence(aPlayer));
    }
    // Reached for a result other than the two above as well: no sequence starts then, but pausing
    // still ends.
    Data::pausingAllowed = false;
}

}  // namespace

void InterfaceScript::EndRace(const std::string& aResult, int aPlayer) { EndWith(*this, aResult, aPlayer, false); }

void InterfaceScript::EndRaceSplitScreen(const std::string& aResult, int aPlayer) {
    EndWith(*this, aResult, aPlayer, true);
}

// Single play: the whole interface panel is cleared for the banner, then swapped for the results.
Routine InterfaceScript::VictoryInterfaceSequence(int aPlayer) {
    // Blanks the panel's contents before the block is brought back; done after BlockToBanner it
    // would hide the banner too.
    SceneObjectExtensions::SetChildrenActiveRecursively(interfacePanel.get(), false);
    Show(interfacePanel, true);
    if (InterfacePanel::PlayerElements* b = Block(aPlayer)) {
        BlockToBanner(*b, false);
        ShowCup(b->finished.get(), aPlayer);
    }
    // The block pointer is not used past this wait; what follows goes through the controller's own
    // references.
    co_await Wait::Seconds(kBannerSeconds);

    Show(interfacePanel, false);
    Show(resultsPanel, true);
    PlaySFX("Interface/Results");
    ResultsCamera();
    InterstitialAdsScript::ShowInterstitial("MissionCompleted");
}

// Same course as the victory, with the race-over banner in place of the cup and no results sound.
Routine InterfaceScript::DefeatInterfaceSequence(int aPlayer) {
    SceneObjectExtensions::SetChildrenActiveRecursively(interfacePanel.get(), false);
    Show(interfacePanel, true);
    if (InterfacePanel::PlayerElements* b = Block(aPlayer)) {
        BlockToBanner(*b, false);
        Show(b->raceOver, true);
    }
    co_await Wait::Seconds(kBannerSeconds);

    Show(interfacePanel, false);
    Show(resultsPanel, true);
    ResultsCamera();
    InterstitialAdsScript::ShowInterstitial("MissionCompleted");
}

Routine InterfaceScript::VictoryInterfaceSequenceSplitScreen(int aPlayer) {
    // The rest of the panel stays up, since the other player may still be racing in the other
    // half.
    if (InterfacePanel* hud = Scripts::interfacePanel.get()) Show(hud->charactersParent, false);
    // Held as a Ref so that it can be used after the wait; it stays empty when there is no block,
    // and hiding it then does nothing.
    Ref<Object> banner;
    if (InterfacePanel::PlayerElements* b = Block(aPlayer)) {
        BlockToBanner(*b, true);
        ShowCup(b->finished.get(), aPlayer);
        banner = b->finished;
    }
    co_await Wait::Seconds(kBannerSeconds);

    Show(banner, false);
    // Only asks for the results; whether they open depends on the other player.
    ShowResultsSplitScreen();
}

Routine InterfaceScript::DefeatInterfaceSequenceSplitScreen(int aPlayer) {
    if (InterfacePanel* hud = Scripts::interfacePanel.get()) Show(hud->charactersParent, false);
    if (InterfacePanel::PlayerElements* b = Block(aPlayer)) {
        BlockToBanner(*b, true);
        Show(b->raceOver, true);
    }
    co_await Wait::Seconds(kBannerSeconds);

    // Fetches the block again instead of keeping a raw pointer across the wait, during which the
    // interface panel could have gone.
    if (InterfacePanel::PlayerElements* b = Block(aPlayer)) Show(b->raceOver, false);
    ShowResultsSplitScreen();
}

// Each player's sequence ends here. If player 1 finishes 20 seconds ahead, that call finds player
// 2 still racing and returns; player 2's call, after the second banner, opens the results.
void InterfaceScript::ShowResultsSplitScreen() {
    if (!GameData::playerData[1].playerControllerIsFinished || !GameData::playerData[2].playerControllerIsFinished)
        return;
    PlaySFX("Interface/Results");
    // In split screen the level is marked finished here, once both players are in, and not when
    // the first one crosses the line.
    if (LevelScript* level = Scripts::levelScript.get()) level->levelState = LevelScript::gameState::FINISHED;
    Show(interfacePanel, false);
    Show(resultsPanel, true);
}

}  // namespace wk::game
