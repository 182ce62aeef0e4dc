/*
 * Runs the race display: the track title card, the countdown, each player's readouts, the strip of
 * karts in race order, the gauges and short notices. Awake registers the panel and gives the race
 * camera a callback that starts InterfacePanelSequence; Start finds the player blocks, stores them
 * in playerElement and hides them until the sequence shows them. The sequence counts down, starts
 * the race and brings up the readouts. Once the level is loaded, Update copies GameData and
 * TrackData into the widgets each frame. Block 0 and player data 0 belong to a single player, 1
 * and 2 to split screen.
 */
#include "game/ui/InterfacePanel.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/audio/GlobalAudio.h"
#include "game/camera/CameraScript.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Scripts.h"
#include "game/data/UtilityBehaviours.h"
#include "game/karts/KartController.h"
#include "game/karts/KartData.h"
#include "game/karts/KartScript.h"
#include "game/race/LevelScript.h"
#include "game/race/TrackData.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/PanelHelpers.h"

namespace wk::game {

// The size in the type must match the number of rows. With a larger size the leftover pairs would
// hold null pointers, which DisplayTrackName would then compare as strings.
const std::array<std::array<const char*, 2>, 9> InterfacePanel::TrackName = {{
    {"WesternTrack1", "老车站"},
    {"WesternTrack2", "墨西哥村"},
    {"WesternTrack3", "圣地"},
    {"CityTrack1", "赛道"},
    {"CityTrack3", "中央公园"},
    {"FarmTrack3", "水磨矿"},
    {"JurassicTrack1", "糖果山"},
    {"JurassicTrack2", "树顶"},
    {"JurassicTrack4", "火地群岛"},
}};

namespace {

using panel::Child;
using panel::LabelOf;
using panel::SetSprite;
using panel::SetText;
using panel::Show;

bool Contains(const std::string& aText, const char* aPart) { return aText.find(aPart) != std::string::npos; }

void PlaySFX(const std::string& aName) {
    if (GlobalAudio* audio = Scripts::audioManager.get()) audio->PlaySFX(aName);
}

InterfaceScript* Controller() { return Scripts::interfaceScript.get(); }

// The fixed names a block must hold, checked once so that a broken layout
// is reported instead of silently showing nothing.
const char* const kBlockChildren[] = {"FinalLap",
                                      "Finished",
                                      "RaceOver",
                                      "Items/Item1/Item1Item",
                                      "Items/Item2/Item2Item",
                                      "Items/Item3/Item3Item",
                                      "Items/Item1/Item1Amount",
                                      "Items/Item2/Item2Amount",
                                      "Items/Item3/Item3Amount",
                                      "Lap/LapCounterLabel",
                                      "Position/TotalPositionsSprite",
                                      "Position/PlayerPositionSprite",
                                      "Countdown/BackgroundBar/Light1",
                                      "Countdown/BackgroundBar/Light2",
                                      "Countdown/BackgroundBar/Light3",
                                      "TimeBG/Time"};

}  // namespace

// Tries the localized text, then the table, then gives the name back as it came. Without a
// localized text "CityTrack1" becomes "赛道", while "FarmTrack1", which has no row, stays
// "FarmTrack1".
std::string InterfacePanel::DisplayTrackName(const std::string& aTrack) {
    // The track's name in the interface language; the table holds the Chinese ones.
    if (Engine::HasActive())
        if (const auto* texts = Engine::Active().Get<Localization>(); texts && texts->Has(aTrack)) return texts->Get(aTrack);
    for (const auto& row : TrackName)
        if (aTrack == row[0]) return row[1];
    return aTrack;
}

// The numbers index both playerElement and GameData::playerData. Split screen leaves block 0
// unused instead of giving it to player one.
std::vector<int> InterfacePanel::PlayersInUse() {
    return GameData::splitScreen ? std::vector<int>{1, 2} : std::vector<int>{0};
}

// Only the first three places carry a medal suffix: 1 gives "FontA1Gold", 4 gives plain "FontA4".
std::string InterfacePanel::PositionSprite(int aPosition) {
    const char* suffix = aPosition == 1 ? "Gold" : aPosition == 2 ? "Silver" : aPosition == 3 ? "Bronze" : "";
    return "FontA" + std::to_string(aPosition) + suffix;
}

void InterfacePanel::Awake() {
    // The needle's two end angles, blended as plain numbers by UpdateSpeedometer. Going from 89.9
    // down to -179.9 sweeps 269.8 degrees through zero; writing the end as the equal angle 180.1
    // would turn the needle the short way round, in the other direction.
    startRotation = {0, 0, 89.9f};
    endRotation = {0, 0, -179.9f};
    currentRotationFloat = 0;
    Scripts::interfacePanel = this;
    // The race camera starts the countdown when its intro fly-by ends.
    CameraScript::startSequence = [panel = Ref<InterfacePanel>(this)] {
        // The callback holds a Ref and checks it when called, so the camera does not reach a panel
        // that has gone in the meantime.
        if (InterfacePanel* p = panel.get()) p->StartCoroutine(p->InterfacePanelSequence());
    };

    InterfaceScript* ui = Controller();
    // The card shows the track's name until InterfacePanelSequence hides it. The header's shadow
    // is a label of its own and needs the same text, or the two would differ.
    if (Object* card = ui ? ui->cinematicPanel.get() : nullptr) {
        card->SetActive(true);
        const std::string name = DisplayTrackName(Data::track);
        Object* header = GenericFunctionsScript::FindChild(card, "Header");
        SetText(header, name);
        SetText(Child(header, "ShadowHeader"), name);
    }
    Show(touchControls, false);
}

void InterfacePanel::Start() {
    PlaySFX("Jingles/GetReady");
    if (InterfaceScript* ui = Controller())
        if (UiLabel* record = ui->timeToBeat.get())
            record->SetText(GenericFunctionsScript::ConvertTimeToStringMSS(GameData::timeToBeat));
    // Hides the direct children except those with "Background" in their name. The player blocks go
    // too; the sequence later shows only the ones in use.
    for (Transform* t : transform().Children())
        if (!Contains(t->object().name, "Background")) t->object().SetActive(false);
    if (GlobalAudio* audio = Scripts::audioManager.get()) audio->StopAllMusic();

    for (int i = 0; i < 3; ++i) {
        PlayerElements& b = playerElement[static_cast<size_t>(i)];
        // Cleared before the lookup, so a block whose root is missing keeps only default values
        // and nothing from an earlier setup.
        b = PlayerElements{};
        Object* root = object().FindChild("Player" + std::to_string(i));
        if (!root) {
            Log::Error("InterfacePanel: no player block Player" + std::to_string(i) + " under " + object().name);
            continue;
        }
        for (const char* path : kBlockChildren)
            if (!root->FindChild(path))
                Log::Error("InterfacePanel: Player" + std::to_string(i) + " has no " + path);
        b.root = root;
        b.lapParent = root->FindChild("Lap");
        b.positionParent = root->FindChild("Position");
        b.itemsParent = root->FindChild("Items");
        Show(b.itemsParent, false);
        // Must come before the slot loop below, which writes to the three elements by index.
        b.item.assign(3, {});
        b.finalLap = root->FindChild("FinalLap");
        Show(b.finalLap, false);
        b.finished = root->FindChild("Finished");
        b.raceOver = root->FindChild("RaceOver");
        b.Countdown = root->FindChild("Countdown");
        b.BackgroundBar = Child(b.Countdown.get(), "BackgroundBar");
        b.TimeBG = root->FindChild("TimeBG");
        b.TimeLabel = Child(b.TimeBG.get(), "Time");
        // Slot names count from 1 and the vector from 0, so "Item1" lands in item[0]. The slots
        // start hidden with a neutral sprite; UpdateItems shows them once something is held.
        for (int k = 1; k <= 3; ++k) {
            const std::string slotName = "Item" + std::to_string(k);
            Object* slot = Child(b.itemsParent.get(), slotName);
            b.item[static_cast<size_t>(k - 1)] = slot;
            SetSprite(Child(slot, slotName + "Item"), "ItemBlock");
            Show(slot, false);
        }
    }
    charactersParent = object().FindChild("Characters");
    if (!charactersParent) Log::Error("InterfacePanel: no Characters strip under " + object().name);
    Show(charactersParent, false);
    character.assign(10, {});
}

// Nothing is refreshed until the level reports itself loaded. The sound button is set from the
// flag each frame, so it also follows a mute switched elsewhere.
void InterfacePanel::Update() {
    LevelScript* level = Scripts::levelScript.get();
    if (!level || !level->levelLoaded) return;
    UpdateItems();
    UpdateCharacters();
    for (int i = 0; i < 3; ++i) UpdateBlock(i);
    if (UiSprite* sound = soundButtonSprite.get()) sound->SetSprite(Data::muteAllSound ? "SoundOffBtn" : "SoundOnBtn");
}

void InterfacePanel::UpdateItems() {
    for (size_t i = 0; i < 3; ++i) {
        PlayerElements& b = playerElement[i];
        const GameData::PlayerData& data = GameData::playerData[i];
        // Start skips a block without a root before sizing its slots, so the size is ensured here
        // ahead of the indexed writes below.
        if (b.item.size() < 3) b.item.assign(3, {});
        for (size_t j = 0; j < 3; ++j) {
            // Slots past the held items are hidden: with two items, slots 1 and 2 are filled and
            // slot 3 disappears.
            if (j >= data.playerControllerItems.size()) {
                Show(b.item[j], false);
                continue;
            }
            const std::string slotName = "Item" + std::to_string(j + 1);
            Object* slot = Child(b.itemsParent.get(), slotName);
            b.item[j] = slot;
            const std::string& itemName = data.playerControllerItems[j];
            SetSprite(Child(slot, slotName + "Item"), "Item" + itemName);
            Object* amount = Child(slot, slotName + "Amount");
            // The counts are a separate list that may be shorter than the items; a missing count
            // reads as 0.
            int count = j < data.playerControlleritemsCount.size() ? data.playerControlleritemsCount[j] : 0;
            SetText(amount, std::to_string(count));
            Show(slot, true);
            // The number is written for each held item but shown only for balloons, so it must be
            // hidden again when a slot changes from a balloon to something else.
            Show(amount, itemName == "Balloon");
        }
    }
    // The fire buttons follow the same numbering as the blocks: player data 0 for one player, 1
    // and 2 for split screen. A secondary button is shown only while its player holds an item.
    const bool split = GameData::splitScreen;
    Show(secondaryFireButton, !split && !GameData::playerData[0].playerControllerItems.empty());
    Show(primaryFireButton, !split);
    Show(twoPlayerControls, split);
    Show(secondaryFireButtonOne, split && !GameData::playerData[1].playerControllerItems.empty());
    Show(secondaryFireButtonTwo, split && !GameData::playerData[2].playerControllerItems.empty());
}

// Finds each kart's entry in the strip by the character's name, so the entries must be named
// exactly like the characters. Karts without a controller or an entry are skipped.
void InterfacePanel::UpdateCharacters() {
    Object* strip = charactersParent.get();
    if (!strip) return;
    for (const Ref<KartScript>& kart : TrackData::kartList) {
        KartController* controller = kart ? kart->controller.get() : nullptr;
        if (!controller) continue;
        const std::string& c = controller->controllerCharacter;
        Object* entry = strip->FindChild(c);
        if (!entry) continue;
        const int p = controller->racePosition;
        // Places are 80 units apart, and those after third slide far to the left: first goes to
        // (-415, 200), third to (-415, 40), fourth to (-800, -40).
        const Vec3 target{p <= 3 ? -415.0f : -800.0f, 280.0f - 80.0f * static_cast<float>(p), 0};
        Vec3& at = entry->transform().localPosition;
        // Moves a quarter of the remaining way on each call, writing straight into the transform.
        // From height 200 towards 120 it goes to 180, then 165, so entries glide when places
        // change.
        at = Lerp(at, target, 0.25f);
        Object* marker = entry->FindChild("PlayerSprite");
        // Hidden first and shown again only for a player's own character. The second test also
        // needs split screen, because kartPlayerTwo holds a name in single play as well.
        Show(marker, false);
        if (c == Data::kartPlayerOne) {
            SetSprite(marker, "P1Small");
            Show(marker, true);
        }
        if (c == Data::kartPlayerTwo && GameData::splitScreen) {
            SetSprite(marker, "P2Small");
            Show(marker, true);
        }
    }
}

// Runs for all three blocks, used or not, so its lookups have to cope with a block that Start
// could not fill.
void InterfacePanel::UpdateBlock(int aBlock) {
    PlayerElements& b = playerElement[static_cast<size_t>(aBlock)];
    const GameData::PlayerData& data = GameData::playerData[static_cast<size_t>(aBlock)];
    Object* position = b.positionParent.get();
    SetSprite(Child(position, "TotalPositionsSprite"), "FontA" + std::to_string(TrackData::kartList.size()));
    SetSprite(Child(position, "PlayerPositionSprite"), PositionSprite(data.playerControllerRacePosition));
    SetText(Child(b.lapParent.get(), "LapCounterLabel"),
            std::to_string(data.playerControllerLaps) + "/" + std::to_string(GameData::raceLaps));
    SetText(b.TimeLabel.get(), GenericFunctionsScript::ConvertTimeToStringMSS(data.playerControllerRaceTime));
    // The last lap begins when the counter reaches the total, such as 3/3. The condition stays
    // true from then on, so shownFinalLap keeps the banner from being started again each frame.
    if (data.playerControllerLaps == GameData::raceLaps && !b.shownFinalLap) ShowFinalLap(aBlock);
}

void InterfacePanel::ShowFinalLap(int aPlayer) {
    if (aPlayer < 0 || aPlayer > 2) {
        Log::Error("InterfacePanel.ShowFinalLap: no player block " + std::to_string(aPlayer));
        return;
    }
    PlayerElements& b = playerElement[static_cast<size_t>(aPlayer)];
    // Set even when the banner is missing, so UpdateBlock does not keep calling. The banner is
    // destroyed after two seconds, not hidden, and can therefore be shown only once.
    b.shownFinalLap = true;
    if (Object* banner = b.finalLap.get()) {
        banner->SetActive(true);
        engine().Destroy(banner, 2.0f);
    }
}

// A finger may still be down when the panel goes, and its release might then not arrive. Zeroing
// the values keeps the last press from staying in force.
void InterfacePanel::OnDisable() {
    GameData::DeactivateScreenJoystick();
    GameData::touchForward = 0;
    GameData::touchPrimaryFire = 0;
    GameData::touchSecondaryFire = 0;
}

void InterfacePanel::OnDestroy() {
    // A newer panel may already have registered itself in Awake. Only the registered panel clears
    // the shared pointer and the camera callback, so an old one going late does not cut off its
    // successor.
    if (Scripts::interfacePanel.get() != this) return;
    Scripts::interfacePanel.reset();
    CameraScript::startSequence = nullptr;
}

// Uses the player numbers as indexes without a check, so they must be 0 to 2, as PlayersInUse
// returns them.
void InterfacePanel::SetLights(const std::vector<int>& aPlayers, std::initializer_list<const char*> aLights,
                               const std::string& aSprite) {
    for (int p : aPlayers)
        for (const char* light : aLights)
            SetSprite(Child(playerElement[static_cast<size_t>(p)].BackgroundBar.get(), light), aSprite);
}

Routine InterfacePanel::InterfacePanelSequence() {
    // The players are fixed for the whole countdown. The list lives in the coroutine's frame, so
    // the helper below, which captures by reference, can still use it after each wait.
    const std::vector<int> players = PlayersInUse();
    auto blocks = [&](auto&& each) {
        for (int p : players) each(playerElement[static_cast<size_t>(p)]);
    };

    // Pausing is switched off for the countdown; this routine does not switch it back on.
    Data::pausingAllowed = false;
    if (InterfaceScript* ui = Controller()) Show(ui->cinematicPanel, false);
    GenericFunctionsScript::Fade("FromBlackToZeroIntoGame");
    // Leaves the fade a frame to appear before the background behind it is taken away.
    co_await Wait::NextFrame();

    Show(object().FindChild("Background"), false);
    co_await Wait::Seconds(3);

    Show(countDown, true);
    PlaySFX("Interface/CountDown");
    blocks([](PlayerElements& b) {
        Show(b.root, true);
        Show(b.Countdown, true);
    });
    // Lights already lit stay red while the next one joins them, a second apart, until all three
    // turn green together.
    SetLights(players, {"Light1"}, "CountDownLightRed");
    co_await Wait::Seconds(1);

    PlaySFX("Interface/CountDown");
    SetLights(players, {"Light2"}, "CountDownLightRed");
    co_await Wait::Seconds(1);

    PlaySFX("Interface/CountDown");
    SetLights(players, {"Light3"}, "CountDownLightRed");
    co_await Wait::Seconds(1);

    SetLights(players, {"Light1", "Light2", "Light3"}, "CountDownLightGreen");
    PlaySFX("Interface/CountDownGo");
    co_await Wait::Seconds(1);

    blocks([](PlayerElements& b) { Show(b.Countdown, false); });
    Show(charactersParent, true);
    GameData::ActivateScreenJoystick();
    Show(touchControls, true);
    blocks([](PlayerElements& b) { Show(b.TimeBG, true); });
    // The fade is a copy made at run time and is found by its copy name, so this depends on the
    // fade template being called "Fade".
    if (InterfaceScript* ui = Controller())
        if (Object* fade = Child(ui->fadePanel.get(), "Fade(Clone)")) engine().Destroy(fade);
    // Reached about 7 seconds after the background goes (3 + 1 + 1 + 1 + 1), which is one second
    // after the green lights. The music follows here because Start silenced it.
    if (LevelScript* level = Scripts::levelScript.get()) level->StartRace();
    if (GlobalAudio* audio = Scripts::audioManager.get())
        audio->PlayMusic("GameMusic", SharedEntry({"Misc", "MusicVolume"}).f(), -1);
    co_await Wait::Seconds(1);
    ShowRaceReadouts();
}

// Sets the whole racing state, including parts the sequence has already shown or hidden, so the
// result does not depend on what ran before. The items parent becomes visible here, while
// UpdateItems decides on the single slots.
void InterfacePanel::ShowRaceReadouts() {
    Show(brandingButton, false);
    for (int p : PlayersInUse()) {
        PlayerElements& b = playerElement[static_cast<size_t>(p)];
        Show(b.root, true);
        Show(b.lapParent, true);
        Show(b.positionParent, true);
        Show(b.itemsParent, true);
        Show(b.TimeBG, true);
        Show(b.Countdown, false);
    }
    Show(charactersParent, true);
    Show(controlButtons, true);
}

void InterfacePanel::OnButton(Object*) {}

void InterfacePanel::OnButton(const std::string& aButtonName) {
    Log::Message("InterfacePanel OnButton received: " + aButtonName);
}

// Starts or restarts the three seconds that UpdateCheckpointTime counts down. Only the first
// character picks the colour: "-" gives green, "+" red, anything else, including empty text,
// white. White is set first because the label keeps the colour of the previous message.
void InterfacePanel::ShowCheckpointTime(const std::string& tTime) {
    pCheckpointDisplayTime = 3;
    Show(checkpointTimeMessage, true);
    UiLabel* label = LabelOf(GenericFunctionsScript::FindChild(checkpointTimeMessage.get(), "CheckPointTime"));
    if (!label) return;
    label->color = Color::White();
    if (tTime.rfind('-', 0) == 0) label->color = Color{0, 1, 0, 1};
    else if (tTime.rfind('+', 0) == 0) label->color = Color{1, 0, 0, 1};
    label->SetText(tTime);
}

// The timer stops falling once it is below zero, and the message is kept hidden until
// ShowCheckpointTime sets it again.
void InterfacePanel::UpdateCheckpointTime() {
    if (pCheckpointDisplayTime >= 0) pCheckpointDisplayTime -= Time::deltaTime();
    if (pCheckpointDisplayTime < 0) Show(checkpointTimeMessage, false);
}

// Each call starts the notice afresh: full opacity, then the tween from its beginning. Without the
// reset, a tween that had already run out would have nothing left to play.
void InterfacePanel::WrongWay() {
    Object* notice = wrongWay.get();
    if (!notice) return;
    notice->SetActive(true);
    if (auto* w = notice->GetComponent<UiWidget>()) w->SetAlpha(1);
    if (auto* tween = notice->GetComponent<TweenAlpha>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

// The two overlays and their tweens may each be missing without stopping the others. The objects
// are activated first so that the tweens have something visible to work on.
void InterfacePanel::NitroWarning() {
    for (Object* o : {endFill.get(), hitOverlay.get()})
        if (o && !o->activeSelf()) o->SetActive(true);
    for (TweenAlpha* tween : {endFillTween.get(), hitOverlayTween.get()}) {
        if (!tween) continue;
        tween->SetEnabled(true);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
}

void InterfacePanel::UpdateNitroBar() {
    if (UiSprite* fill = nitroMeterFill.get()) fill->fillAmount = GameData::nitroPercentage;
}

void InterfacePanel::UpdateSpeedometer() {
    // The factor is 0.0027 per unit of speed: a speed of 100 gives 0.27, and the needle stands at
    // 89.9 - 0.27 * 269.8, about 17 degrees. The end angle is reached at a speed of about 370.
    currentRotationFloat = GameData::carSpeed * 0.002f * 1.35f;
    if (Object* needle = speedometerNeedleBase.get())
        needle->transform().SetLocalEulerAngles(Lerp(startRotation, endRotation, currentRotationFloat));
}

// With a score of 0 there is no description, and names with "Nitro" or "Drift" show no notice at
// all, since 0 lies under both of their limits.
void InterfacePanel::PickUp(const std::string& pickUp) { PickUp(pickUp, 0); }

void InterfacePanel::PickUp(const std::string& pickUpName, int score) {
    Log::Message("PickUp called: " + pickUpName + ", score: " + std::to_string(score));
    const Localization& texts = Localization::Of(engine());
    const std::string headerKey = pickUpName + "HeaderText";
    std::string header = texts.Get(headerKey);
    // A missing text comes back as its own key, so an equal result means there is no header and
    // the raw key must not be shown.
    if (header == headerKey) header.clear();
    const std::string description = score != 0 ? std::to_string(score) + " " + texts.Get("DistanceUnitText") : "";
    const char* icon = Contains(pickUpName, "Right") ? "Right" : Contains(pickUpName, "Left") ? "Left" : "None";

    bool shown = true;
    std::string cue;
    // Small scores are not announced. For nitro, up to 49 shows nothing, 50 to 500 a silent
    // notice, and 501 or more adds a voice cue; for drift below, the limits are 9 and 100.
    if (Contains(pickUpName, "Nitro") && score <= 49) {
        shown = false;
    } else if (Contains(pickUpName, "Nitro") && score > 500) {
        cue = "PaceNotes/NicelyDone";
    }
    if (Contains(pickUpName, "Drift") && score <= 9) shown = false;
    else if (Contains(pickUpName, "Drift") && score > 100) cue = "PaceNotes/Great";
    if (!cue.empty()) PlaySFX(cue);

    Object* holder = pickUps.get();
    // Tested after the cue has been played, so a high score is still heard when the holder is
    // missing or inactive. Notices already up are not touched in that case.
    if (!shown || !holder || !holder->activeInHierarchy()) return;
    // Keeps one notice on screen at a time. The new one is not tagged here, so the template has to
    // carry "PickUpDynamic" for the next call to find it.
    for (Object* old : engine().FindGameObjectsWithTag("PickUpDynamic")) engine().Destroy(old);
    Object* notice = engine().resources().Instantiate(engine(), pickUpTemplate);
    if (!notice) {
        Log::Error("InterfacePanel.PickUp: no pick-up notice template \"" + pickUpTemplate + "\"");
        return;
    }
    notice->transform().localPosition = transform().Position();
    notice->transform().localRotation = transform().Rotation();
    notice->SetParent(holder, true);
    // Set after SetParent because these values are relative to the parent: the notice then sits
    // exactly on the holder, at its natural scale.
    notice->transform().localPosition = {0, 0, 0};
    notice->transform().localScale = Vec3::One();
    // Uses the template's own timer if there is one and adds one otherwise; the notice lasts three
    // seconds either way.
    AutoDestruct* timer = notice->GetComponent<AutoDestruct>();
    if (!timer) timer = notice->AddComponent<AutoDestruct>();
    timer->time = 3;
    const std::pair<const char*, const std::string*> labels[] = {{"Header", &header}, {"Description", &description}};
    for (const auto& [name, text] : labels)
        if (UiLabel* label = LabelOf(GenericFunctionsScript::FindChild(notice, name))) {
            label->SetText(*text);
            label->color = Color::White();
            label->effectColor = Color::Black();
        }
    if (Object* iconObject = GenericFunctionsScript::FindChild(notice, "Icon")) {
        // Wrapped in a string because icon is a plain pointer, and == on two pointers would
        // compare addresses instead of text.
        if (std::string(icon) == "None") iconObject->SetActive(false);
        else SetSprite(iconObject, icon);
    }
}

}  // namespace wk::game
