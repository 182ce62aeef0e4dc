// The race level's progress steps at the end of a player's race.
#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/race/LevelScript.h"
#include "game/race/MedalsManager.h"
#include "game/race/Characters.h"
#include "game/ui/InterfaceScript.h"

namespace wk::game {
namespace {

// Matches whole names, case included. The lists are kept free of duplicates by asking this before
// each push_back, and the medal counts rely on that.
bool Holds(const std::vector<std::string>& aList, const std::string& aName) {
    return std::find(aList.begin(), aList.end(), aName) != aList.end();
}

int Count(const std::vector<std::string>& aList) { return static_cast<int>(aList.size()); }

// With no medals manager registered the report is dropped, and the end of the race goes on without
// it.
void Report(int aMedal, int aValue) {
    if (Scripts::medalsManager) Scripts::medalsManager->UpdateMedal(aMedal, aValue);
}

}  // namespace

// Must run before the callers' UserData::Save, since it changes the stored records in place. Once
// entries 1 and 2 are both marked finished it writes nothing, neither time nor position.
void LevelScript::CheckTrackRecordBeaten(int aPlayer) {
    if (GameData::playerData[1].playerControllerIsFinished && GameData::playerData[2].playerControllerIsFinished) return;
    const GameData::PlayerData& player = GameData::playerData.at(static_cast<size_t>(aPlayer));
    const float t = player.playerControllerRaceTime;
    // A reference into the stored tree, so the assignment below is the update itself. With a time
    // to beat of 62 and a record of 60, a race of 61 passes the first test but fails the second,
    // and the record stays at 60.
    float& record = (*GameData::trackRecords)[Data::track]->f();
    // A retried race still compares against the time to beat of the track
    // choice; a record never gets worse because of it.
    if (t < GameData::timeToBeat && t < record) {
        record = t;
        // A track beaten several times is listed once, so the size reported below is a number of
        // different tracks.
        if (!Holds(GameData::setTrackRecords, Data::track)) GameData::setTrackRecords.push_back(Data::track);
        Log::Warning("SetRecordsCount: " + std::to_string(GameData::setTrackRecords.size()));
        Report(MedalsManager::BEATALLTIMES, Count(GameData::setTrackRecords));
    }
    // Lower is better and the time plays no part: a stored 3 becomes 2 after a second place, and a
    // later fourth place leaves it at 2.
    int& best = (*GameData::trackFinishPositions)[Data::track]->i();
    if (best > player.playerControllerRacePosition) best = player.playerControllerRacePosition;
}

// Drivers unlock by the total of stars whatever the result, tracks only by a victory. The stars of
// the race just run count only if CalculateTotalStars has already added them.
void LevelScript::UnlockCharactersAndTracks(const std::string& aTrack, const std::string& aResult) {
    Log::Message("UnlockCharactersAndTracks received with Track: " + aTrack);
    Dict& shared = *Data::Shared;
    Dict& unlock = *(*shared["UnlockData"]->d())[aTrack]->d();
    InterfaceScript* ui = Scripts::interfaceScript.get();

    Dict& stars = *shared["CharacterUnlockStars"]->d();
    for (const std::string& driver : kCharacters) {
        if (Holds(GameData::unlockedCharacters, driver)) continue;
        // The price is inclusive: a driver at 10 stars stays locked with 9 and unlocks with 10. No
        // stars are spent.
        if (GameData::stars < stars[driver]->i()) continue;
        GameData::unlockedCharacters.push_back(driver);
        if (ui) ui->carUnlocked = true;
        Log::Message("Unlocked new character! " + driver);
    }

    if (aResult == "Victory") {
        for (const auto& entry : *unlock["Tracks"]->l()) {
            const std::string& track = entry->s();
            if (Holds(GameData::unlockedTracks, track)) continue;
            GameData::unlockedTracks.push_back(track);
            if (ui) ui->trackUnlocked = true;
            Log::Message("Unlocked new rallystage! " + track);
        }
        // WIN1RACE and WIN100RACES get a 1 to be added up, while the two reports between them send
        // totals, of which the larger is kept. A driver unlocked by a defeat is therefore still
        // counted at the next victory.
        Report(MedalsManager::WIN1RACE, 1);
        Report(MedalsManager::ALLTRACKS, Count(GameData::unlockedTracks));
        Report(MedalsManager::ALLCHARACTERS, Count(GameData::unlockedCharacters));
        Report(MedalsManager::WIN100RACES, 1);
    } else if (aResult == "Defeat") {
        Report(MedalsManager::LOSE1RACE, 1);
    }

    const bool raced = std::any_of(GameData::WonTracks.begin(), GameData::WonTracks.end(),
                                   [](const std::string& name) { return name.find(Data::track) != std::string::npos; });
    // This is reached after either result, and a track the search has found is not added again.
    if (!raced) GameData::WonTracks.push_back(Data::track);
}

}  // namespace wk::game
