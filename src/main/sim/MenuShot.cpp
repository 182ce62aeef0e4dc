// `wildkart-sim shot --scene menu --panel P [--keys k1,k2] [--chinese]`: the game
// booted to its menu and led by the same presses a player makes to the
// panel P: title, tracks, cars, loading, help, about, settings, medals,
// trophy (a medal's pop-up over the title), overlay; pause and results are reached
// through a race (--track, --driver). --keys then presses keys one by one
// (the focus ring shows). The shot's --seconds run after that (a few for
// the title's sequence).
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Localization.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Scripts.h"
#include "game/karts/KartPlayer.h"
#include "game/race/LevelScript.h"
#include "game/ui/InterfaceScript.h"

namespace wk::sim {

using namespace wk::content;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Run(Engine& e, float aSeconds) {
    for (int i = 0; i < int(aSeconds / kFrame); ++i) e.RunFrame(kFrame);
}

void Press(Engine& e, const std::string& aButton, float aThenSeconds = 0.5f) {
    if (game::InterfaceScript* ui = game::Scripts::interfaceScript.get()) {
        if (Object* o = e.Find(aButton)) ui->OnButton(o);
        else ui->OnButton(aButton);
    }
    Run(e, aThenSeconds);
}

bool ReachRace(Engine& e, const ShotArgs& args, std::string* error) {
    const std::string track = ShotArg(args, "--track", "CityTrack1");
    const std::string driver = ShotArg(args, "--driver", "Rhino");
    if (std::find(game::GameData::unlockedTracks.begin(), game::GameData::unlockedTracks.end(), track) ==
        game::GameData::unlockedTracks.end())
        game::GameData::unlockedTracks.push_back(track);
    if (std::find(game::GameData::unlockedCharacters.begin(), game::GameData::unlockedCharacters.end(), driver) ==
        game::GameData::unlockedCharacters.end())
        game::GameData::unlockedCharacters.push_back(driver);
    Press(e, "PlayButton");
    Press(e, track + "Button");
    Press(e, "Kart" + driver + "Button", 6.0f);
    for (int frame = 0; frame < 60 * 30; ++frame) {
        if (game::Scripts::levelScript && game::Scripts::levelScript->levelLoaded) break;
        e.RunFrame(kFrame);
    }
    if (!game::Scripts::levelScript || !game::Scripts::levelScript->levelLoaded) {
        if (error) *error = "the race did not load " + track;
        return false;
    }
    Press(e, "SkipButton", 5.0f);
    return true;
}

bool SetupMenuShot(Engine& e, const ShotArgs& args, std::string* error) {
    const std::string panel = ShotArg(args, "--panel", "title");
    SetUpGame(e);
    if (!BootToMenu(e, kFrame, 60 * 20, error)) return false;
    Run(e, 0.1f);
    // --chinese: the interface in Simplified Chinese.
    if (ShotFlag(args, "--chinese")) Localization::Of(e).SetLanguage("简体中文");
    const std::map<std::string, std::function<bool()>> panels = {
        {"title", [] { return true; }},
        {"tracks", [&] { Press(e, "PlayButton"); return true; }},
        {"cars", [&] { Press(e, "PlayButton"); Press(e, "CityTrack1Button"); return true; }},
        {"loading",
         [&] {
             Press(e, "PlayButton");
             Press(e, "CityTrack1Button");
             Press(e, "KartRhinoButton", 2.5f);
             return true;
         }},
        {"help", [&] { Press(e, "HelpButton"); return true; }},
        {"about", [&] { Press(e, "AboutButton"); return true; }},
        {"settings", [&] { Press(e, "SettingsButton"); return true; }},
        {"medals", [&] { Press(e, "AchievementsButton", 3.0f); return true; }},
        {"overlay",
         [&] {
             Run(e, 6.0f);
             if (game::InterfaceScript* ui = game::Scripts::interfaceScript.get()) ui->overlayPanel->SetActive(true);
             return true;
         }},
        {"trophy",
         [&] {
             Run(e, 6.0f);
             if (game::InterfaceScript* ui = game::Scripts::interfaceScript.get()) ui->DisplayTrophy(1);
             return true;
         }},
        {"pause",
         [&] {
             if (!ReachRace(e, args, error)) return false;
             Run(e, 4.0f);
             Press(e, "PauseButton");
             return true;
         }},
        {"results",
         [&] {
             // One lap with the player's kart driving itself.
             game::GameData::raceLaps = 1;
             if (!ReachRace(e, args, error)) return false;
             game::KartPlayer::driveItself = true;
             for (int frame = 0; frame < 60 * 300; ++frame) {
                 game::InterfaceScript* ui = game::Scripts::interfaceScript.get();
                 if (ui && ui->resultsPanel && ui->resultsPanel->activeInHierarchy()) break;
                 e.RunFrame(kFrame);
             }
             Run(e, 2.0f);
             return true;
         }},
    };
    auto it = panels.find(panel);
    if (it == panels.end()) {
        std::string names;
        for (const auto& [name, fn] : panels) names += (names.empty() ? "" : ", ") + name;
        if (error) *error = "no panel " + panel + " (panels: " + names + ")";
        return false;
    }
    if (!it->second()) return false;
    // --keys up,down,return: keys pressed one after the other, as a player would.
    std::string keys = ShotArg(args, "--keys", "");
    for (size_t at = 0; !keys.empty() && at != std::string::npos;) {
        size_t comma = keys.find(',', at);
        const std::string key = keys.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (Input* in = e.Get<Input>()) {
            in->SetKey(key, true);
            Run(e, 0.1f);
            in->SetKey(key, false);
            Run(e, 0.2f);
        }
        at = comma == std::string::npos ? comma : comma + 1;
    }
    return true;
}

ShotSceneRegistration menuShot("menu", SetupMenuShot);

}  // namespace

}  // namespace wk::sim
