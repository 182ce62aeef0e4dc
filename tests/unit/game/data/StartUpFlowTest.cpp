// Boot, persistence across launches, and the walk from boot to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/storage/KeptCopies.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UiRoot.h"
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
    // The key must stand at the start of a line and be followed by a space, so Track does not
    // match inside UnlockedTracks. $1 puts back the line break that the match took in. Key and
    // value go in unescaped: a key must hold no regex characters and a value no dollar sign.
    std::regex line("(^|\n)" + key + " [^\n]*");
    EXPECT_TRUE(std::regex_search(text, line)) << key;
    return std::regex_replace(text, line, "$1" + key + " " + value, std::regex_constants::format_first_only);
}

// Starts the game for real from its Boot scene and looks at what is on disk, in the log and in the
// scenes. The store folder outlives the engine, which is what lets one test play through several
// launches.
class StartUpFlow : public GameFixture {
protected:
    // Re-registers the boot scene with a Globals text of the test's choosing.
    void UseGlobals(const std::string& aGlobalsText) {
        // The lambda holds its own copy of the text because it runs later, when the scene loads.
        // Call this after Relaunch, which makes a new engine and sets the game up again.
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
    // Parses the stored text instead of reading GameData, so a value that was changed but not
    // saved does not pass.
    int StoredInt(const std::string& key) {
        Dict d;
        TextLoader::LoadText(Stored(), d);
        return d[key]->i();
    }
    void UseStoreFolderAgain() { UserData::UseStoreFolder(storeFolder); }
    // A second launch: fresh engine and stores, the same store folder.
    void Relaunch() {
        // The old engine and its objects go before the stores are reset, so nothing from the first
        // launch lives on into the second.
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
    // Nothing is stored yet, so the restore fails, and that is normal on a first start: the
    // defaults are used and saved.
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
    // A second capture, so the checks below see only what the second launch logs.
    LogCapture log2;
    ASSERT_TRUE(BootToMenu(&error)) << error;
    EXPECT_FALSE(log2.Contains("Loading: failed."));
    EXPECT_TRUE(log2.Contains("Loaded: \n"));
    EXPECT_EQ(GameData::stars, 7);
    EXPECT_EQ((*GameData::medalProgression)["Medal3"]->i(), 4);
    EXPECT_EQ(StoredInt("NumPlays"), 2);
}

TEST_F(StartUpFlow, StoredTextsKeepEveryReadableValueAndACopyOfWhatWasNotRestored) {
    struct Case {
        const char* name;
        std::string stored;
        const char* message;
        int stars;       // restored Stars (0: the default)
        bool keptAside;  // a copy of the text is kept beside the store
    };
    // A save has the same format as the Globals text, so an edited copy serves as a stored one.
    // Stars is set to 55 because its default is 0, which shows at once whether it was restored.
    const std::string globals = WithLine(content::ReadAsset("Globals.txt"), "Stars", "55");
    const Case cases[] = {
        {"older version", WithLine(globals, "VersionNumber", "0.9.0"),
         "Loading: Version number did not match. Should be 1.0.0 but is 0.9.0; the progress is carried forward", 55,
         true},
        {"newer version", WithLine(globals, "VersionNumber", "2.0.0"),
         "Loading: Version number did not match. Should be 1.0.0 but is 2.0.0; the progress of that version is kept "
         "aside",
         0, true},
        {"not a version", WithLine(globals, "VersionNumber", "beta"), "but is beta", 0, true},
        {"unreadable after Stars", "VersionNumber 1.0.0\nStars 55\nSFX [1, 2\n{{{\n", "line 3", 55, true},
        {"dictionary cut inside its line", "VersionNumber 1.0.0\nStars 55\nTrackRecords [#CityTrack1\n", "line 3", 55,
         true},
        {"no version", "Stars 55\n", "Loading: Property SFX not found in loaded text; it keeps its default", 55, true},
        {"wrong kind", WithLine(globals, "SFX", "maybe"), ": key SFX: must be BOOL, is STRING; it keeps its default", 55,
         true},
        {"out of range", WithLine(globals, "NumPlays", "-4"), ": key NumPlays: value -4 is outside 0 to", 55, true},
        {"missing key", std::regex_replace(globals, std::regex("\nVerticalSplit [^\n]*"), ""),
         "Loading: Property VerticalSplit not found in loaded text", 55, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        // Takes away the store and the kept copies of the case before, so the count below belongs
        // to this case alone.
        std::filesystem::remove_all(storeFolder);
        UseStoreFolderAgain();
        ASSERT_TRUE(UserData::Store().SetString(UserData::kSaveKey, c.stored));
        LogCapture log;
        std::string error;
        ASSERT_TRUE(BootToMenu(&error)) << error;
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_FALSE(log.Contains("Globals.txt: key")) << "a stored value is not the Globals text's fault";
        EXPECT_EQ(GameData::stars, c.stars);
        // Start-up saves again, so the store now holds the restored value, or the default where
        // nothing was restored.
        EXPECT_EQ(StoredInt("Stars"), c.stars);
        EXPECT_TRUE(Data::sfx);
        EXPECT_EQ(GameData::trackRecords->Size(), 9u) << "the records keep their defaults";
        const auto kept = KeptCopies::List(UserData::Store().Path(), UserData::kKeptLabel);
        ASSERT_EQ(kept.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            std::ifstream in(kept[0], std::ios::binary);
            // Compared byte for byte: the copy is the text as it was stored, not one written out
            // again after parsing.
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.stored);
            EXPECT_TRUE(log.Contains(kept[0]));
            EXPECT_FALSE(log.Contains("Saved string:\n" + c.stored)) << "the copy is a file, not a stored value";
        }
    }
}

TEST_F(StartUpFlow, DamagedCopiesAreKeptOnceEachAndOnlyTheNewestFew) {
    // Makes two more damaged texts than may be kept, and stores each one twice. If kKeep were 3,
    // the texts would be numbered 0 to 4, and 2, 3 and 4 would be left.
    for (int n = 0; n < KeptCopies::kKeep + 2; ++n) {
        for (int again = 0; again < 2; ++again) {
            Relaunch();
            const std::string text = "VersionNumber 1.0.0\nStars [" + std::to_string(n) + "\n";
            // Each boot saves a good text over the damaged one, so the damage has to be stored
            // again for the second round.
            ASSERT_TRUE(UserData::Store().SetString(UserData::kSaveKey, text));
            ASSERT_TRUE(BootToMenu());
        }
    }
    const auto kept = KeptCopies::List(UserData::Store().Path(), UserData::kKeptLabel);
    ASSERT_EQ(kept.size(), static_cast<size_t>(KeptCopies::kKeep));
    // The list runs from oldest to newest, so the last text stored is at its back. Had the repeats
    // been kept as well, they would have pushed out other texts.
    std::ifstream newest(kept.back(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(newest), {}),
              "VersionNumber 1.0.0\nStars [" + std::to_string(KeptCopies::kKeep + 1) + "\n");
}

TEST_F(StartUpFlow, ADamagedTextKeptByAnEarlierBuildMovesToAFile) {
    // Only the old key is set and there is no progress, so the one copy found below can come from
    // nowhere else.
    ASSERT_TRUE(UserData::Store().SetString(UserData::kDamagedKey, "old damage"));
    ASSERT_TRUE(BootToMenu());
    EXPECT_FALSE(UserData::Store().HasKey(UserData::kDamagedKey));
    EXPECT_EQ(KeptCopies::List(UserData::Store().Path(), UserData::kKeptLabel).size(), 1u);
}

TEST_F(StartUpFlow, NumPlaysStopsAtTheLargestInt) {
    const std::string globals = content::ReadAsset("Globals.txt");
    // This is the largest 32-bit int. Counting one more launch would overflow, which is undefined
    // for a signed int, so the count has to stay where it is.
    ASSERT_TRUE(UserData::Store().SetString(UserData::kSaveKey, WithLine(globals, "NumPlays", "2147483647")));
    ASSERT_TRUE(BootToMenu());
    EXPECT_EQ(GameData::numPlays, 2147483647);
    EXPECT_EQ(StoredInt("NumPlays"), 2147483647);
}

TEST_F(StartUpFlow, AStoredValueThatIsNotUtf8IsStoredOnceAndTheMenuIsReached) {
    // The byte 0xFF never occurs in valid UTF-8. The escape ends at the i, which is not a hex
    // digit.
    const std::string globals = WithLine(content::ReadAsset("Globals.txt"), "KartPlayerOne", "Rh\xFFino");
    for (int launch = 1; launch <= 2; ++launch) {
        Relaunch();
        UseGlobals(globals);
        LogCapture log;
        std::string error;
        ASSERT_TRUE(BootToMenu(&error)) << error;
        EXPECT_LE(log.Count("is not UTF-8"), 2) << "each save warns once, not every frame";
        // The count goes up with every launch, so the bad name does not stop the rest of the
        // progress from being saved and restored.
        EXPECT_EQ(StoredInt("NumPlays"), launch);
    }
}

TEST_F(StartUpFlow, BadGlobalsStopStartUpWithTheFileAndLineAndKeepTheStore) {
    // Not a valid save, just a marker: any write by the failed start-up would replace it.
    ASSERT_TRUE(UserData::Store().SetString(UserData::kSaveKey, "kept"));
    const std::string globals = content::ReadAsset("Globals.txt");
    struct Case {
        std::string text;
        std::regex message;
    };
    // One text that can't be parsed, one value of the wrong kind and one missing key. Only the
    // first two have a line to name.
    const Case cases[] = {
        {globals + "\nBroken [1, 2\n", std::regex("TestGlobals.txt line [0-9]+: .+")},
        {WithLine(globals, "Splash", "7"), std::regex("TestGlobals.txt line [0-9]+: key Splash: .+")},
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
        // All times below are measured from the first frame seen in the loading scene, so the boot
        // itself does not count.
        const double loading = Now();
        Object* splashPanel = nullptr;
        double splashShown = -1;
        float barAtHalf = -1;
        size_t quadsAtHalf = 0;
        // The condition is called again and again while frames run, so it also serves to take
        // samples on the way: when the splash first shows, and how the bar looks after half a
        // second. The -1 values mean not sampled yet and keep each sample to its first time.
        ASSERT_TRUE(RunUntil([&] {
            // The panel goes with the loading scene: it is not read after that.
            if (engine->scenes().ActiveScene() == "Game") return true;
            if (!splashPanel) splashPanel = engine->Find("Loader/SplashPanel");
            if (splashPanel && splashPanel->activeSelf() && splashShown < 0) splashShown = Now();
            if (barAtHalf < 0 && Now() - loading >= 0.5) {
                barAtHalf = engine->Find("Loader/LoaderPanel/LoadingBar")->transform().localScale.x;
                // Without a UiRoot the count stays 0, and the check for at least 3 quads fails
                // instead of the test crashing.
                if (auto* root = engine->Find("Loader")->GetComponent<UiRoot>()) quadsAtHalf = root->drawList().QuadCount();
            }
            return engine->scenes().ActiveScene() == "Game";
        }));
        const double menu = Now();
        if (splash) {
            EXPECT_NEAR(splashShown - loading, 1.0, 0.05);
            // With the splash on, the menu opens about 4.9 s after loading began: 1.0 s until the
            // splash and 3.9 s of it.
            EXPECT_NEAR(menu - splashShown, 3.9, 0.05);
        } else {
            EXPECT_LT(splashShown, 0);
            EXPECT_NEAR(menu - loading, 1.0, 0.05);
            // Half way the bar is half full, drawn over the backdrop.
            EXPECT_NEAR(barAtHalf, 0.5f, 0.05f);
            EXPECT_GE(quadsAtHalf, 3u);
        }
        RunFrames(2);
        EXPECT_NE(engine->FindObjectOfType<MenuScript>(), nullptr);
    }
}

TEST_F(StartUpFlow, TheGameSceneKeepsOnlyTheControllerOfItsMode) {
    ASSERT_TRUE(BootToMenu());
    // The Game scene serves both the menu and the race; this value decides which controller stays.
    Data::scene = "Level";
    engine->scenes().LoadScene("Game");
    RunFrames(3);
    EXPECT_EQ(engine->FindObjectOfType<MenuScript>(), nullptr);
    EXPECT_NE(engine->FindObjectOfType<LevelScript>(), nullptr);
    // The shared handle has to point to the controller that is left in the scene, not to one from
    // an earlier load.
    EXPECT_EQ(Scripts::levelScript.get(), engine->FindObjectOfType<LevelScript>());
}

TEST_F(StartUpFlow, ARaceStreamsItsTrackInAndBuildsIt) {
    ASSERT_TRUE(BootToMenu());
    Data::scene = "Level";
    Data::track = "WesternTrack2";
    LogCapture log;
    // Goes by way of the loading scene, as the track has to be brought in before the Game scene
    // can build it.
    engine->scenes().LoadScene("Loading");
    // The handle is tested first because it is empty until the level's controller exists.
    ASSERT_TRUE(RunUntil([&] { return Scripts::levelScript && Scripts::levelScript->levelLoaded; }, 60 * 5));
    EXPECT_TRUE(log.Contains("Loading complete"));
    EXPECT_TRUE(log.Contains("Level is correct!: WesternTrack2"));
    EXPECT_TRUE(log.Contains("TrackManager - Setup WesternTrack2"));
    EXPECT_NE(engine->Find("StartPos008"), nullptr);
    EXPECT_NE(Scripts::trackManager.get(), nullptr);
}

TEST_F(StartUpFlow, ASecondBootSceneDestroysItsStartUpObject) {
    ASSERT_TRUE(BootToMenu());
    // Taken after the first boot, so a second start-up that ran in full would show as one play
    // more.
    const int plays = StoredInt("NumPlays");
    LogCapture log;
    engine->scenes().LoadScene("Boot");
    RunFrames(5);
    // The object from the first boot is still there, and the new one must have removed itself
    // without loading or saving.
    EXPECT_EQ(engine->FindObjectsOfType<StartUpCode>().size(), 1u);
    EXPECT_FALSE(log.Contains("Saved string:"));
    EXPECT_EQ(StoredInt("NumPlays"), plays);
}

}  // namespace
}  // namespace wk::game
