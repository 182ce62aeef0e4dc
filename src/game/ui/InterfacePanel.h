#pragma once
// The race head-up display. Once the interface controller shows it, it
// puts up the intro title card and waits; InterfacePanelSequence (started
// by the race camera at the end of the intro, or by "SkipButton") runs the
// three-light countdown and hands over to the race. From the level's load
// on, every frame writes each player block's items, position, laps and time,
// moves the characters strip after the race order and shows the sound
// button's face.
//
// Player blocks: 0 is the single player's, 1 and 2 the split-screen
// players'. Children are found by their fixed names each time they are used.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace wk {
class TweenAlpha;
class UiSprite;
}  // namespace wk

namespace wk::game {

class InterfacePanel : public Behaviour {
public:
    struct PlayerElements {
        Ref<Object> root;
        Ref<Object> finalLap;
        Ref<Object> finished;
        Ref<Object> raceOver;
        Ref<Object> wrongWay;    // not assigned
        Ref<Object> hitOverlay;  // not assigned
        Ref<Object> itemsParent;
        std::vector<Ref<Object>> item;
        Ref<Object> lapParent;
        Ref<Object> positionParent;
        bool shownFinalLap = false;
        Ref<Object> Countdown;
        Ref<Object> BackgroundBar;
        Ref<Object> TimeBG;
        Ref<Object> TimeLabel;
    };

    // Scene references.
    Ref<Object> brandingButton;
    Ref<Object> controlButtons;
    Ref<UiSprite> soundButtonSprite;
    Ref<Object> countDown;
    Ref<Object> nitroMeter;
    Ref<UiSprite> nitroMeterFill;
    Ref<Object> hitOverlay;
    Ref<TweenAlpha> hitOverlayTween;
    Ref<Object> endFill;
    Ref<TweenAlpha> endFillTween;
    Ref<Object> speedoMeter;
    Ref<Object> speedometerNeedleBase;
    Ref<Object> wrongWay;
    Ref<Object> pickUps;
    std::string pickUpTemplate;  // template path of a pick-up notice
    Ref<Object> checkpointTimeMessage;
    Ref<Object> touchControls;
    Ref<Object> primaryFireButton;
    Ref<Object> secondaryFireButton;
    // Split screen's touch controls (the second stick, each player's fire
    // buttons), shown in place of the one-player fire buttons; each item
    // button shows while its player holds an item.
    Ref<Object> twoPlayerControls;
    Ref<Object> secondaryFireButtonOne, secondaryFireButtonTwo;

    float pCheckpointDisplayTime = 0;
    Vec3 startRotation, endRotation;
    float currentRotationFloat = 0;
    Ref<Object> charactersParent;
    std::vector<Ref<Object>> character;
    std::array<PlayerElements, 3> playerElement;

    // Internal track name -> display name.
    static const std::array<std::array<const char*, 2>, 9> TrackName;
    // The display name of a track; the internal name when the table lacks it.
    static std::string DisplayTrackName(const std::string& aTrack);

    // On creation: registers as Scripts::interfacePanel, shows the title card
    // with the track's name, hides the touch controls.
    void Awake() override;
    // Before the first frame: the get-ready jingle, the record on the title
    // card, everything but the "Background" children hidden, the blocks read.
    void Start() override;
    // Each frame once the level has loaded: every block's displays, the
    // characters strip and the sound button.
    void Update() override;
    // The on-screen joystick goes and the touch values return to 0.
    void OnDisable() override;
    void OnDestroy() override;

    // The countdown and the hand-over to the race; callers first set the
    // level state to COUNTDOWN.
    Routine InterfacePanelSequence();
    // The race's readouts (laps, position, items, time, the strip and the
    // control buttons): the start sequence's last step, also used to bring
    // them back after a pause cut that step short.
    void ShowRaceReadouts();
    // Shows block aPlayer's final-lap banner, once; it is gone 2 s later.
    void ShowFinalLap(int aPlayer);

    // Buttons the controller does not answer itself; nothing to do.
    void OnButton(Object* aButton);
    void OnButton(const std::string& aButtonName);

    // Notices and gauges the kart race does not use.
    void ShowCheckpointTime(const std::string& tTime);
    void UpdateCheckpointTime();
    void WrongWay();
    void NitroWarning();
    void UpdateNitroBar();
    void UpdateSpeedometer();
    void PickUp(const std::string& pickUp);
    void PickUp(const std::string& pickUpName, int score);
    void UpdateCountDown(int index) {}
    void UpdateScore() {}

    // The blocks in use: block 0, or blocks 1 and 2 in split screen.
    static std::vector<int> PlayersInUse();
    // "FontA" + position, with "Gold", "Silver" or "Bronze" for 1 to 3.
    static std::string PositionSprite(int aPosition);

private:
    void UpdateItems();
    void UpdateCharacters();
    void UpdateBlock(int aBlock);
    void SetLights(const std::vector<int>& aPlayers, std::initializer_list<const char*> aLights,
                   const std::string& aSprite);
};

}  // namespace wk::game
