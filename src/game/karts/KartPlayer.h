#pragma once
// The human driver: the on-screen joystick, the look-back and reset axes,
// the hop-and-drift button and the item button become the controller's
// inputs; the race summary is published to GameData::playerData[playerID];
// the result is reported once at the finish, after which the kart drives
// itself along the track. Cheat keys work while Data::cheats is set, and in
// split screen the trailing player gets the rubber band.
#include <array>
#include <functional>
#include <string>

#include "game/karts/KartController.h"

namespace wk::game {

class KartPlayer : public KartController {
public:
    // Where the finish is reported: the race level's end of a one-player
    // race (FinishRace, FailRace) and of one split-screen player's race
    // (FinishRaceSplitScreen, FailRaceSplitScreen), each with the player
    // number, and the results view of the camera at an index. Empty ones
    // are skipped.
    static std::function<void(int aPlayer)> finishRace, failRace;
    static std::function<void(int aPlayer)> finishRaceSplitScreen, failRaceSplitScreen;
    static std::function<void(int aCameraIndex)> showResultsCamera;
    // Human karts drive themselves from the start, as after the finish
    // (the harness's headless races).
    static bool driveItself;

    void UpdateSpecific() override;
    // Uses the front item once per new press of the item button or key;
    // the second item's key uses the second held item.
    void UseItems();
    // The input axis of the key that uses held item aSlot (0 or 1).
    std::string ItemAxis(int aSlot) const;
    // The input axis of the hop-and-drift key ("Hop", or per split-screen player).
    std::string HopAxis() const;
    // The player's own hop-and-drift button or key is held.
    bool DriftButtonHeld() const override;

private:
    void ReadDriverInputs();
    void HopAndDrift();
    void ReportFinish();
    void FirstPlaceBookkeeping();
    void Autopilot();
    void Cheats();
    void PublishSummary();
    void PublishRaceRecord();
    void UseItemAt(size_t aSlot);
    void RubberBand();
};

// Makes "KartPlayer" a driver class.
void RegisterKartPlayer();

}  // namespace wk::game
