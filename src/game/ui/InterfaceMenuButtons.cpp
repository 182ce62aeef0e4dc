// The menu's half of the interface controller: the title and selection
// flow, help, about, settings, medals and links, the track, car and kart
// selection rules, and loading the race.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiSprite.h"
#include "game/audio/GlobalAudio.h"
#include "game/data/Data.h"
#include "game/data/DicEntry.h"
#include "game/data/GameData.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/karts/KartData.h"
#include "game/data/Loader.h"
#include "game/data/Localize.h"
#include "game/data/Scripts.h"
#include "game/data/UserData.h"
#include "game/data/WebLinks.h"
#include "game/input/KeyButton.h"
#include "game/portal/CheckTouch.h"
#include "game/portal/InterstitialAdsScript.h"
#include "game/portal/PortalBridges.h"
#include "game/ui/CarsPanel.h"
#include "game/ui/InterfaceScript.h"
#include "game/ui/MenuHelpers.h"
#include "game/ui/Options.h"

namespace wk::game {

namespace {

using menu::Show;

GlobalAudio* Audio() { return Scripts::audioManager.get(); }

void Select() { PlayInterfaceSound("Interface/Select"); }
void Back() { PlayInterfaceSound("Interface/ButtonBack"); }

// Presses after which the publisher layer may show an interstitial.
void Ad() {
    if (!PublisherLayer::ShieldAddress()) InterstitialAdsScript::ShowInterstitial("Menu");
}

// Leaves before the volume is read when there is no audio manager. The running music is stopped
// first so that the menu track does not play on top of it.
void PlayMenuMusic() {
    GlobalAudio* audio = Audio();
    if (!audio) return;
    audio->StopAllMusic();
    audio->PlayMusic("MenuMusic", SharedEntry({"Misc", "MusicVolume"}).f(), -1);
}

// Removes each entry equal to the name, duplicates included. A name that is not in the list
// changes nothing, so callers need no check of their own.
void RemoveName(std::vector<std::string>& aList, const std::string& aName) {
    std::erase(aList, aName);
}

// Every press control of the character panel: its button colliders and keys.
void LockCarsPanel(Object* aCarsPanel) {
    // Only the colliders and key components are switched off, not the objects, so the panel stays
    // in view while the chosen character cheers and the fade is still to come.
    if (!aCarsPanel) return;
    if (auto* cars = aCarsPanel->GetComponent<CarsPanel>())
        for (const Ref<Object>& b : cars->CarButton)
            if (Object* o = b.get())
                if (auto* c = o->GetComponent<UiCollider>()) c->SetEnabled(false);
    for (KeyButton* k : aCarsPanel->GetComponentsInChildren<KeyButton>()) k->SetEnabled(false);
}

// A null button, or one without the mark child, is left alone. The caller picks the sprite, so one
// mark serves both players: "P1Big" or "P2Big".
void MarkPlayer(Object* aButton, const char* aSprite) {
    Object* mark = aButton ? aButton->FindChild("SelectedPlayerSprite") : nullptr;
    if (!mark) return;
    mark->SetActive(true);
    if (auto* s = mark->GetComponent<UiSprite>()) s->SetSprite(aSprite);
}

// The name appears twice in the path: "Rhino" plays "Characters/Rhino/RhinoCheer". A character
// therefore needs its sound stored under exactly this pattern.
void Cheer(const std::string& aCharacter) {
    PlayInterfaceSound("Characters/" + aCharacter + "/" + aCharacter + "Cheer");
}

// The entry's type is tested before it is read as a dictionary. Without shared data, or without a
// "Karts" dictionary, each name counts as unknown, and DropUnknownChoices then puts both drivers
// back to Rhino.
bool IsDriver(const std::string& aName) {
    if (!Data::Shared) return false;
    const DicEntryPtr* karts = Data::Shared->Find("Karts");
    return karts && (*karts)->type == DicEntry::EntryType::DICT && (*karts)->d()->Find(aName);
}

// Stored choices of tracks or drivers this game does not have (an older or
// edited progress) are put back to ones it has, and unknown names in the
// progression lists are reported; the lists themselves stay as they are.
void DropUnknownChoices(Engine& anEngine) {
    const SceneManager& scenes = anEngine.scenes();
    // A track's name is also the name of its scene, so the scene register decides whether the
    // track exists.
    if (!scenes.IsRegistered(Data::track)) {
        Log::Warning("The stored track " + Data::track + " does not exist; CityTrack1 is chosen instead");
        Data::track = "CityTrack1";
    }
    // Walks over pointers so that the replacement is written into the Data fields themselves. Both
    // players may end up with Rhino.
    for (std::string* kart : {&Data::kartPlayerOne, &Data::kartPlayerTwo})
        if (!IsDriver(*kart)) {
            Log::Warning("The stored driver " + *kart + " does not exist; Rhino is chosen instead");
            *kart = "Rhino";
        }
    for (const std::string& t : GameData::unlockedTracks)
        if (!scenes.IsRegistered(t)) Log::Warning("The stored progress names a track that does not exist: " + t + " (ignored)");
    for (const std::string& c : GameData::unlockedCharacters)
        if (!IsDriver(c)) Log::Warning("The stored progress names a driver that does not exist: " + c + " (ignored)");
}

}  // namespace

// Stored choices are repaired before a panel is shown. With skipToTracks set, the title is passed
// over and the music and fade are started here; the flag is cleared at the end so that it works
// for one visit only.
void InterfaceScript::StartMenu() {
    DropUnknownChoices(engine());
    if (!Data::skipToTracks) {
        Show(menuPanel, true);
        return;
    }
    PlayMenuMusic();
    GenericFunctionsScript::Fade("FromBlackToMenu");
    Show(tracksPanel, true);
    Data::skipToTracks = false;
}

bool InterfaceScript::PressesBlocked() const {
    if (CheckTouch::Active()) return true;
    return menu::LeavingFadeRunning();
}

// Matches exact button names and returns true when the name was one of them. False tells the
// caller that nothing was done here, so the name can still be tried against other rules, such as
// those in ApplySelectionRules.
bool InterfaceScript::OnMenuButton(const std::string& aButtonName) {
    const std::string& n = aButtonName;
    // Achievements, help and settings can be opened from the title or from the pause panel.
    // Data::scene decides which of the two comes back; LoadLevel sets it to "Level", which leads
    // to the pause panel.
    auto menuOrPause = [this] {
        Show(Data::scene == "Menu" ? menuPanel : pausePanel, true);
        Show(optionsPanel, true);
    };
    // Chosen once for both help branches, so that HelpBackButton hides the same panel HelpButton
    // opened as long as the two-player flag has not changed in between.
    Object* help = GameData::enableTwoPlayerButton ? helpTwoPlayerPanel.get() : helpPanel.get();
    if (n == "PlayButton") {
        // Kept as a callable because it runs either at once or when CheckTouch calls it. It clears
        // splitScreen, which an earlier MultiPlayerButton press may have left set.
        auto start = [this] {
            GenericFunctionsScript::Fade("FromWhiteToZero");
            Show(menuPanel, false);
            Show(optionsPanel, false);
            Show(tracksPanel, true);
            PlayInterfaceSound("Interface/ButtonPlayGame!");
            GameData::splitScreen = false;
        };
        if (PublisherLayer::ShieldAddress()) {
            start();
        } else {
            if (Object* menu = menuPanel.get()) Show(menu->FindChild("Mask"), true);
            CheckTouch::Show(start);
        }
    } else if (n == "MultiPlayerButton") {
        // Goes to the tracks directly, without CheckTouch. The splitScreen flag set here later
        // makes ApplySelectionRules wait for two kart choices and the race panel use blocks 1 and
        // 2.
        GenericFunctionsScript::Fade("FromWhiteToZero");
        Show(menuPanel, false);
        Show(optionsPanel, false);
        Show(tracksPanel, true);
        GameData::splitScreen = true;
        PlayInterfaceSound("Interface/ButtonPlayGame!");
    } else if (n == "TracksBackButton") {
        GenericFunctionsScript::Fade("FromBlackToZero");
        Show(tracksPanel, false);
        Show(menuPanel, true);
        Show(optionsPanel, true);
        Back();
        Ad();
    } else if (n == "CarsBackButton") {
        GenericFunctionsScript::Fade("FromBlackToZero");
        Show(carsPanel, false);
        Show(tracksPanel, true);
        Back();
        Ad();
    } else if (n == "AchievementsButton") {
        Show(menuPanel, false);
        Show(optionsPanel, false);
        Show(pausePanel, false);
        Show(achievementsPanel, true);
        Select();
        Ad();
    } else if (n == "AchievementsBackButton") {
        Show(achievementsPanel, false);
        Log::Message("Data.scene = " + Data::scene);
        menuOrPause();
        Back();
        Ad();
    } else if (n == "HelpButton") {
        Show(menuPanel, false);
        Show(pausePanel, false);
        Show(optionsPanel, false);
        Show(help, true);
        Select();
        Ad();
    } else if (n == "HelpBackButton") {
        Show(help, false);
        menuOrPause();
        Back();
        Ad();
    } else if (n == "SettingsButton") {
        Show(menuPanel, false);
        Show(pausePanel, false);
        Show(optionsPanel, false);
        Show(settingsPanel, true);
        Select();
    } else if (n == "SettingsBackButton") {
        Show(settingsPanel, false);
        menuOrPause();
        Back();
    } else if (n == "AboutButton") {
        Show(menuPanel, false);
        Show(optionsPanel, false);
        Show(aboutPanel, true);
        Select();
    } else if (n == "AboutBackButton") {
        Show(aboutPanel, false);
        Show(menuPanel, true);
        Show(optionsPanel, true);
        Back();
    } else if (n == "QualityToggleButton") {
        Data::highDetails = !Data::highDetails;
        Options::SetVisuals();
        UserData::Save();
        Select();
    } else if (n == "FullscreenToggleButton") {
        Options::ToggleFullScreen();
        Select();
    } else if (n == "OverlayButton") {
        Log::Message("OverlayButton pressed, deactiving overlay");
        Show(overlayPanel, false);
    } else if (n == "BrandingButton" || n == "JovarraBrandingButton" || n == "MoreGamesButton") {
        // "BrandingURL" is a text key, not an address: it has no dot, so OpenURL looks it up
        // through Localize.
        OpenURL("BrandingURL");
        Select();
    } else if (n == "JovarraTwitterButton") {
        OpenURL("TwitterURL");
        Select();
    } else if (n == "JovarraFacebookButton") {
        OpenURL("FacebookURL");
        Select();
    } else if (n == "LeaderboardsButton") {
        if (!GameData::plinovaManager)
            Log::Error("Clicked leaderboards button, but there's no plinova manager! Ignored button.");
    } else if (n == "SubmitButton") {
        if (!GameData::plinovaManager)
            Log::Error("Clicked subitscore button, but there's no plinova manager! Ignored button.");
    } else if (n == "隐私政策") {
        // The button is matched by its Chinese name, the words for privacy policy. Renaming the
        // object in the layout breaks the match.
        PublisherLayer::ShowPrivacyPolicy();
    } else {
        return false;
    }
    return true;
}

// Reads the choice out of the button's own name, so renaming a button changes what it selects.
// Names with "Back" leave first; otherwise "TracksBackButton" would pass the "Track" test below
// and be taken for a track.
void InterfaceScript::ApplySelectionRules(const std::string& n) {
    if (n.find("Back") != std::string::npos) return;
    if (n.find("Track") != std::string::npos && n.size() > 6) {
        // Cuts the six letters of "Button" off the end: "CityTrack1Button" has 16 characters, so
        // the first 10 remain, "CityTrack1". The size test above keeps the subtraction from going
        // below one.
        const std::string track = n.substr(0, n.size() - 6);
        Data::track = track;
        Log::Message("Trying to get track number: " + track);
        // A record may be stored as a whole number or as a fraction, so its type decides which
        // reader is used.
        if (GameData::trackRecords)
            if (const DicEntryPtr* record = GameData::trackRecords->Find(track))
                GameData::timeToBeat = (*record)->type == DicEntry::EntryType::INT ? float((*record)->i()) : (*record)->f();
        // The track loses its entry among the new ones before the save, so that the saved state is
        // taken after both changes.
        RemoveName(GameData::newTracks, track);
        UserData::Save();
        GenericFunctionsScript::Fade("FromWhiteToZero");
        Show(tracksPanel, false);
        Show(carsPanel, true);
        Select();
        Ad();
    }
    // The test is case-sensitive, so "Kart" names do not enter here. The driver comes from the
    // text of the button's CarName label, not from the button's name, and the fade starts without
    // the one-second delay used for karts.
    if (n.find("Car") != std::string::npos) {
        Object* name = aButton ? aButton->FindChild("CarName") : nullptr;
        const std::string text = menu::TextOf(name);
        Data::kartPlayerOne = text;
        Log::Message("Warning!!! Getting car name from label!" + text);
        GenericFunctionsScript::Fade("FromZeroToBlackLoadTrack");
        Select();
        Ad();
    }
    if (n.find("Kart") != std::string::npos && n.size() > 10) {
        // Drops "Kart" in front and "Button" behind: "KartRhinoButton" has 15 characters, so 5 are
        // taken from position 4, "Rhino". The name must begin with "Kart" for this to hold.
        const std::string character = n.substr(4, n.size() - 10);
        Log::Message("Warning!!! Getting kart from label!" + character);
        Object* button = aButton.get();
        if (!GameData::splitScreen) {
            Data::kartPlayerOne = character;
            RemoveName(GameData::newCharacters, character);
            UserData::Save();
            MarkPlayer(button, "P1Big");
            // The fade only begins a second later, so the panel is locked and its back button
            // hidden; otherwise another press in that second could change the choice or leave the
            // panel.
            LockCarsPanel(carsPanel.get());
            if (Object* cars = carsPanel.get()) Show(cars->FindChild("CarsBackButton"), false);
            if (GlobalAudio* audio = Audio()) audio->StopAllMusic();
            Cheer(character);
            Invoke("FromZeroToBlackLoadTrackDelayed", 1.0f);
            Ad();
        } else if (!playerOneSelectedKart) {
            // The first of two choices: nothing is loaded yet, and the flag sends the next press
            // to the branch below. Only this button is locked, leaving the other characters for
            // player two, and the back button goes so that the first choice stands.
            playerOneSelectedKart = true;
            Data::kartPlayerOne = character;
            MarkPlayer(button, "P1Big");
            if (button) {
                if (auto* c = button->GetComponent<UiCollider>()) c->SetEnabled(false);
                if (auto* k = button->GetComponent<KeyButton>()) k->SetEnabled(false);
            }
            if (Object* cars = carsPanel.get()) Show(cars->FindChild("CarsBackButton"), false);
            RemoveName(GameData::newCharacters, character);
            Cheer(character);
        } else {
            // If player two arrives with player one's character, Rhino becomes Pig and Pig becomes
            // Rhino; other characters are kept as pressed. The stored choice, the list and the
            // cheer use the result, while the mark stays on the pressed button.
            std::string second = character;
            if (character == Data::kartPlayerOne) {
                if (character == "Rhino") second = "Pig";
                else if (character == "Pig") second = "Rhino";
            }
            Data::kartPlayerTwo = second;
            RemoveName(GameData::newCharacters, second);
            MarkPlayer(button, "P2Big");
            LockCarsPanel(carsPanel.get());
            if (GlobalAudio* audio = Audio()) audio->StopAllMusic();
            Invoke("FromZeroToBlackLoadTrackDelayed", 1.0f);
            Cheer(second);
        }
    }
}

// Invoke takes a method name and a delay but no argument for Fade, hence this wrapper. The name is
// given as a string in ApplySelectionRules, so both must be renamed together.
void InterfaceScript::FromZeroToBlackLoadTrackDelayed() { GenericFunctionsScript::Fade("FromZeroToBlackLoadTrack"); }

// Swaps the selection for the loading screen and leaves it up for three seconds before LoadLevel,
// which is again reached by its name in a string.
void InterfaceScript::LoadTrack() {
    Show(carsPanel, false);
    Show(optionsPanel, false);
    Show(loaderPanel, true);
    menu::DressLoadingScreen(loaderPanel.get());
    if (GlobalAudio* audio = Audio()) audio->StopAllMusic();
    Invoke("LoadLevel", 3.0f);
}

void InterfaceScript::LoadLevel() {
    Data::scene = "Level";
    // Detached so that the audio object does not go when its former parent is destroyed.
    if (Object* audio = engine().Find("GameAudio")) audio->SetParent(nullptr);
    engine().scenes().LoadScene("Loading");
}

void InterfaceScript::OpenURL(const std::string& url) {
    if (!Data::clickLinks) {
        Log::Message("InterfaceScript OpenURL called. Globals ClickLinks was false!");
        return;
    }
    // Text with a dot is taken as a finished address; text without one is a key, so "TwitterURL"
    // is replaced by its localized value.
    const std::string address = url.find('.') != std::string::npos ? url : Localize(url);
    Log::Message("OpenURL called: myURL: " + url + ",  myEval: " + WindowOpenScript(address));
    OpenWebAddress(address, Data::branding == "Jovarra" || Data::branding == "Plinova");
}

}  // namespace wk::game
