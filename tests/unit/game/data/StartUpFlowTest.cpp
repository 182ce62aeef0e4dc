// Boot, persistence across launches, and the walk from boot to the menu.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "engine/storage/SettingsStore.h"
#include "game/data/LoaderScript.h"
#include "game/data/MenuScript.h"
#include "game/data/TextLoader.h"
#include "game/race/LevelScript.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

using test::GameFixture;

// Replaces the value of one top-level line ("Key value") of a data text.
std::string WithLine(std::string text, const std::string& key, const std::string& value) {
    std::regex line("(^|\n)" + key + " [^\n]*");
    EXPECT_TRUE(std::regex_search(text, line)) << key;
    return std::regex_replace(text, line, "$1" + key + " " + value, std::regex_constants::format_first_only);
}

class StartUpFlow : public GameFixture {
protected:
    // Re-registers the boot scene with a Globals text of the test's choosing.
    void UseGlobals(const std::string& aGlobalsText) {
        engine->scenes().Register(
            "Boot",
            [aGlobalsText](Engine& e) {
                auto* code = e.CreateObject("StartUp")->AddComponent<StartUpCode>();
                code->globalsText = aGlobalsText;
                code->sharedText = content::ReadAsset("SharedData.txt");
                code->globalsName = "TestGlobals.txt";
            },
            0);
    }
    std::string Stored() { return UserData::Store().GetString(UserData::kSaveKey, ""); }
    int StoredInt(const std::string& key) {
        Dict d;
        TextLoader::LoadText(Stored(), d);
        return d[key]->i();
    }
    // A second launch: fresh engine and stores, the same store folder.
    void Relaunch() {
        engine.reset();
        ResetStores();
        engine = std::make_unique<Engine>();
        engine->MakeActive();
        content::SetUpGame(*engine);
    }
};

TEST_F(StartUpFlow, FirstStartStoresDefaultsAndLaterStartsRestoreThem) {
    LogCapture log;
    std::string error;
    ASSERT_TRUE(BootToMenu(&error)) << error;
    EXPECT_TRUE(log.Contains("Loading: failed."));
    EXPECT_EQ(StoredInt("NumPlays"), 1);
    EXPECT_NE(engine->Find("GameAudio"), nullptr);
    EXPECT_NE(Scripts::inputManager, nullptr);
    EXPECT_EQ(engine->FindObjectOfType<LevelScript>(), nullptr) << "the race level leaves the menu";

    // Progress made in the first run survives into the second.
    GameData::medalProgression->operator[]("Medal3")->i() = 4;
    GameData::stars = 7;
    UserData::Save();
    Relaunch();
    LogCapture log2;
    ASSERT_TRUE(BootToMenu(&error)) << error;
    EXPECT_FALSE(log2.Contains("Loading: failed."));
    EXPECT_TRUE(log2.Contains("Loaded: \n"));
    EXPECT_EQ(GameData::stars, 7);
    EXPECT_EQ((*GameData::medalProgression)["Medal3"]->i(), 4);
    EXPECT_EQ(StoredInt("NumPlays"), 2);
}

TEST_F(StartUpFlow, StoredTextsThatCannotBeRestoredRestartFromDefaults) {
    struct Case {
        const char* name;
        std::string stored;
        const char* message;
    };
    const std::string globals = content::ReadAsset("Globals.txt");
    const Case cases[] = {
        {"other version", WithLine(globals, "VersionNumber", "0.1.0"),
         "Loading: Version number did not match. Should be 1.0.0 but is 0.1.0"},
        {"unreadable", "Stars [1, 2\n{{{\n", "Loading: Version number did not match."},
        {"no version", "Stars 3\n", "Loading: Version number did not match."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        ASSERT_TRUE(UserData::Store().SetString(UserData::kSaveKey, WithLine(c.stored + "\nStars 0\n", "Stars", "55")));
        LogCapture log;
        ASSERT_TRUE(BootToMenu());
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_EQ(GameData::stars, 0);
        EXPECT_EQ(StoredInt("NumPlays"), 1);
    }
    // What could not be read is kept aside, not thrown away.
    EXPECT_TRUE(UserData::Store().HasKey(UserData::kDamagedKey));
}

TEST_F(StartUpFlow, MissingSaveListNameKeepsEarlierEntriesAndTheFieldsDefaults) {
    const std::string globals = content::ReadAsset("Globals.txt");
    // Stars and the medal dictionary are restored before the missing name;
    // the Stars field is not refreshed, so the next save writes the default
    // back, while the restored dictionary stays.
    std::string stored = WithLine(globals, "Stars", "9");
    stored = WithLine(stored, "MedalProgression", "[#Medal1:3,#Medal2:0,#Medal3:0,#Medal4:0,#Medal5:0,#Medal6:0,#Medal7:0,#Medal8:0,#Medal9:0,#Medal10:0]");
    stored = std::regex_replace(stored, std::regex("\nVerticalSplit [^\n]*"), "");
    ASSERT_TRUE(UserData::Store().SetString(UserData::kSaveKey, stored));
    LogCapture log;
    ASSERT_TRUE(BootToMenu());
    EXPECT_TRUE(log.Contains("Loading: Property VerticalSplit not found in loaded text"));
    EXPECT_EQ(GameData::stars, 0);
    EXPECT_EQ(StoredInt("Stars"), 0);
    Dict d;
    TextLoader::LoadText(Stored(), d);
    EXPECT_EQ((*d["MedalProgression"]->d())["Medal1"]->i(), 3);
}

TEST_F(StartUpFlow, BadGlobalsStopStartUpWithTheFileAndLineAndKeepTheStore) {
    ASSERT_TRUE(UserData::Store().SetString(UserData::kSaveKey, "kept"));
    const std::string globals = content::ReadAsset("Globals.txt");
    struct Case {
        std::string text;
        std::regex message;
    };
    const Case cases[] = {
        {globals + "\nBroken [1, 2\n", std::regex("TestGlobals.txt line [0-9]+: .+")},
        {WithLine(globals, "Splash", "7"), std::regex("TestGlobals.txt: key Splash: .+")},
        {std::regex_replace(globals, std::regex("\nTrack [^\n]*"), ""), std::regex("TestGlobals.txt: key Track: .+")},
    };
    for (const Case& c : cases) {
        Relaunch();
        UseGlobals(c.text);
        std::string error;
        EXPECT_FALSE(BootToMenu(&error));
        EXPECT_TRUE(std::regex_search(error, c.message)) << error;
        EXPECT_EQ(Stored(), "kept");
    }
}

TEST_F(StartUpFlow, MenuOpensOneSecondAfterLoadingOrAfterTheSplash) {
    const std::string globals = content::ReadAsset("Globals.txt");
    for (bool splash : {false, true}) {
        SCOPED_TRACE(splash ? "splash" : "no splash");
        Relaunch();
        UseGlobals(WithLine(globals, "Splash", splash ? "true" : "false"));
        engine->scenes().LoadImmediately("Boot", false);
        ASSERT_TRUE(RunUntil([&] { return engine->scenes().ActiveScene() == "Loading"; }));
        const double loading = Now();
        Object* splashPanel = nullptr;
        double splashShown = -1;
        ASSERT_TRUE(RunUntil([&] {
            if (!splashPanel) splashPanel = engine->Find("Loader/SplashPanel");
            if (splashPanel && splashPanel->activeSelf() && splashShown < 0) splashShown = Now();
            return engine->scenes().ActiveScene() == "Game";
        }));
        const double menu = Now();
        if (splash) {
            EXPECT_NEAR(splashShown - loading, 1.0, 0.05);
            EXPECT_NEAR(menu - splashShown, 3.9, 0.05);
        } else {
            EXPECT_LT(splashShown, 0);
            EXPECT_NEAR(menu - loading, 1.0, 0.05);
        }
        RunFrames(2);
        EXPECT_NE(engine->FindObjectOfType<MenuScript>(), nullptr);
    }
}

TEST_F(StartUpFlow, TheGameSceneKeepsOnlyTheControllerOfItsMode) {
    ASSERT_TRUE(BootToMenu());
    Data::scene = "Level";
    engine->scenes().LoadScene("Game");
    RunFrames(3);
    EXPECT_EQ(engine->FindObjectOfType<MenuScript>(), nullptr);
    EXPECT_NE(engine->FindObjectOfType<LevelScript>(), nullptr);
    EXPECT_EQ(Scripts::levelScript.get(), engine->FindObjectOfType<LevelScript>());
}

TEST_F(StartUpFlow, ARaceStreamsItsTrackInAndBuildsIt) {
    ASSERT_TRUE(BootToMenu());
    Data::scene = "Level";
    Data::track = "WesternTrack2";
    LogCapture log;
    engine->scenes().LoadScene("Loading");
    ASSERT_TRUE(RunUntil([&] { return Scripts::levelScript && Scripts::levelScript->levelLoaded; }, 60 * 5));
    EXPECT_TRUE(log.Contains("Loading complete"));
    EXPECT_TRUE(log.Contains("Level is correct!: WesternTrack2"));
    EXPECT_TRUE(log.Contains("TrackManager - Setup WesternTrack2"));
    EXPECT_NE(engine->Find("StartPos008"), nullptr);
    EXPECT_NE(Scripts::trackManager.get(), nullptr);
}

TEST_F(StartUpFlow, ASecondBootSceneDestroysItsStartUpObject) {
    ASSERT_TRUE(BootToMenu());
    const int plays = StoredInt("NumPlays");
    LogCapture log;
    engine->scenes().LoadScene("Boot");
    RunFrames(5);
    EXPECT_EQ(engine->FindObjectsOfType<StartUpCode>().size(), 1u);
    EXPECT_FALSE(log.Contains("Saved string:"));
    EXPECT_EQ(StoredInt("NumPlays"), plays);
}

}  // namespace
}  // namespace wk::game
