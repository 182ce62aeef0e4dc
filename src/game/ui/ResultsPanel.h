#pragma once
// The race results: the track's title, the player's cup, the stars of the
// race, one row per finished kart in finishing order (portrait, name,
// position, time, the player's marker and the new-record mark), and the
// notices of a driver or track unlocked by the race, shown once.
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace wk {
class UiLabel;
class UiSprite;
}  // namespace wk

namespace wk::game {

class ResultsPanel : public Behaviour {
public:
    static constexpr int kRows = 8;

    Ref<Object> unlockedWindowCenter;
    Ref<UiLabel> unlockedWindowCenterLabel;
    Ref<Object> unlockedWindowRight, unlockedWindowLeft;
    // Copies of the controller's flags while the notices are chosen.
    bool carUnlocked = false, trackUnlocked = false;
    std::array<Ref<Object>, kRows> Character;
    // Template path of one result row.
    std::string CharacterResult;
    Ref<UiLabel> Header, HeaderShadow;
    Ref<UiLabel> CollectedStars;
    Ref<UiSprite> cup, cupShadow;
    std::string trackName;
    Ref<Object> submitButton;
    // The lost race's panel of time to beat and stage time, shown in place
    // of the cup after a one-player defeat.
    Ref<Object> failedPanel;
    // Seconds after the panel first shows before the unlock notices appear.
    float unlockDelay = 0.8f;

    // The title; the submit button on the portal that scores.
    void Awake() override;
    // The cup, the rows, the stars; the unlock notices a moment later.
    void Start() override;
    // The rows follow the finish list.
    void Update() override;
    // Shows the notices of the controller's unlock flags and clears them.
    void UnlockCheck();

private:
    Routine UnlockAfterOpening();
};

}  // namespace wk::game
